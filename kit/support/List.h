// BList: an ordered, growable array of untyped pointers (void*). The list never owns what its
// items point to: removing an item or destroying the list frees nothing but the array.
// Indexes run from 0 to CountItems() - 1; calls given an index outside that range fail
// (false or null) and change nothing. Not thread-safe.
#pragma once

#include <vector>

#include "kit/support/SupportDefs.h"

class BList {
public:
	// `blockSize` is a capacity hint, kept for the platform's signature.
	explicit BList(int32 blockSize = 20);
	BList(const BList& other) = default;
	BList& operator=(const BList& other) = default;
	virtual ~BList();

	bool operator==(const BList& other) const { return fItems == other.fItems; }
	bool operator!=(const BList& other) const { return fItems != other.fItems; }

	// Adding. AddItem(item, index) inserts before `index` (CountItems() appends); AddList
	// copies the items of `list` (which may be this list) in their order.
	bool AddItem(void* item);
	bool AddItem(void* item, int32 index);
	bool AddList(const BList* list);
	bool AddList(const BList* list, int32 index);

	// Removing. RemoveItem(item) removes the first occurrence. RemoveItems removes up to
	// `count` items from `index` on (fewer when the list ends first) and is true when it
	// removed at least one.
	bool RemoveItem(void* item);
	void* RemoveItem(int32 index);
	bool RemoveItems(int32 index, int32 count);
	bool ReplaceItem(int32 index, void* item);
	void MakeEmpty();

	// Reordering. SortItems calls `compare` as qsort does: with pointers to two items (so
	// each argument is really a `void* const*`).
	void SortItems(int (*compare)(const void*, const void*));
	bool SwapItems(int32 indexA, int32 indexB);
	bool MoveItem(int32 fromIndex, int32 toIndex);   // the item ends at `toIndex`

	// Reading. ItemAt is null out of range; ItemAtFast does not check the index.
	void* ItemAt(int32 index) const;
	void* ItemAtFast(int32 index) const { return fItems[size_t(index)]; }
	void* FirstItem() const;
	void* LastItem() const;
	void* Items() const;   // the array of items (a void**), valid until the list changes

	bool HasItem(void* item) const { return IndexOf(item) >= 0; }
	int32 IndexOf(void* item) const;   // -1 when absent
	int32 CountItems() const { return int32(fItems.size()); }
	bool IsEmpty() const { return fItems.empty(); }

	// Calls `func` on each item in order until it returns true.
	void DoForEach(bool (*func)(void* item));
	void DoForEach(bool (*func)(void* item, void* arg), void* arg);

private:
	bool IsIndex(int32 index) const { return index >= 0 && index < CountItems(); }

	std::vector<void*> fItems;
};
