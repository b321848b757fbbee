// kit::MenuFieldBar: the menu field's button: geometry and drawing only; tracking is BMenuBar's.
#include "kit/interface/MenuFieldBar.h"

#include <algorithm>
#include <cmath>

#include "kit/interface/ControlLook.h"
#include "kit/interface/MenuItem.h"

namespace kit {

namespace {

constexpr float kLabelInset = 6;
constexpr float kArrowWidth = 18;
constexpr float kVerticalPad = 8;

}  // namespace

MenuFieldBar::MenuFieldBar(BRect frame, BMenu* menu)
	: BMenuBar(frame, "_menu_field_bar", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_ITEMS_IN_ROW,
		  false)
{
	AddItem(menu);   // owned through the item from here on
}

void MenuFieldBar::LayoutItems()
{
	BMenuBar::LayoutItems();
	// The whole button opens the menu, whatever the label's width.
	if (BMenuItem* item = ItemAt(0))
		SetItemFrame(item, Bounds());
}

float MenuFieldBar::MenuMinWidth(BMenuItem*)
{
	return Bounds().Width() + 1;
}

void MenuFieldBar::GetPreferredSize(float* width, float* height)
{
	float widest = 0;
	BMenuItem* item = ItemAt(0);
	if (item != nullptr) {
		widest = StringWidth(item->Label());
		if (BMenu* menu = item->Submenu()) {
			for (int32 i = 0; i < menu->CountItems(); i++)
				widest = std::max(widest, StringWidth(menu->ItemAt(i)->Label()));
		}
	}
	if (width != nullptr)
		*width = std::ceil(widest) + kLabelInset + kArrowWidth + 4;
	if (height != nullptr)
		*height = ControlLook::FontLineHeight(this) + kVerticalPad - 1;
}

void MenuFieldBar::Draw(BRect)
{
	BMenuItem* item = ItemAt(0);
	bool enabled = item != nullptr && item->IsEnabled();
	bool pressed = item != nullptr && item->IsSelected() && enabled;
	BRect face = Bounds();
	ControlLook::DrawButtonFrame(this, face, enabled, pressed, false);
	rgb_color background = LowColor();
	BRect arrow(face.right - kArrowWidth + 4, face.top, face.right - 4, face.bottom);
	ControlLook::DrawArrow(this, arrow, B_DOWN_ARROW, enabled);
	if (item == nullptr)
		return;
	// FIXME: a label wider than the button is cut at the arrow, not shortened with an ellipsis.
	BRegion clip(BRect(face.left, face.top, arrow.left - 2, face.bottom));
	ConstrainClippingRegion(&clip);
	float baseline = ControlLook::CenteredBaseline(this, Bounds());
	ControlLook::DrawLabel(this, item->Label(), BPoint(face.left + kLabelInset - 2, baseline),
		enabled, background);
	ConstrainClippingRegion(nullptr);
}

}  // namespace kit
