// BOutlineListView: the full list in tree order, which rows show, the latches and their
// clicks. Runs in the window's thread (or with the window locked).
#include "kit/interface/OutlineListView.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "kit/interface/ControlLook.h"

namespace {

constexpr float kLevelIndent = 12;   // per outline level
constexpr float kLatchWidth = 14;    // room for the latch before every row's content
constexpr float kLatchSize = 8;

}  // namespace

BOutlineListView::BOutlineListView(BRect frame, const char* name, list_view_type type,
	uint32 resizingMode, uint32 flags)
	: BListView(frame, name, type, resizingMode, flags)
{
}

BOutlineListView::~BOutlineListView()
{
	// The shown rows are a subset of the full list; the base must not delete them again.
	Rows().clear();
	for (BListItem* item : fFullList)
		delete item;
}

// Items

bool BOutlineListView::AddItem(BListItem* item)
{
	return AddItem(item, FullListCountItems());
}

bool BOutlineListView::AddItem(BListItem* item, int32 fullListIndex)
{
	if (item == nullptr || fullListIndex < 0 || fullListIndex > FullListCountItems()
		|| FullListHasItem(item)) {
		return false;
	}
	BFont font;
	GetFont(&font);
	item->Update(this, &font);
	fFullList.insert(fFullList.begin() + fullListIndex, item);
	Rebuild();
	if (item->IsSelected())
		NotifySelectionChanged();
	return true;
}

bool BOutlineListView::AddList(const std::vector<BListItem*>& items)
{
	std::unordered_set<const BListItem*> taken(fFullList.begin(), fFullList.end());
	for (const BListItem* item : items) {
		if (item == nullptr || !taken.insert(item).second)
			return false;
	}
	BFont font;
	GetFont(&font);
	bool selected = false;
	fFullList.reserve(fFullList.size() + items.size());
	for (BListItem* item : items) {
		item->Update(this, &font);
		selected |= item->IsSelected();
		fFullList.push_back(item);
	}
	Rebuild();
	if (selected)
		NotifySelectionChanged();
	return true;
}

bool BOutlineListView::AddUnder(BListItem* item, BListItem* superitem)
{
	int32 superIndex = FullListIndexOf(superitem);
	if (item == nullptr || superIndex < 0 || FullListHasItem(item))
		return false;
	item->fLevel = superitem->fLevel + 1;
	return AddItem(item, superIndex + 1);
}

bool BOutlineListView::RemoveItem(BListItem* item)
{
	return RemoveItem(FullListIndexOf(item)) != nullptr;
}

BListItem* BOutlineListView::RemoveItem(int32 fullListIndex)
{
	BListItem* item = FullListItemAt(fullListIndex);
	if (item == nullptr)
		return nullptr;
	int32 end = SubtreeEnd(fullListIndex);
	bool selectionChanged = false;
	for (int32 i = fullListIndex; i < end; i++) {
		BListItem* gone = fFullList[size_t(i)];
		selectionChanged |= gone->IsSelected();
		gone->Deselect();
		if (gone != item)
			delete gone;
	}
	fFullList.erase(fFullList.begin() + fullListIndex, fFullList.begin() + end);
	Rebuild();
	if (selectionChanged)
		NotifySelectionChanged();
	return item;
}

void BOutlineListView::MakeEmpty()
{
	if (fFullList.empty())
		return;
	bool hadSelection = FullListCurrentSelection() >= 0;
	Rows().clear();
	std::vector<BListItem*> items;
	items.swap(fFullList);
	for (BListItem* item : items)
		delete item;
	Rebuild();
	if (hadSelection)
		NotifySelectionChanged();
}

BListItem* BOutlineListView::FullListItemAt(int32 fullListIndex) const
{
	if (fullListIndex < 0 || fullListIndex >= FullListCountItems())
		return nullptr;
	return fFullList[size_t(fullListIndex)];
}

int32 BOutlineListView::FullListIndexOf(const BListItem* item) const
{
	if (item == nullptr)
		return -1;
	auto found = std::find(fFullList.begin(), fFullList.end(), item);
	return found == fFullList.end() ? -1 : int32(found - fFullList.begin());
}

int32 BOutlineListView::FullListIndexOf(BPoint point) const
{
	return FullListIndexOf(ItemAt(IndexOf(point)));
}

int32 BOutlineListView::FullListCurrentSelection(int32 n) const
{
	if (n < 0)
		return -1;
	for (int32 i = 0; i < FullListCountItems(); i++) {
		if (fFullList[size_t(i)]->IsSelected() && n-- == 0)
			return i;
	}
	return -1;
}

// The tree

int32 BOutlineListView::SubtreeEnd(int32 fullIndex) const
{
	uint32 level = fFullList[size_t(fullIndex)]->fLevel;
	int32 end = fullIndex + 1;
	while (end < FullListCountItems() && fFullList[size_t(end)]->fLevel > level)
		end++;
	return end;
}

BListItem* BOutlineListView::Superitem(const BListItem* item) const
{
	int32 index = FullListIndexOf(item);
	if (index < 0)
		return nullptr;
	for (int32 i = index - 1; i >= 0; i--) {
		if (fFullList[size_t(i)]->fLevel < item->fLevel)
			return fFullList[size_t(i)];
	}
	return nullptr;
}

template <typename Visit>
void BOutlineListView::ForEachUnder(BListItem* underItem, bool oneLevelOnly, Visit visit) const
{
	int32 first = 0;
	int32 end = FullListCountItems();
	uint32 level = 0;
	if (underItem != nullptr) {
		int32 index = FullListIndexOf(underItem);
		if (index < 0)
			return;
		first = index + 1;
		end = SubtreeEnd(index);
		level = underItem->fLevel + 1;
	}
	for (int32 i = first; i < end; i++) {
		BListItem* item = fFullList[size_t(i)];
		if (oneLevelOnly && item->fLevel != level)
			continue;
		if (!visit(item))
			return;
	}
}

int32 BOutlineListView::CountItemsUnder(BListItem* underItem, bool oneLevelOnly) const
{
	int32 count = 0;
	ForEachUnder(underItem, oneLevelOnly, [&count](BListItem*) {
		count++;
		return true;
	});
	return count;
}

BListItem* BOutlineListView::ItemUnderAt(BListItem* underItem, bool oneLevelOnly,
	int32 index) const
{
	BListItem* found = nullptr;
	ForEachUnder(underItem, oneLevelOnly, [&](BListItem* item) {
		if (index-- == 0)
			found = item;
		return found == nullptr;
	});
	return found;
}

BListItem* BOutlineListView::EachItemUnder(BListItem* underItem, bool oneLevelOnly,
	BListItem* (*eachFunc)(BListItem*, void*), void* data) const
{
	BListItem* found = nullptr;
	if (eachFunc == nullptr)
		return found;
	ForEachUnder(underItem, oneLevelOnly, [&](BListItem* item) {
		found = eachFunc(item, data);
		return found == nullptr;
	});
	return found;
}

void BOutlineListView::Expand(BListItem* item)
{
	SetExpandedState(item, true);
}

void BOutlineListView::Collapse(BListItem* item)
{
	SetExpandedState(item, false);
}

bool BOutlineListView::IsExpanded(int32 fullListIndex) const
{
	BListItem* item = FullListItemAt(fullListIndex);
	return item != nullptr && item->IsExpanded();
}

void BOutlineListView::SetExpandedState(BListItem* item, bool expanded)
{
	if (!FullListHasItem(item) || item->IsExpanded() == expanded)
		return;
	item->SetExpanded(expanded);
	bool hadSelection = FullListCurrentSelection() >= 0;
	Rebuild();
	if (hadSelection && FullListCurrentSelection() < 0)
		NotifySelectionChanged();
}

// Which rows show: everything not under a collapsed row. Rows that disappear lose their
// selection, so the selection always names visible rows.
void BOutlineListView::Rebuild()
{
	std::vector<BListItem*> shown;
	constexpr uint32 kNone = UINT32_MAX;
	uint32 hiddenBelow = kNone;
	for (size_t i = 0; i < fFullList.size(); i++) {
		BListItem* item = fFullList[i];
		item->fHasSubitems = i + 1 < fFullList.size() && fFullList[i + 1]->fLevel > item->fLevel;
		if (hiddenBelow != kNone && item->fLevel > hiddenBelow) {
			item->Deselect();
			continue;
		}
		hiddenBelow = item->IsExpanded() ? kNone : item->fLevel;
		shown.push_back(item);
	}
	SetRows(std::move(shown));
}

// Drawing and the pointer

BRect BOutlineListView::LatchRect(BRect itemRect, int32 level) const
{
	float left = itemRect.left + level * kLevelIndent + 3;
	float top = std::floor(itemRect.top + (itemRect.Height() + 1 - kLatchSize) / 2);
	return BRect(left, top, left + kLatchSize - 1, top + kLatchSize - 1);
}

void BOutlineListView::DrawLatch(BRect itemRect, int32 level, bool collapsed, bool highlighted,
	bool misTracked)
{
	(void)misTracked;
	BRect latch = LatchRect(itemRect, level);
	SetHighColor(highlighted ? kit::ControlLook::FocusColor()
							 : tint_color(kit::ControlLook::PanelColor(), B_DARKEN_4_TINT));
	if (collapsed) {
		float middle = std::floor((latch.top + latch.bottom) / 2);
		FillTriangle(BPoint(latch.left + 2, latch.top), BPoint(latch.left + 2, latch.bottom),
			BPoint(latch.right - 1, middle));
	} else {
		float middle = std::floor((latch.left + latch.right) / 2);
		FillTriangle(BPoint(latch.left, latch.top + 2), BPoint(latch.right, latch.top + 2),
			BPoint(middle, latch.bottom - 1));
	}
}

void BOutlineListView::DrawRow(int32 index, BRect frame)
{
	BListItem* item = ItemAt(index);
	int32 level = int32(item->fLevel);
	if (item->fHasSubitems)
		DrawLatch(frame, level, !item->IsExpanded(), false, false);
	BRect content = frame;
	content.left += level * kLevelIndent + kLatchWidth;
	item->DrawItem(this, content, false);
}

bool BOutlineListView::RowClicked(int32 index, BPoint where)
{
	BListItem* item = ItemAt(index);
	if (item == nullptr || !item->fHasSubitems)
		return false;
	// The latch takes clicks a little around it: it is small.
	BRect target = LatchRect(ItemFrame(index), int32(item->fLevel)).InsetByCopy(-3, -3);
	if (!target.Contains(where))
		return false;
	SetExpandedState(item, !item->IsExpanded());
	return true;
}

// Left collapses the selected row (or goes to the row above it), right expands it.
void BOutlineListView::KeyDown(const char* bytes, int32 numBytes)
{
	BListItem* item = ItemAt(CurrentSelection());
	if (numBytes != 1 || item == nullptr
		|| (bytes[0] != B_LEFT_ARROW && bytes[0] != B_RIGHT_ARROW)) {
		BListView::KeyDown(bytes, numBytes);
		return;
	}
	if (bytes[0] == B_RIGHT_ARROW) {
		if (item->fHasSubitems)
			Expand(item);
		return;
	}
	if (item->fHasSubitems && item->IsExpanded()) {
		Collapse(item);
		return;
	}
	if (BListItem* super = Superitem(item)) {
		Select(IndexOf(super));
		ScrollToSelection();
	}
}
