// BOutlineListView: a list whose rows form a tree by their outline levels. A row with sub-rows
// shows a small triangle (the latch) that expands or collapses it; collapsed rows hide every
// row under them. The full list holds every row in tree order; the rows shown (ItemAt,
// CountItems, CurrentSelection, InitiateDrag's index) are the visible ones. Calls named
// FullList... and the index arguments of AddItem(item, index) and RemoveItem(index) count in
// the full list. The list owns every item, shown or not.
//
// Threads: the window's thread, or any thread with the window locked.
#pragma once

#include <vector>

#include "kit/interface/ListView.h"

class BOutlineListView : public BListView {
public:
	BOutlineListView(BRect frame, const char* name,
		list_view_type type = B_SINGLE_SELECTION_LIST,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
	// Deletes every item.
	~BOutlineListView() override;

	void KeyDown(const char* bytes, int32 numBytes) override;

	// Adding takes ownership of `item`, keeping its own outline level. AddItem appends to the
	// full list (or inserts at `fullListIndex`, 0..FullListCountItems()).
	bool AddItem(BListItem* item) override;
	bool AddItem(BListItem* item, int32 fullListIndex) override;
	// Appends every one of `items` to the full list, in their order, each keeping its own
	// outline level: one pass over the list for them all, where adding thousands one at a
	// time costs a pass each. False (nothing owned) when one is null, named twice or already
	// in the list.
	bool AddList(const std::vector<BListItem*>& items);
	// Inserts `item` directly below `superitem`, one level deeper, as its first sub-row.
	// False (nothing owned) when `superitem` is not in the list.
	bool AddUnder(BListItem* item, BListItem* superitem);
	// Takes out the item and everything under it: the item goes back to the caller, its
	// sub-rows are deleted.
	bool RemoveItem(BListItem* item) override;
	BListItem* RemoveItem(int32 fullListIndex) override;
	void MakeEmpty() override;

	BListItem* FullListItemAt(int32 fullListIndex) const;
	int32 FullListIndexOf(const BListItem* item) const;
	int32 FullListIndexOf(BPoint point) const;
	BListItem* FullListFirstItem() const { return FullListItemAt(0); }
	BListItem* FullListLastItem() const { return FullListItemAt(FullListCountItems() - 1); }
	bool FullListHasItem(const BListItem* item) const { return FullListIndexOf(item) >= 0; }
	int32 FullListCountItems() const { return int32(fFullList.size()); }
	bool FullListIsEmpty() const { return fFullList.empty(); }
	// The full-list index of the n-th selected row, -1 if there are fewer.
	int32 FullListCurrentSelection(int32 n = 0) const;

	// The row `item` is directly under, null for a top-level row (or one not in the list).
	BListItem* Superitem(const BListItem* item) const;
	// Shows or hides the rows under `item`; selected rows that get hidden are deselected.
	void Expand(BListItem* item);
	void Collapse(BListItem* item);
	bool IsExpanded(int32 fullListIndex) const;
	// The rows under `underItem` (null: the whole list): its direct sub-rows only with
	// `oneLevelOnly`, else all of them; ItemUnderAt picks the index-th, null past the end.
	int32 CountItemsUnder(BListItem* underItem, bool oneLevelOnly) const;
	BListItem* ItemUnderAt(BListItem* underItem, bool oneLevelOnly, int32 index) const;
	// Calls `eachFunc` with each of those rows in order, in one pass (ItemUnderAt looks from
	// the start every time), until it returns non-null: returns that, or null.
	BListItem* EachItemUnder(BListItem* underItem, bool oneLevelOnly,
		BListItem* (*eachFunc)(BListItem*, void*), void* data) const;

protected:
	// The latch of a row at `level` whose frame is `itemRect`.
	virtual void DrawLatch(BRect itemRect, int32 level, bool collapsed, bool highlighted,
		bool misTracked);
	void DrawRow(int32 index, BRect frame) override;
	bool RowClicked(int32 index, BPoint where) override;

private:
	BRect LatchRect(BRect itemRect, int32 level) const;
	// Where the rows under the item at `fullIndex` end (one past the last).
	int32 SubtreeEnd(int32 fullIndex) const;
	template <typename Visit> void ForEachUnder(BListItem* underItem, bool oneLevelOnly,
		Visit visit) const;
	void Rebuild();
	void SetExpandedState(BListItem* item, bool expanded);

	std::vector<BListItem*> fFullList;   // owned, in tree order
};
