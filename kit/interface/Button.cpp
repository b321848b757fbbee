// BButton: drawing, press tracking and the default-button ring. Window thread.
#include "kit/interface/Button.h"

#include <algorithm>
#include <cmath>

#include "kit/interface/ControlLook.h"
#include "kit/interface/TextControl.h"
#include "kit/interface/TextView.h"
#include "kit/interface/Window.h"

using kit::ControlLook;

BButton::BButton(BRect frame, const char* name, const char* label, BMessage* message,
	uint32 resizingMode, uint32 flags)
	: BControl(frame, name, label, message, resizingMode, flags | B_WILL_DRAW)
{
}

BButton::~BButton() = default;

void BButton::Draw(BRect)
{
	BRect rect = Bounds();
	bool pressed = Value() == B_CONTROL_ON;
	ControlLook::DrawButtonFrame(this, rect, IsEnabled(), pressed, fIsDefault);
	rgb_color face = LowColor();   // DrawButtonFrame leaves the face colour as low colour
	const char* label = Label();
	float textWidth = label != nullptr ? StringWidth(label) : 0;
	float x = std::floor(rect.left + (rect.Width() + 1 - textWidth) / 2);
	float y = ControlLook::CenteredBaseline(this, rect);
	if (pressed) {
		x += 1;
		y += 1;
	}
	ControlLook::DrawLabel(this, label, BPoint(x, y), IsEnabled(), face);
	if (IsFocusShown() && IsEnabled()) {
		if (textWidth > 0)
			ControlLook::DrawFocusUnderline(this, BPoint(x, y), textWidth);
		else
			ControlLook::DrawFocusRect(this, rect.InsetByCopy(2, 2));
	}
}

void BButton::MouseDown(BPoint where)
{
	if (!IsEnabled())
		return;
	SetTracking(true);
	SetValue(Bounds().Contains(where) ? B_CONTROL_ON : B_CONTROL_OFF);
}

void BButton::MouseMoved(BPoint where, uint32, const BMessage*)
{
	if (!IsTracking())
		return;
	// Pressed only while the pointer is over it, so the user can slide off to cancel.
	SetValue(Bounds().Contains(where) ? B_CONTROL_ON : B_CONTROL_OFF);
}

void BButton::MouseUp(BPoint where)
{
	if (!IsTracking())
		return;
	SetTracking(false);
	bool inside = Bounds().Contains(where);
	SetValue(B_CONTROL_OFF);
	if (inside && IsEnabled())
		BControl::Invoke();
}

void BButton::KeyDown(const char* bytes, int32 numBytes)
{
	if (IsEnabled() && numBytes == 1 && (bytes[0] == B_SPACE || bytes[0] == B_ENTER)) {
		Invoke();
		return;
	}
	BControl::KeyDown(bytes, numBytes);
}

void BButton::DetachedFromWindow()
{
	if (fIsDefault && Window() != nullptr)
		Window()->SetDefaultButton(nullptr);
	BControl::DetachedFromWindow();
}

void BButton::GetPreferredSize(float* width, float* height)
{
	const char* label = Label();
	float ring = fIsDefault ? 2 * ControlLook::DefaultButtonInset() : 0;
	if (width != nullptr) {
		float text = label != nullptr ? std::ceil(StringWidth(label)) : 0;
		*width = std::max(text + 24, 75.0f) + ring - 1;
	}
	if (height != nullptr)
		*height = ControlLook::FontLineHeight(this) + 10 + ring - 1;
}

void BButton::MakeDefault(bool isDefault)
{
	BWindow* window = Window();
	if (window == nullptr) {
		SetDefaultFlag(isDefault);
		return;
	}
	if (isDefault)
		window->SetDefaultButton(this);
	else if (window->DefaultButton() == this)
		window->SetDefaultButton(nullptr);
}

void BButton::SetDefaultFlag(bool isDefault)
{
	if (isDefault == fIsDefault)
		return;
	fIsDefault = isDefault;
	Invalidate();
}

namespace kit {

bool ViewUsesEnter(const BView* focus)
{
	if (focus == nullptr)
		return false;
	if (dynamic_cast<const BTextControl*>(focus) != nullptr)
		return true;
	auto* text = dynamic_cast<const BTextView*>(focus);
	return text != nullptr && text->IsEditable();
}

}  // namespace kit
