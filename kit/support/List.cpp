// BList over a std::vector<void*>. Every index is checked before use; out-of-range calls are
// refused rather than clamped, except RemoveItems' count, which the platform clamps.
#include "kit/support/List.h"

#include <algorithm>
#include <cstdlib>

BList::BList(int32 blockSize)
{
	if (blockSize > 0)
		fItems.reserve(size_t(blockSize));
}

BList::~BList() = default;

bool BList::AddItem(void* item)
{
	fItems.push_back(item);
	return true;
}

bool BList::AddItem(void* item, int32 index)
{
	if (index < 0 || index > CountItems())
		return false;
	fItems.insert(fItems.begin() + index, item);
	return true;
}

bool BList::AddList(const BList* list)
{
	return AddList(list, CountItems());
}

bool BList::AddList(const BList* list, int32 index)
{
	if (list == nullptr || index < 0 || index > CountItems())
		return false;
	// A copy first: `list` may be this list, whose storage the insertion moves.
	std::vector<void*> items = list->fItems;
	fItems.insert(fItems.begin() + index, items.begin(), items.end());
	return true;
}

bool BList::RemoveItem(void* item)
{
	int32 index = IndexOf(item);
	if (index < 0)
		return false;
	fItems.erase(fItems.begin() + index);
	return true;
}

void* BList::RemoveItem(int32 index)
{
	if (!IsIndex(index))
		return nullptr;
	void* item = fItems[size_t(index)];
	fItems.erase(fItems.begin() + index);
	return item;
}

bool BList::RemoveItems(int32 index, int32 count)
{
	if (!IsIndex(index) || count <= 0)
		return false;
	int32 removed = std::min(count, CountItems() - index);
	fItems.erase(fItems.begin() + index, fItems.begin() + index + removed);
	return true;
}

bool BList::ReplaceItem(int32 index, void* item)
{
	if (!IsIndex(index))
		return false;
	fItems[size_t(index)] = item;
	return true;
}

void BList::MakeEmpty()
{
	fItems.clear();
}

void BList::SortItems(int (*compare)(const void*, const void*))
{
	// qsort, not std::sort: the callers' comparison functions follow qsort's contract, and
	// an inconsistent one must not make the sort run off the array.
	if (compare == nullptr || fItems.size() < 2)
		return;
	std::qsort(fItems.data(), fItems.size(), sizeof(void*), compare);
}

bool BList::SwapItems(int32 indexA, int32 indexB)
{
	if (!IsIndex(indexA) || !IsIndex(indexB))
		return false;
	std::swap(fItems[size_t(indexA)], fItems[size_t(indexB)]);
	return true;
}

bool BList::MoveItem(int32 fromIndex, int32 toIndex)
{
	if (!IsIndex(fromIndex) || !IsIndex(toIndex))
		return false;
	auto from = fItems.begin() + fromIndex;
	auto to = fItems.begin() + toIndex;
	if (fromIndex < toIndex)
		std::rotate(from, from + 1, to + 1);
	else
		std::rotate(to, from, from + 1);
	return true;
}

void* BList::ItemAt(int32 index) const
{
	return IsIndex(index) ? fItems[size_t(index)] : nullptr;
}

void* BList::FirstItem() const
{
	return fItems.empty() ? nullptr : fItems.front();
}

void* BList::LastItem() const
{
	return fItems.empty() ? nullptr : fItems.back();
}

void* BList::Items() const
{
	return const_cast<void**>(fItems.data());
}

int32 BList::IndexOf(void* item) const
{
	auto it = std::find(fItems.begin(), fItems.end(), item);
	return it == fItems.end() ? -1 : int32(it - fItems.begin());
}

void BList::DoForEach(bool (*func)(void* item))
{
	if (func == nullptr)
		return;
	// By index: `func` may change the list, which would invalidate an iterator.
	for (size_t i = 0; i < fItems.size(); i++) {
		if (func(fItems[i]))
			return;
	}
}

void BList::DoForEach(bool (*func)(void* item, void* arg), void* arg)
{
	if (func == nullptr)
		return;
	for (size_t i = 0; i < fItems.size(); i++) {
		if (func(fItems[i], arg))
			return;
	}
}
