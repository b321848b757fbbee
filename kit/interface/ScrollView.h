// BScrollView: a frame around a target view with scroll bars along its right and bottom edges
// that scroll the target. Built around the target's frame: the scroll view takes the target's
// place (its frame grows by the border and the bars) and the target moves inside it, following
// the scroll view's size from then on. A wheel turned over the target or the bars scrolls the
// vertical bar (the horizontal one when there is no vertical bar).
//
// Threads: the window's thread, or any thread with the window locked.
#pragma once

#include "kit/interface/ControlLook.h"
#include "kit/interface/View.h"

class BScrollBar;

class BScrollView : public BView {
public:
	// Takes ownership of `target` (it becomes a child; it must have no parent yet).
	BScrollView(const char* name, BView* target, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = 0, bool horizontal = false, bool vertical = false,
		border_style border = B_FANCY_BORDER);
	~BScrollView() override;

	void Draw(BRect updateRect) override;
	void MessageReceived(BMessage* message) override;

	// The bar along `direction`, null if the scroll view has none. Owned by the scroll view.
	BScrollBar* ScrollBar(orientation direction) const;
	BView* Target() const { return fTarget; }   // owned as a child
	void SetBorder(border_style border);
	border_style Border() const { return fBorder; }
	// A highlighted border is drawn in the focus colour (a list that has the focus).
	void SetBorderHighlighted(bool highlighted);
	bool IsBorderHighlighted() const { return fHighlighted; }

private:
	float BorderWidth() const;
	void Layout();

	BView* fTarget;                      // a child
	BScrollBar* fHorizontal = nullptr;   // a child
	BScrollBar* fVertical = nullptr;     // a child
	border_style fBorder;
	bool fHighlighted = false;
};
