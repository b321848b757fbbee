// BTab: one page of a BTabView: a label and the view shown while the tab is selected. The tab
// owns its view: while selected the view is a child of the tab view's container, otherwise it
// is out of every window, so the page's views are detached (AllDetached) while another page
// shows and attached again (AllAttached) when it comes back. Subclasses change what selecting
// does (Select, Deselect) and how the tab looks (DrawTab, DrawLabel, DrawFocusMark).
//
// Threads: the tab view's window thread, or any thread with that window locked.
#pragma once

#include <string>

#include "kit/support/Rect.h"

class BView;

// Where a tab stands in the strip, for DrawTab: the first tab, the selected one, any other.
enum tab_position {
	B_TAB_FIRST = 999,
	B_TAB_FRONT,
	B_TAB_ANY,
};

class BTab {
public:
	// Takes ownership of `contents` (may be null).
	explicit BTab(BView* contents = nullptr);
	// Deletes the view, taking it out of its parent first.
	virtual ~BTab();

	BTab(const BTab&) = delete;
	BTab& operator=(const BTab&) = delete;

	// The label; until one is set, the view's name (empty without a view).
	const char* Label() const;
	virtual void SetLabel(const char* label);

	// `owner` is the tab view (or any view to hold the page): the view becomes a child of its
	// ContainerView() (of `owner` itself when it is no tab view). Called by BTabView::Select.
	virtual void Select(BView* owner);
	// Takes the view out of its parent. Called by BTabView::Select for the old tab.
	virtual void Deselect();
	bool IsSelected() const { return fSelected; }

	// A disabled tab cannot be chosen with the pointer or keys.
	virtual void SetEnabled(bool enabled);
	bool IsEnabled() const { return fEnabled; }
	// Whether the tab shows the keyboard focus mark (set by the tab view).
	void MakeFocus(bool focus = true) { fFocus = focus; }
	bool IsFocus() const { return fFocus; }

	// Replaces the view: the old one is deleted (taken out of its parent first), the tab takes
	// ownership of the new one, and a selected tab shows it at once.
	virtual void SetView(BView* view);
	BView* View() const { return fView; }

	// Drawing, into `owner` (the tab view) with its window locked; `frame` is the tab's frame
	// in the owner's coordinates. DrawTab draws the tab's shape and calls DrawLabel and, when
	// focused, DrawFocusMark.
	virtual void DrawFocusMark(BView* owner, BRect frame);
	virtual void DrawLabel(BView* owner, BRect frame);
	virtual void DrawTab(BView* owner, BRect frame, tab_position position, bool full = true);

private:
	BView* fView = nullptr;    // owned
	BView* fHolder = nullptr;  // not owned: what Select last added the view to
	std::string fLabel;
	bool fHasLabel = false;
	bool fSelected = false;
	bool fEnabled = true;
	bool fFocus = false;
};
