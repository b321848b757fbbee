// BMenu: sizes and frames of the items (a column inside a one-pixel frame, or a row), drawing,
// and the highlight. Runs with the menu's window locked, or on a menu not shown.
#include <algorithm>
#include <cmath>

#include "kit/interface/ControlLook.h"
#include "kit/interface/Menu.h"
#include "kit/interface/MenuItem.h"

using kit::ControlLook;

namespace {

constexpr float kFrame = 1;            // the column menu's outline
constexpr float kMinColumnWidth = 48;

}  // namespace

void BMenu::InvalidateLayout()
{
	fLayoutValid = false;
}

void BMenu::LayoutItems()
{
	if (fLayoutValid)
		return;
	fLayoutValid = true;
	if (fLayout == B_ITEMS_IN_ROW) {
		float x = 0;
		float height = 0;
		for (BMenuItem* item : fItems) {
			float width = 0;
			float itemHeight = 0;
			item->GetContentSize(&width, &itemHeight);
			width = std::ceil(width);
			item->fBounds.Set(x, 0, x + width - 1, 0);
			x += width;
			height = std::max(height, std::ceil(itemHeight));
		}
		// Every title spans the bar's height less its bottom line.
		float barHeight = std::max(height, ControlLook::FontLineHeight(this) + 6);
		for (BMenuItem* item : fItems)
			item->fBounds.bottom = barHeight - 1;
		fPreferred.Set(std::max(x - 1, 0.0f), barHeight);
		return;
	}
	float width = kMinColumnWidth;
	for (BMenuItem* item : fItems) {
		float itemWidth = 0;
		float itemHeight = 0;
		item->GetContentSize(&itemWidth, &itemHeight);
		width = std::max(width, std::ceil(itemWidth));
		item->fBounds.Set(0, 0, 0, std::ceil(itemHeight) - 1);
	}
	width = std::max(width, fMinWidth - 2 * kFrame);
	float y = kFrame;
	for (BMenuItem* item : fItems) {
		float height = item->fBounds.bottom + 1;
		item->fBounds.Set(kFrame, y, kFrame + width - 1, y + height - 1);
		y += height;
	}
	// Frame widths are pixel counts less one, as BRect measures them.
	fPreferred.Set(width + 2 * kFrame - 1, std::max(y + kFrame, 2 * kFrame + 4) - 1);
}

void BMenu::SetItemFrame(BMenuItem* item, BRect frame)
{
	item->fBounds = frame;
}

void BMenu::GetPreferredSize(float* width, float* height)
{
	LayoutItems();
	if (width != nullptr)
		*width = fPreferred.x;
	if (height != nullptr)
		*height = fPreferred.y;
}

void BMenu::ResizeToPreferred()
{
	float width = 0;
	float height = 0;
	GetPreferredSize(&width, &height);
	ResizeTo(width, height);
}

int32 BMenu::IndexAt(BPoint where)
{
	LayoutItems();
	for (int32 i = 0; i < CountItems(); i++) {
		if (fItems[size_t(i)]->fBounds.Contains(where))
			return i;
	}
	return -1;
}

void BMenu::AttachedToWindow()
{
	LayoutItems();
}

void BMenu::SelectItemAt(int32 index)
{
	if (index < -1 || index >= CountItems() || index == fSelected)
		return;
	if (BMenuItem* old = ItemAt(fSelected)) {
		old->fSelected = false;
		Invalidate(old->fBounds);
	}
	fSelected = index;
	if (BMenuItem* item = ItemAt(index)) {
		item->fSelected = true;
		Invalidate(item->fBounds);
	}
}

void BMenu::Draw(BRect updateRect)
{
	LayoutItems();
	rgb_color base = ui_color(B_MENU_BACKGROUND_COLOR);
	SetHighColor(base);
	FillRect(updateRect);
	for (BMenuItem* item : fItems) {
		if (item->fBounds.Intersects(updateRect))
			item->Draw();
	}
	if (fLayout == B_ITEMS_IN_ROW)
		return;
	BRect frame = Bounds();
	ControlLook::DrawFrame(this, frame, ControlLook::BorderColor(true));
}
