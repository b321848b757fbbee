// BSeparatorItem: a disabled item that draws an etched line across its menu.
#include "kit/interface/SeparatorItem.h"

#include "kit/interface/ControlLook.h"
#include "kit/interface/Menu.h"

namespace {

constexpr float kSeparatorHeight = 8;
constexpr float kSeparatorInset = 3;

}  // namespace

BSeparatorItem::BSeparatorItem() : BMenuItem("", nullptr)
{
	BMenuItem::SetEnabled(false);
}

void BSeparatorItem::SetEnabled(bool)
{
}

void BSeparatorItem::GetContentSize(float* width, float* height)
{
	*width = 2 * kSeparatorInset;
	*height = kSeparatorHeight;
}

void BSeparatorItem::Draw()
{
	BMenu* menu = Menu();
	if (menu == nullptr)
		return;
	BRect frame = Frame();
	rgb_color base = ui_color(B_MENU_BACKGROUND_COLOR);
	menu->SetHighColor(base);
	menu->FillRect(frame);
	// An etched line: the shadow with the shine under it, as the look's bevels are lit.
	float y = frame.top + (frame.Height() - 1) / 2;
	if (menu->Layout() == B_ITEMS_IN_ROW) {
		float x = frame.left + (frame.Width() - 1) / 2;
		menu->SetHighColor(kit::ControlLook::ShadowColor(base));
		menu->StrokeLine(BPoint(x, frame.top + 2), BPoint(x, frame.bottom - 2));
		menu->SetHighColor(kit::ControlLook::ShineColor(base));
		menu->StrokeLine(BPoint(x + 1, frame.top + 2), BPoint(x + 1, frame.bottom - 2));
		return;
	}
	menu->SetHighColor(kit::ControlLook::ShadowColor(base));
	menu->StrokeLine(BPoint(frame.left + kSeparatorInset, y),
		BPoint(frame.right - kSeparatorInset, y));
	menu->SetHighColor(kit::ControlLook::ShineColor(base));
	menu->StrokeLine(BPoint(frame.left + kSeparatorInset, y + 1),
		BPoint(frame.right - kSeparatorInset, y + 1));
}
