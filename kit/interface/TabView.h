// BTabView: a strip of tabs along the top and, below it, a framed area (ContainerView()) that
// shows the selected tab's view. Only the selected tab's view is in the window; selecting
// another tab takes the old view out (its subtree gets DetachedFromWindow / AllDetached) and
// puts the new one in (AttachedToWindow / AllAttached). Page views keep the frames the program
// gives them, in the container's coordinates: (0, 0) is the area's left-top, just below the tabs.
//
// The pointer selects the tab under it; with the focus, left and right arrows select the
// neighbouring tab. Threads: the window's thread, or any thread with the window locked.
// TabView.cpp holds the tabs and events, TabViewDrawing.cpp the drawing.
#pragma once

#include <vector>

#include "kit/interface/Tab.h"
#include "kit/interface/View.h"

class BTabView : public BView {
public:
	BTabView(BRect frame, const char* name, button_width width = B_WIDTH_AS_USUAL,
		uint32 resizingMode = B_FOLLOW_ALL,
		uint32 flags = B_FULL_UPDATE_ON_RESIZE | B_WILL_DRAW | B_NAVIGABLE_JUMP | B_FRAME_EVENTS
			| B_NAVIGABLE);
	// Deletes the tabs and with them their views.
	~BTabView() override;

	void AttachedToWindow() override;
	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void KeyDown(const char* bytes, int32 numBytes) override;
	void MakeFocus(bool focus = true) override;
	void FrameResized(float newWidth, float newHeight) override;

	// Adds a tab for `target` at the end: `tab` (or a new BTab when null) takes ownership of
	// `target`, and the tab view of `tab`. The first tab added is selected.
	virtual void AddTab(BView* target, BTab* tab = nullptr);
	// Takes the tab out (its view too, if shown) and gives it back to the caller, who owns it
	// with its view; null for a bad index. The selection moves to a neighbour.
	virtual BTab* RemoveTab(int32 index);
	// Null for a bad index.
	virtual BTab* TabAt(int32 index) const;
	int32 CountTabs() const { return int32(fTabs.size()); }
	BView* ViewForTab(int32 index) const;

	// Deselects the current tab and selects tab `index`; a bad index or the selected tab
	// changes nothing.
	virtual void Select(int32 index);
	int32 Selection() const { return fSelection; }   // -1 without tabs
	virtual void SetFocusTab(int32 index, bool focus);
	int32 FocusTab() const { return fFocusTab; }

	// The strip. TabFrame is in this view's coordinates (invalid for a bad index).
	virtual BRect TabFrame(int32 index) const;
	virtual void SetTabWidth(button_width width);
	button_width TabWidth() const { return fTabWidth; }
	// The height of the strip; the default fits the view's font.
	virtual void SetTabHeight(float height);
	float TabHeight() const { return fTabHeight; }
	// The area that shows the selected view. Owned by the tab view (a child).
	BView* ContainerView() const { return fContainer; }

	// Drawing hooks: DrawTabs draws every tab and returns the selected tab's frame; DrawBox
	// draws the frame round the container, open under that tab.
	virtual BRect DrawTabs();
	virtual void DrawBox(BRect selectedTabRect);

private:
	float LabelWidth(int32 index) const;
	void LayoutContainer();
	int32 TabIndexAt(BPoint where) const;
	void SelectNeighbour(int32 step);

	std::vector<BTab*> fTabs;         // owned
	BView* fContainer;                // a child
	button_width fTabWidth;
	float fTabHeight;
	int32 fSelection = -1;
	int32 fFocusTab = -1;
};
