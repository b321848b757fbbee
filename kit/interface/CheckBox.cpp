// BCheckBox: drawing and toggling. Window thread.
#include "kit/interface/CheckBox.h"

#include <algorithm>
#include <cmath>

#include "kit/interface/ControlLook.h"

using kit::ControlLook;

namespace {
constexpr float kBoxSize = 13;     // pixels a side, frame included
constexpr float kLabelGap = 6;     // between the box and the label
}

BCheckBox::BCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
	uint32 resizingMode, uint32 flags)
	: BControl(frame, name, label, message, resizingMode, flags | B_WILL_DRAW)
{
}

BCheckBox::~BCheckBox() = default;

BRect BCheckBox::BoxRect() const
{
	BRect bounds = Bounds();
	float top = std::floor(bounds.top + (bounds.Height() + 1 - kBoxSize) / 2);
	return BRect(1, top, kBoxSize, top + kBoxSize - 1);
}

void BCheckBox::Draw(BRect)
{
	BRect box = BoxRect();
	ControlLook::DrawCheckBoxFrame(this, box, IsEnabled(), fPressed);
	if (Value() == B_CONTROL_ON)
		ControlLook::DrawCheckMark(this, box.InsetByCopy(1, 1), IsEnabled());

	const char* label = Label();
	float x = BoxRect().right + kLabelGap;
	float y = ControlLook::CenteredBaseline(this, Bounds());
	ControlLook::DrawLabel(this, label, BPoint(x, y), IsEnabled(), ViewColor());
	if (IsFocusShown() && IsEnabled()) {
		if (label != nullptr)
			ControlLook::DrawFocusUnderline(this, BPoint(x, y), StringWidth(label));
		else
			ControlLook::DrawFocusRect(this, BoxRect().InsetByCopy(-1, -1));
	}
}

void BCheckBox::MouseDown(BPoint where)
{
	if (!IsEnabled())
		return;
	SetTracking(true);
	fPressed = Bounds().Contains(where);
	Invalidate();
}

void BCheckBox::MouseMoved(BPoint where, uint32, const BMessage*)
{
	if (!IsTracking())
		return;
	bool pressed = Bounds().Contains(where);
	if (pressed == fPressed)
		return;
	fPressed = pressed;
	Invalidate();
}

void BCheckBox::MouseUp(BPoint where)
{
	if (!IsTracking())
		return;
	SetTracking(false);
	fPressed = false;
	Invalidate();
	if (IsEnabled() && Bounds().Contains(where))
		Toggle();
}

void BCheckBox::KeyDown(const char* bytes, int32 numBytes)
{
	if (IsEnabled() && numBytes == 1 && bytes[0] == B_SPACE) {
		Toggle();
		return;
	}
	BControl::KeyDown(bytes, numBytes);
}

void BCheckBox::Toggle()
{
	SetValue(Value() == B_CONTROL_ON ? B_CONTROL_OFF : B_CONTROL_ON);
	Invoke();
}

void BCheckBox::SetValue(int32 value)
{
	BControl::SetValue(value != B_CONTROL_OFF ? B_CONTROL_ON : B_CONTROL_OFF);
}

void BCheckBox::GetPreferredSize(float* width, float* height)
{
	const char* label = Label();
	float text = label != nullptr ? std::ceil(StringWidth(label)) + kLabelGap : 0;
	if (width != nullptr)
		*width = 1 + kBoxSize + text + 2 - 1;
	if (height != nullptr)
		*height = std::max(ControlLook::FontLineHeight(this) + 4, kBoxSize + 2) - 1;
}
