// BListItem: one row of a BListView: its height and width, selected and enabled states and,
// for outline lists, its level and whether its sub-rows show. Subclasses draw the row
// (DrawItem) and size it for the list's font (Update). An item belongs to at most one list,
// which owns it.
//
// Threads: the list's window thread, or any thread with that window locked.
#pragma once

#include "kit/support/Rect.h"
#include "kit/support/SupportDefs.h"

class BFont;
class BView;

class BListItem {
public:
	// `outlineLevel` 0 is the top level; `expanded` whether an outline list shows the
	// item's sub-rows.
	explicit BListItem(uint32 outlineLevel = 0, bool expanded = true);
	virtual ~BListItem();

	BListItem(const BListItem&) = delete;
	BListItem& operator=(const BListItem&) = delete;

	float Height() const { return fHeight; }
	float Width() const { return fWidth; }
	void SetHeight(float height);
	void SetWidth(float width);
	// The list changes these; a program selects through BListView::Select.
	bool IsSelected() const { return fSelected; }
	void Select() { fSelected = true; }
	void Deselect() { fSelected = false; }
	// A disabled item is drawn greyed and cannot be selected with the pointer.
	virtual void SetEnabled(bool enabled) { fEnabled = enabled; }
	bool IsEnabled() const { return fEnabled; }

	// Draws the row into `owner` inside `frame` (owner coordinates). With `complete` the
	// background is drawn too, else only what differs from the list's colour.
	virtual void DrawItem(BView* owner, BRect frame, bool complete = false) = 0;
	// Called when the item joins a list and when the list's font or width changes: sets the
	// height for `font` and the width to the owner's.
	virtual void Update(BView* owner, const BFont* font);

	// Outline lists: use BOutlineListView::Expand / Collapse to change what shows.
	bool IsExpanded() const { return fExpanded; }
	void SetExpanded(bool expanded) { fExpanded = expanded; }
	uint32 OutlineLevel() const { return fLevel; }

private:
	friend class BOutlineListView;

	float fHeight = 0;
	float fWidth = 0;
	uint32 fLevel;
	bool fExpanded;
	bool fSelected = false;
	bool fEnabled = true;
	bool fHasSubitems = false;   // kept by BOutlineListView
};
