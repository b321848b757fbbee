// BListView: the items, their positions, the selection and the messages it sends, and the
// vertical scroll bar's fit. Runs in the window's thread (or with the window locked).
#include "kit/interface/ListView.h"

#include <algorithm>
#include <cmath>

#include "kit/app/Message.h"
#include "kit/interface/ControlLook.h"
#include "kit/interface/ScrollBar.h"
#include "kit/interface/Window.h"
#include "kit/kernel/OS.h"

BListView::BListView(BRect frame, const char* name, list_view_type type, uint32 resizingMode,
	uint32 flags)
	: BView(frame, name, resizingMode, flags),
	  fListType(type == B_MULTIPLE_SELECTION_LIST ? type : B_SINGLE_SELECTION_LIST)
{
	SetViewColor(kit::ControlLook::DocumentColor());
	SetLowColor(kit::ControlLook::DocumentColor());
}

BListView::~BListView()
{
	for (BListItem* item : fItems)
		delete item;
}

void BListView::AttachedToWindow()
{
	if (!Messenger().IsValid() && Window() != nullptr)
		SetTarget(Window());
	BFont font;
	GetFont(&font);
	for (BListItem* item : fItems)
		item->Update(this, &font);
	RowsChanged();
}

// Items

bool BListView::AddItem(BListItem* item)
{
	return AddItem(item, CountItems());
}

bool BListView::AddItem(BListItem* item, int32 atIndex)
{
	if (item == nullptr || atIndex < 0 || atIndex > CountItems() || HasItem(item))
		return false;
	BFont font;
	GetFont(&font);
	item->Update(this, &font);
	fItems.insert(fItems.begin() + atIndex, item);
	if (fAnchor >= atIndex)
		fAnchor++;
	RowsChanged();
	if (item->IsSelected())
		NotifySelectionChanged();
	return true;
}

bool BListView::RemoveItem(BListItem* item)
{
	return RemoveItem(IndexOf(item)) != nullptr;
}

BListItem* BListView::RemoveItem(int32 index)
{
	BListItem* item = ItemAt(index);
	if (item == nullptr)
		return nullptr;
	bool wasSelected = item->IsSelected();
	item->Deselect();
	fItems.erase(fItems.begin() + index);
	if (fAnchor == index)
		fAnchor = -1;
	else if (fAnchor > index)
		fAnchor--;
	RowsChanged();
	if (wasSelected)
		NotifySelectionChanged();
	return item;
}

void BListView::MakeEmpty()
{
	if (fItems.empty())
		return;
	bool hadSelection = CurrentSelection() >= 0;
	std::vector<BListItem*> items;
	items.swap(fItems);
	for (BListItem* item : items)
		delete item;
	fAnchor = -1;
	RowsChanged();
	if (hadSelection)
		NotifySelectionChanged();
}

void BListView::SetRows(std::vector<BListItem*> rows)
{
	fItems = std::move(rows);
	if (fAnchor >= CountItems())
		fAnchor = -1;
	RowsChanged();
}

BListItem* BListView::ItemAt(int32 index) const
{
	if (index < 0 || index >= CountItems())
		return nullptr;
	return fItems[size_t(index)];
}

int32 BListView::IndexOf(const BListItem* item) const
{
	if (item == nullptr)
		return -1;
	auto found = std::find(fItems.begin(), fItems.end(), item);
	return found == fItems.end() ? -1 : int32(found - fItems.begin());
}

int32 BListView::IndexOf(BPoint point) const
{
	if (fItems.empty() || point.y < 0)
		return -1;
	// The last row whose top is at or above the point.
	auto after = std::upper_bound(fTops.begin(), fTops.end(), point.y);
	int32 index = int32(after - fTops.begin()) - 1;
	if (index < 0 || point.y > ItemFrame(index).bottom)
		return -1;
	return index;
}

BRect BListView::ItemFrame(int32 index) const
{
	BListItem* item = ItemAt(index);
	if (item == nullptr || size_t(index) >= fTops.size())
		return BRect();
	BRect bounds = Bounds();
	float top = fTops[size_t(index)];
	return BRect(bounds.left, top, bounds.right, top + std::ceil(item->Height()) - 1);
}

void BListView::InvalidateItem(int32 index)
{
	BRect frame = ItemFrame(index);
	if (frame.IsValid())
		Invalidate(frame);
}

float BListView::DataHeight() const
{
	if (fItems.empty())
		return 0;
	return fTops.back() + std::ceil(fItems.back()->Height());
}

// After any change of rows: positions, the scroll bar, and a redraw.
void BListView::RowsChanged()
{
	fTops.resize(fItems.size());
	float top = 0;
	for (size_t i = 0; i < fItems.size(); i++) {
		fTops[i] = top;
		top += std::ceil(fItems[i]->Height());
	}
	FixupScrollBar();
	Invalidate();
}

void BListView::FixupScrollBar()
{
	float visible = Bounds().Height() + 1;
	float data = DataHeight();
	float maxScroll = std::max(0.0f, data - visible);
	if (BScrollBar* bar = BScrollBar::ForTarget(this, B_VERTICAL)) {
		float step = fItems.empty() ? 20 : std::max(1.0f, std::ceil(fItems[0]->Height()));
		bar->SetRange(0, maxScroll);
		bar->SetProportion(data > 0 ? std::min(1.0f, visible / data) : 1);
		bar->SetSteps(step, std::max(step, visible - step));
	}
	if (Bounds().top > maxScroll)
		ScrollTo(Bounds().left, maxScroll);
}

void BListView::ScrollToSelection()
{
	BRect frame = ItemFrame(CurrentSelection());
	if (!frame.IsValid())
		return;
	BRect bounds = Bounds();
	if (frame.top < bounds.top)
		ScrollTo(bounds.left, frame.top);
	else if (frame.bottom > bounds.bottom)
		ScrollTo(bounds.left, frame.bottom - bounds.Height());
}

// Selection

void BListView::Select(int32 index, bool extend)
{
	Select(index, index, extend);
}

void BListView::Select(int32 from, int32 to, bool extend)
{
	if (from > to)
		std::swap(from, to);
	from = std::max(from, 0);
	to = std::min(to, CountItems() - 1);
	if (from > to)
		return;
	if (fListType == B_SINGLE_SELECTION_LIST) {
		to = from;
		extend = false;
	}
	bool changed = false;
	for (int32 i = 0; i < CountItems(); i++) {
		BListItem* item = fItems[size_t(i)];
		bool selected = (i >= from && i <= to) || (extend && item->IsSelected());
		if (selected == item->IsSelected())
			continue;
		if (selected)
			item->Select();
		else
			item->Deselect();
		changed = true;
		InvalidateItem(i);
	}
	fAnchor = from;
	if (changed)
		NotifySelectionChanged();
}

bool BListView::IsItemSelected(int32 index) const
{
	BListItem* item = ItemAt(index);
	return item != nullptr && item->IsSelected();
}

int32 BListView::CurrentSelection(int32 n) const
{
	if (n < 0)
		return -1;
	for (int32 i = 0; i < CountItems(); i++) {
		if (fItems[size_t(i)]->IsSelected() && n-- == 0)
			return i;
	}
	return -1;
}

void BListView::Deselect(int32 index)
{
	BListItem* item = ItemAt(index);
	if (item == nullptr || !item->IsSelected())
		return;
	item->Deselect();
	InvalidateItem(index);
	NotifySelectionChanged();
}

void BListView::DeselectAll()
{
	bool changed = false;
	for (int32 i = 0; i < CountItems(); i++) {
		if (!fItems[size_t(i)]->IsSelected())
			continue;
		fItems[size_t(i)]->Deselect();
		InvalidateItem(i);
		changed = true;
	}
	if (changed)
		NotifySelectionChanged();
}

void BListView::SelectionChanged()
{
}

void BListView::NotifySelectionChanged()
{
	SelectionChanged();
	if (fSelectionMessage != nullptr)
		Invoke(fSelectionMessage.get());
}

void BListView::SetListType(list_view_type type)
{
	if (type == fListType)
		return;
	fListType = type == B_MULTIPLE_SELECTION_LIST ? type : B_SINGLE_SELECTION_LIST;
	int32 first = CurrentSelection();
	if (fListType == B_SINGLE_SELECTION_LIST && CurrentSelection(1) >= 0)
		Select(first);
}

// Messages

void BListView::SetSelectionMessage(BMessage* message)
{
	fSelectionMessage.reset(message);
}

uint32 BListView::SelectionCommand() const
{
	return fSelectionMessage != nullptr ? fSelectionMessage->what : 0;
}

status_t BListView::Invoke(BMessage* message)
{
	if (message == nullptr)
		message = Message();
	if (message == nullptr)
		return B_BAD_VALUE;
	BMessage copy(*message);
	copy.AddInt64("when", system_time());
	copy.AddPointer("source", this);
	for (int32 n = 0, index; (index = CurrentSelection(n)) >= 0; n++)
		copy.AddInt32("index", index);
	return BInvoker::Invoke(&copy);
}

bool BListView::InitiateDrag(BPoint, int32, bool)
{
	return false;
}
