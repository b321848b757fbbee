// BListView: drawing the rows, the pointer (selection, double clicks, drags) and the keys.
// Runs in the window's thread with the window locked.
#include <cmath>

#include "kit/app/Message.h"
#include "kit/interface/CurrentMessage.h"
#include "kit/interface/ListView.h"
#include "kit/interface/ScrollBar.h"
#include "kit/interface/ScrollView.h"
#include "kit/interface/Window.h"

namespace {

constexpr float kDragDistance = 4;   // pixels the pointer moves before a press is a drag

}  // namespace

void BListView::Draw(BRect updateRect)
{
	int32 first = IndexOf(BPoint(updateRect.left, updateRect.top));
	if (first < 0)
		first = 0;
	for (int32 i = first; i < CountItems(); i++) {
		BRect frame = ItemFrame(i);
		if (frame.top > updateRect.bottom)
			break;
		DrawRow(i, frame);
	}
}

void BListView::DrawRow(int32 index, BRect frame)
{
	ItemAt(index)->DrawItem(this, frame, false);
}

bool BListView::RowClicked(int32, BPoint)
{
	return false;
}

// The pointer

void BListView::MouseDown(BPoint where)
{
	if ((Flags() & B_NAVIGABLE) != 0 && !IsFocus())
		MakeFocus(true);
	int32 index = IndexOf(where);
	BListItem* item = ItemAt(index);
	if (item == nullptr || RowClicked(index, where) || !item->IsEnabled())
		return;
	bool wasSelected = item->IsSelected();
	if (kit::CurrentInt32(this, "clicks") >= 2 && wasSelected) {
		Invoke();
		return;
	}
	SelectFromPointer(index, uint32(kit::CurrentInt32(this, "modifiers")), wasSelected);
	fTracking = true;
	fDragTried = false;
	fTrackIndex = index;
	fTrackPoint = where;
	fTrackWasSelected = wasSelected;
}

// Shift extends from the anchor, the command key toggles one row (multiple selection lists).
void BListView::SelectFromPointer(int32 index, uint32 modifiers, bool wasSelected)
{
	if (ListType() == B_MULTIPLE_SELECTION_LIST) {
		if ((modifiers & B_SHIFT_KEY) != 0 && fAnchor >= 0) {
			int32 anchor = fAnchor;
			Select(anchor, index, false);
			fAnchor = anchor;
			return;
		}
		if ((modifiers & B_COMMAND_KEY) != 0) {
			if (wasSelected)
				Deselect(index);
			else
				Select(index, true);
			return;
		}
	}
	Select(index);
}

void BListView::MouseMoved(BPoint where, uint32, const BMessage*)
{
	if (!fTracking)
		return;
	if (kit::CurrentInt32(this, "buttons") == 0) {
		fTracking = false;
		return;
	}
	BPoint moved = where - fTrackPoint;
	if (!fDragTried && std::hypot(moved.x, moved.y) >= kDragDistance) {
		fDragTried = true;
		if (InitiateDrag(fTrackPoint, fTrackIndex, fTrackWasSelected)) {
			fTracking = false;
			return;
		}
	}
	// Without a drag, the selection of a single-selection list follows the pointer.
	if (fDragTried && ListType() == B_SINGLE_SELECTION_LIST) {
		int32 index = IndexOf(where);
		BListItem* item = ItemAt(index);
		if (item != nullptr && item->IsEnabled() && !item->IsSelected())
			Select(index);
	}
}

void BListView::MouseUp(BPoint)
{
	fTracking = false;
}

// Keys

void BListView::MoveSelection(int32 step)
{
	int32 current = CurrentSelection();
	int32 index = current < 0 ? (step > 0 ? 0 : CountItems() - 1) : current + step;
	index = std::clamp(index, 0, CountItems() - 1);
	if (index < 0 || index == current)
		return;
	Select(index);
	ScrollToSelection();
}

void BListView::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes != 1 || IsEmpty()) {
		BView::KeyDown(bytes, numBytes);
		return;
	}
	float page = std::max(1.0f, std::floor((Bounds().Height() + 1)
		/ std::max(1.0f, std::ceil(ItemAt(0)->Height()))));
	switch (bytes[0]) {
		case B_UP_ARROW:
			MoveSelection(-1);
			break;
		case B_DOWN_ARROW:
			MoveSelection(1);
			break;
		case B_PAGE_UP:
			MoveSelection(-int32(page));
			break;
		case B_PAGE_DOWN:
			MoveSelection(int32(page));
			break;
		case B_HOME:
			MoveSelection(-CountItems());
			break;
		case B_END:
			MoveSelection(CountItems());
			break;
		case B_ENTER:
			if (CurrentSelection() >= 0)
				Invoke();
			break;
		default:
			BView::KeyDown(bytes, numBytes);
			break;
	}
}

// A list in a scroll view shows its focus on the scroll view's border.
void BListView::MakeFocus(bool focus)
{
	BView::MakeFocus(focus);
	if (auto* scrollView = dynamic_cast<BScrollView*>(Parent()))
		scrollView->SetBorderHighlighted(focus);
}

void BListView::FrameResized(float, float)
{
	for (BListItem* item : Rows())
		item->SetWidth(Bounds().Width());
	FixupScrollBar();
}

void BListView::MessageReceived(BMessage* message)
{
	if (message->what == B_MOUSE_WHEEL_CHANGED) {
		if (BScrollBar* bar = BScrollBar::ForTarget(this, B_VERTICAL)) {
			bar->ScrollByWheel(message);
			return;
		}
	}
	BView::MessageReceived(message);
}
