// ColorPreView: the colour drag with its image, and the desktop colour from the menu.
#include "settings_ui/ColorPreView.h"

#include "app/KezMessages.h"
#include "kit/app/Message.h"
#include "kit/interface/Bitmap.h"
#include "kit/interface/ColorControl.h"
#include "kit/interface/MenuItem.h"
#include "kit/interface/PopUpMenu.h"
#include "kit/interface/Window.h"
#include "kit/support/TypeConstants.h"
#include "settings_ui/DesktopColorTest.h"

ColorPreView::ColorPreView(BRect frame, BColorControl* control)
	:
	BBox(frame, "", B_FOLLOW_NONE, B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP,
		B_FANCY_BORDER),
	colorControl(control),
	menu(std::make_unique<BPopUpMenu>("", false, false)),
	pickItem(new BMenuItem("Pick desktop color", nullptr))
{
	menu->AddItem(pickItem);   // the menu owns it
}

ColorPreView::~ColorPreView() = default;

void ColorPreView::AttachedToWindow()
{
	BBox::AttachedToWindow();
	Invalidate();
}

BMessage ColorPreView::ColorDrag() const
{
	BMessage drag(B_PASTE);
	const rgb_color color = ViewColor();
	const uint8 bytes[4] = {color.red, color.green, color.blue, color.alpha};
	drag.AddData("RGBColor", B_RGB_COLOR_TYPE, bytes, sizeof bytes, true);
	return drag;
}

void ColorPreView::PickDesktopColor()
{
	colorControl->SetValue(desktop_test::UserColor());
	if (Window() != nullptr && Parent() != nullptr)
		Window()->PostMessage(MSG_COLOR_CHANGED, Parent());
}

void ColorPreView::MouseDown(BPoint where)
{
	int32 buttons = 0;
	if (Window() != nullptr && Window()->CurrentMessage() != nullptr)
		Window()->CurrentMessage()->FindInt32("buttons", &buttons);
	if ((buttons & B_PRIMARY_MOUSE_BUTTON) != 0) {
		BMessage drag = ColorDrag();
		const rgb_color color = ViewColor();
		// The drag owns the image.
		auto* image = new BBitmap(BRect(0, 0, 20, 20), B_RGB32);
		const uint32 word = uint32(color.alpha) << 24 | uint32(color.red) << 16
			| uint32(color.green) << 8 | color.blue;
		auto* pixels = static_cast<uint32*>(image->Bits());
		for (int32 i = 0; i < image->BitsLength() / 4; i++)
			pixels[i] = word;
		DragMessage(&drag, image, BPoint(-10, -10), nullptr);
		return;
	}
	const bool secondary = (buttons & B_SECONDARY_MOUSE_BUTTON) != 0;
	const bool tertiary = (buttons & B_TERTIARY_MOUSE_BUTTON) != 0;
	if (!secondary && !tertiary)
		return;
	BMenuItem* chosen = menu->Go(ConvertToScreen(where), false, tertiary && !secondary);
	if (chosen == pickItem)
		PickDesktopColor();
}
