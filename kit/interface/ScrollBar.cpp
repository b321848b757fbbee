// BScrollBar: geometry of arrows, trough and thumb, drawing, and the pointer. Runs in the
// window's thread (or with the window locked).
#include "kit/interface/ScrollBar.h"

#include <algorithm>
#include <cmath>

#include "kit/app/Message.h"
#include "kit/interface/Window.h"
#include "kit/kernel/OS.h"

namespace {

constexpr float kMinThumb = 12;        // the thumb stays big enough to grab
constexpr float kWheelSteps = 3;       // small steps per wheel notch

float Sane(float value, float fallback = 0)
{
	return std::isfinite(value) ? value : fallback;
}

}  // namespace

BScrollBar::BScrollBar(BRect frame, const char* name, BView* target, float min, float max,
	orientation direction)
	: BView(frame, name,
		  direction == B_VERTICAL ? B_FOLLOW_RIGHT | B_FOLLOW_TOP_BOTTOM
								  : B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM,
		  B_WILL_DRAW | B_FRAME_EVENTS),
	  fOrientation(direction == B_VERTICAL ? B_VERTICAL : B_HORIZONTAL),
	  fMin(Sane(min)),
	  fMax(std::max(Sane(min), Sane(max))),
	  fValue(Sane(min))
{
	SetViewColor(tint_color(kit::ControlLook::PanelColor(), B_DARKEN_1_TINT));
	SetTarget(target);
}

BScrollBar::~BScrollBar()
{
	StopRepeat();
	SetTarget(static_cast<BView*>(nullptr));
}

void BScrollBar::AttachedToWindow()
{
	if (fTarget == nullptr && !fTargetName.empty() && Window() != nullptr)
		SetTarget(Window()->FindView(fTargetName.c_str()));
}

// Value, range, steps

void BScrollBar::SetValue(float value)
{
	value = std::clamp(Sane(value, fMin), fMin, fMax);
	if (value == fValue)
		return;
	fValue = value;
	Invalidate();
	ValueChanged(value);
}

void BScrollBar::SetProportion(float proportion)
{
	proportion = std::clamp(Sane(proportion), 0.0f, 1.0f);
	if (proportion == fProportion)
		return;
	fProportion = proportion;
	Invalidate();
}

void BScrollBar::SetRange(float min, float max)
{
	min = Sane(min);
	max = std::max(min, Sane(max));
	if (min == fMin && max == fMax)
		return;
	fMin = min;
	fMax = max;
	Invalidate();
	SetValue(fValue);
}

void BScrollBar::GetRange(float* min, float* max) const
{
	if (min != nullptr)
		*min = fMin;
	if (max != nullptr)
		*max = fMax;
}

void BScrollBar::SetSteps(float smallStep, float largeStep)
{
	fSmallStep = std::max(0.0f, Sane(smallStep, 1));
	fLargeStep = std::max(0.0f, Sane(largeStep, 10));
}

void BScrollBar::GetSteps(float* smallStep, float* largeStep) const
{
	if (smallStep != nullptr)
		*smallStep = fSmallStep;
	if (largeStep != nullptr)
		*largeStep = fLargeStep;
}

void BScrollBar::ValueChanged(float newValue)
{
	if (fTarget == nullptr)
		return;
	BPoint origin = fTarget->Bounds().LeftTop();
	if (fOrientation == B_VERTICAL)
		origin.y = newValue;
	else
		origin.x = newValue;
	fTarget->ScrollTo(origin);
}

// Target

void BScrollBar::SetTarget(BView* target)
{
	if (target == fTarget)
		return;
	if (fTarget != nullptr && fTarget->fScrollBars[fOrientation] == this)
		fTarget->fScrollBars[fOrientation] = nullptr;
	fTarget = target;
	if (target == nullptr)
		return;
	fTargetName.clear();
	if (BScrollBar* previous = target->fScrollBars[fOrientation])
		previous->fTarget = nullptr;
	target->fScrollBars[fOrientation] = this;
}

void BScrollBar::SetTarget(const char* targetName)
{
	fTargetName = targetName != nullptr ? targetName : "";
	BView* found = nullptr;
	if (Window() != nullptr && !fTargetName.empty())
		found = Window()->FindView(fTargetName.c_str());
	SetTarget(found);
}

BScrollBar* BScrollBar::ForTarget(const BView* view, orientation direction)
{
	if (view == nullptr)
		return nullptr;
	return view->fScrollBars[direction == B_VERTICAL ? B_VERTICAL : B_HORIZONTAL];
}

bool BScrollBar::ScrollByWheel(const BMessage* message)
{
	if (message == nullptr || message->what != B_MOUSE_WHEEL_CHANGED)
		return false;
	float dx = 0;
	float dy = 0;
	message->FindFloat("be:wheel_delta_x", &dx);
	message->FindFloat("be:wheel_delta_y", &dy);
	// A vertical wheel also scrolls a lone horizontal bar, as users expect of a mouse
	// without a tilt wheel.
	float delta = fOrientation == B_VERTICAL ? dy : (dx != 0 ? dx : dy);
	if (!std::isfinite(delta) || delta == 0)
		return true;
	SetValue(fValue + delta * kWheelSteps * fSmallStep);
	return true;
}

// Geometry: arrows are squares at both ends, the trough lies between them.

float BScrollBar::Length() const
{
	BRect bounds = Bounds();
	return (fOrientation == B_VERTICAL ? bounds.Height() : bounds.Width()) + 1;
}

float BScrollBar::Thickness() const
{
	BRect bounds = Bounds();
	return (fOrientation == B_VERTICAL ? bounds.Width() : bounds.Height()) + 1;
}

BRect BScrollBar::ArrowRect(bool high) const
{
	BRect bounds = Bounds();
	float size = std::min(Thickness(), std::floor(Length() / 2));
	if (fOrientation == B_VERTICAL) {
		if (high)
			return BRect(bounds.left, bounds.bottom - size + 1, bounds.right, bounds.bottom);
		return BRect(bounds.left, bounds.top, bounds.right, bounds.top + size - 1);
	}
	if (high)
		return BRect(bounds.right - size + 1, bounds.top, bounds.right, bounds.bottom);
	return BRect(bounds.left, bounds.top, bounds.left + size - 1, bounds.bottom);
}

BRect BScrollBar::TroughRect() const
{
	BRect low = ArrowRect(false);
	BRect high = ArrowRect(true);
	BRect bounds = Bounds();
	if (fOrientation == B_VERTICAL)
		return BRect(bounds.left, low.bottom + 1, bounds.right, high.top - 1);
	return BRect(low.right + 1, bounds.top, high.left - 1, bounds.bottom);
}

// Invalid when there is nothing to scroll (the bar is then shown disabled).
BRect BScrollBar::ThumbRect() const
{
	BRect trough = TroughRect();
	float troughLength = fOrientation == B_VERTICAL ? trough.Height() + 1 : trough.Width() + 1;
	if (fMax <= fMin || troughLength < kMinThumb)
		return BRect();
	float proportion = fProportion > 0 ? fProportion : 0.1f;
	float length = std::clamp(std::round(troughLength * proportion), kMinThumb, troughLength);
	float start = std::round((fValue - fMin) / (fMax - fMin) * (troughLength - length));
	if (fOrientation == B_VERTICAL) {
		float top = trough.top + start;
		return BRect(trough.left, top, trough.right, top + length - 1);
	}
	float left = trough.left + start;
	return BRect(left, trough.top, left + length - 1, trough.bottom);
}

BScrollBar::Part BScrollBar::PartAt(BPoint where) const
{
	if (ArrowRect(false).Contains(where))
		return Part::LowArrow;
	if (ArrowRect(true).Contains(where))
		return Part::HighArrow;
	BRect thumb = ThumbRect();
	if (!thumb.IsValid() || !TroughRect().Contains(where))
		return Part::None;
	if (thumb.Contains(where))
		return Part::Thumb;
	float thumbStart = fOrientation == B_VERTICAL ? thumb.top : thumb.left;
	return Along(where) < thumbStart ? Part::LowTrough : Part::HighTrough;
}

// Drawing

void BScrollBar::Draw(BRect)
{
	BRect trough = TroughRect();
	if (trough.IsValid()) {
		SetHighColor(tint_color(kit::ControlLook::PanelColor(), B_DARKEN_1_TINT));
		FillRect(trough);
		SetHighColor(kit::ControlLook::ShadowColor(kit::ControlLook::PanelColor()));
		StrokeRect(trough);
	}
	DrawArrowButton(ArrowRect(false), false, fPressed == Part::LowArrow);
	DrawArrowButton(ArrowRect(true), true, fPressed == Part::HighArrow);
	BRect thumb = ThumbRect();
	if (thumb.IsValid())
		DrawThumb(thumb);
}

void BScrollBar::DrawArrowButton(BRect rect, bool high, bool pressed)
{
	if (!rect.IsValid())
		return;
	bool enabled = fMax > fMin;
	rgb_color face = pressed ? tint_color(kit::ControlLook::PanelColor(), B_DARKEN_1_TINT)
							 : kit::ControlLook::ControlColor();
	kit::ControlLook::DrawFrame(this, rect, kit::ControlLook::BorderColor(enabled));
	if (pressed)
		kit::ControlLook::DrawSunkenBevel(this, rect, face);
	else
		kit::ControlLook::DrawRaisedBevel(this, rect, face);
	SetHighColor(face);
	FillRect(rect);
	uint8 direction = fOrientation == B_VERTICAL ? (high ? B_DOWN_ARROW : B_UP_ARROW)
												 : (high ? B_RIGHT_ARROW : B_LEFT_ARROW);
	kit::ControlLook::DrawArrow(this, rect, direction, enabled);
}

void BScrollBar::DrawThumb(BRect rect)
{
	rgb_color face = kit::ControlLook::ControlColor();
	kit::ControlLook::DrawFrame(this, rect, kit::ControlLook::BorderColor(true));
	kit::ControlLook::DrawRaisedBevel(this, rect, face);
	SetHighColor(face);
	FillRect(rect);
	// Three grip lines across the middle, when they fit.
	SetHighColor(kit::ControlLook::ShadowColor(face));
	float middle = std::floor(fOrientation == B_VERTICAL ? (rect.top + rect.bottom) / 2
														 : (rect.left + rect.right) / 2);
	float length = fOrientation == B_VERTICAL ? rect.Height() : rect.Width();
	if (length < 10)
		return;
	for (float d = -3; d <= 3; d += 3) {
		if (fOrientation == B_VERTICAL)
			StrokeLine(BPoint(rect.left + 2, middle + d), BPoint(rect.right - 2, middle + d));
		else
			StrokeLine(BPoint(middle + d, rect.top + 2), BPoint(middle + d, rect.bottom - 2));
	}
}

// The pointer.

void BScrollBar::MouseDown(BPoint where)
{
	fPressed = PartAt(where);
	fPointer = where;
	if (fPressed == Part::Thumb) {
		BRect thumb = ThumbRect();
		fGrabOffset = Along(where) - (fOrientation == B_VERTICAL ? thumb.top : thumb.left);
	} else if (fPressed != Part::None) {
		StepPressed();
		// Polled a few times per repeat interval, so steps come out evenly.
		StopRepeat();
		fRepeat.Start(system_time());
		if (BWindow* window = Window()) {
			fRepeatTimer = kit::WindowPrivate::Sources(*window).AddTimer(
				kit::AutoRepeat::kInterval / 4, [this] { RepeatTick(); });
		}
	}
	Invalidate();
}

void BScrollBar::StepPressed()
{
	switch (fPressed) {
		case Part::LowArrow:
			SetValue(fValue - fSmallStep);
			break;
		case Part::HighArrow:
			SetValue(fValue + fSmallStep);
			break;
		case Part::LowTrough:
			SetValue(fValue - fLargeStep);
			break;
		case Part::HighTrough:
			SetValue(fValue + fLargeStep);
			break;
		case Part::Thumb:
		case Part::None:
			break;
	}
}

// Runs in the window's thread with the window locked, as timers do.
void BScrollBar::RepeatTick()
{
	int32 steps = fRepeat.Take(system_time());
	for (int32 i = 0; i < steps; i++) {
		// Off the part the repeat pauses; a trough press ends where the thumb meets the
		// pointer (the part under it is the thumb by then).
		if (PartAt(fPointer) != fPressed)
			return;
		StepPressed();
	}
}

void BScrollBar::StopRepeat()
{
	fRepeat.Stop();
	if (fRepeatTimer >= 0 && Window() != nullptr)
		kit::WindowPrivate::Sources(*Window()).Remove(fRepeatTimer);
	fRepeatTimer = -1;
}

void BScrollBar::DetachedFromWindow()
{
	StopRepeat();
	fPressed = Part::None;
	BView::DetachedFromWindow();
}

void BScrollBar::MouseMoved(BPoint where, uint32, const BMessage*)
{
	fPointer = where;
	if (fPressed != Part::Thumb)
		return;
	BRect trough = TroughRect();
	BRect thumb = ThumbRect();
	if (!thumb.IsValid())
		return;
	float troughStart = fOrientation == B_VERTICAL ? trough.top : trough.left;
	float travel = fOrientation == B_VERTICAL ? trough.Height() - thumb.Height()
											  : trough.Width() - thumb.Width();
	if (travel <= 0)
		return;
	float start = Along(where) - fGrabOffset - troughStart;
	SetValue(fMin + start / travel * (fMax - fMin));
}

void BScrollBar::MouseUp(BPoint)
{
	StopRepeat();
	if (fPressed == Part::None)
		return;
	fPressed = Part::None;
	Invalidate();
}

void BScrollBar::MessageReceived(BMessage* message)
{
	if (ScrollByWheel(message))
		return;
	BView::MessageReceived(message);
}
