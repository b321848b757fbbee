// BListView: a vertical list of rows (BListItem) that the user selects with the pointer or the
// arrow keys, invokes with a double click or Enter, and drags rows from (InitiateDrag). The list
// owns its items. A selection change calls SelectionChanged and sends the selection message;
// an invocation sends the invocation message (BInvoker's), both to the target, the window by
// default. Placed in a BScrollView, the list keeps the vertical bar's range and proportion
// fitting its rows.
//
// Threads: the window's thread, or any thread with the window locked. ListView.cpp holds the
// items and selection, ListViewEvents.cpp drawing, pointer and keys.
#pragma once

#include <memory>
#include <vector>

#include "kit/interface/Invoker.h"
#include "kit/interface/ListItem.h"
#include "kit/interface/View.h"

enum list_view_type {
	B_SINGLE_SELECTION_LIST,
	B_MULTIPLE_SELECTION_LIST,
};

class BListView : public BView, public BInvoker {
public:
	BListView(BRect frame, const char* name, list_view_type type = B_SINGLE_SELECTION_LIST,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
	// Deletes the items.
	~BListView() override;

	void AttachedToWindow() override;
	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void MouseUp(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void KeyDown(const char* bytes, int32 numBytes) override;
	void MakeFocus(bool focus = true) override;
	void FrameResized(float newWidth, float newHeight) override;
	void MessageReceived(BMessage* message) override;

	// Items. AddItem takes ownership of `item` (false, and nothing owned, for null, an item
	// already in this list or a bad index: 0..CountItems()). RemoveItem gives ownership back.
	virtual bool AddItem(BListItem* item);
	virtual bool AddItem(BListItem* item, int32 atIndex);
	virtual bool RemoveItem(BListItem* item);
	virtual BListItem* RemoveItem(int32 index);
	// Deletes every item.
	virtual void MakeEmpty();
	BListItem* ItemAt(int32 index) const;   // null for a bad index
	int32 IndexOf(const BListItem* item) const;
	// The row under `point` (view coordinates), -1 if none.
	int32 IndexOf(BPoint point) const;
	BListItem* FirstItem() const { return ItemAt(0); }
	BListItem* LastItem() const { return ItemAt(CountItems() - 1); }
	bool HasItem(const BListItem* item) const { return IndexOf(item) >= 0; }
	int32 CountItems() const { return int32(fItems.size()); }
	bool IsEmpty() const { return fItems.empty(); }
	// The row's rectangle in view coordinates; invalid for a bad index.
	BRect ItemFrame(int32 index) const;
	void InvalidateItem(int32 index);
	// Scrolls so that the first selected row is in view.
	void ScrollToSelection();

	// Selection. Select with `extend` adds to a multiple-selection list's selection; a single
	// selection list always holds at most one row.
	void Select(int32 index, bool extend = false);
	void Select(int32 from, int32 to, bool extend = false);
	bool IsItemSelected(int32 index) const;
	// The index of the n-th selected row (0 the first), -1 if there are fewer.
	int32 CurrentSelection(int32 n = 0) const;
	void Deselect(int32 index);
	void DeselectAll();
	virtual void SelectionChanged();
	virtual void SetListType(list_view_type type);
	list_view_type ListType() const { return fListType; }

	// Take ownership of `message` (null removes it). The selection message is sent on every
	// selection change, the invocation message on a double click or Enter.
	virtual void SetSelectionMessage(BMessage* message);
	BMessage* SelectionMessage() const { return fSelectionMessage.get(); }
	uint32 SelectionCommand() const;
	virtual void SetInvocationMessage(BMessage* message) { SetMessage(message); }
	BMessage* InvocationMessage() const { return Message(); }
	uint32 InvocationCommand() const { return Command(); }
	// Sends a copy with "when" (int64), "source" (pointer) and an "index" (int32) for each
	// selected row added.
	status_t Invoke(BMessage* message = nullptr) override;

	// Called when the pointer moves a few pixels with a button held after pressing on row
	// `index` at `point`; `wasSelected` tells whether the row was selected before the press.
	// Return true when a drag was started. The default starts none.
	virtual bool InitiateDrag(BPoint point, int32 index, bool wasSelected);

protected:
	// For BOutlineListView: the rows shown, replaced as a whole (not owned by this call: the
	// caller keeps the ownership rules), and the per-row drawing and click hooks.
	void SetRows(std::vector<BListItem*> rows);
	std::vector<BListItem*>& Rows() { return fItems; }
	virtual void DrawRow(int32 index, BRect frame);
	// True when the click at `where` on row `index` was used (an outline's latch).
	virtual bool RowClicked(int32 index, BPoint where);
	// The selection changed: the hook, the message, redraw.
	void NotifySelectionChanged();

private:
	void RowsChanged();
	void FixupScrollBar();
	float DataHeight() const;
	void SelectFromPointer(int32 index, uint32 modifiers, bool wasSelected);
	void MoveSelection(int32 step);

	std::vector<BListItem*> fItems;   // owned (a subclass may own them instead: SetRows)
	std::vector<float> fTops;         // each row's top, view coordinates
	list_view_type fListType;
	std::unique_ptr<BMessage> fSelectionMessage;
	int32 fAnchor = -1;               // the row keys and shift-clicks extend from

	// A press that may become a drag.
	bool fTracking = false;
	bool fDragTried = false;
	int32 fTrackIndex = -1;
	BPoint fTrackPoint;
	bool fTrackWasSelected = false;
};
