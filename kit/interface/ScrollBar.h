// BScrollBar: a bar with two arrows, a trough and a thumb that shows and sets which part of its
// target view is visible. The value is the target's scroll position along the bar; the range
// is how far the target can scroll; the proportion (0..1) is the visible share of the content
// and sizes the thumb. A change of value (from the user or SetValue) calls ValueChanged, which
// scrolls the target; a target that scrolls itself moves the bar along.
//
// Threads: the window's thread, or any thread with the window locked. The mouse: the arrows
// step by the small step, the trough pages by the large step (both repeat while held, after
// a short delay, as long as the pointer stays on the part; the trough stops once the thumb
// reaches the pointer), the thumb is dragged, and the wheel over the bar steps three small
// steps per notch.
#pragma once

#include <string>

#include "kit/interface/AutoRepeat.h"
#include "kit/interface/ControlLook.h"
#include "kit/interface/View.h"

// The usual thickness of scroll bars, in pixels.
inline constexpr float B_V_SCROLL_BAR_WIDTH = 14;
inline constexpr float B_H_SCROLL_BAR_HEIGHT = 14;

class BScrollBar : public BView {
public:
	// `target` (not owned; may be null) is scrolled by the bar. The range is min..max.
	BScrollBar(BRect frame, const char* name, BView* target, float min, float max,
		orientation direction);
	~BScrollBar() override;

	void AttachedToWindow() override;
	void DetachedFromWindow() override;
	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void MouseUp(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void MessageReceived(BMessage* message) override;

	// The value is kept inside the range; an unchanged value does nothing.
	void SetValue(float value);
	float Value() const { return fValue; }
	// Clamped to 0..1.
	void SetProportion(float proportion);
	float Proportion() const { return fProportion; }
	// max below min is taken as min; the value is brought inside.
	void SetRange(float min, float max);
	void GetRange(float* min, float* max) const;
	void SetSteps(float smallStep, float largeStep);
	void GetSteps(float* smallStep, float* largeStep) const;
	// Called after every change of value; the default scrolls the target there.
	virtual void ValueChanged(float newValue);

	// A bar targets one view, and a view has at most one bar per orientation: setting a new
	// target unlinks the old one, and a bar already on the view is pushed off.
	void SetTarget(BView* target);
	// The view of that name in the bar's window, found when the bar is attached.
	void SetTarget(const char* targetName);
	BView* Target() const { return fTarget; }
	orientation Orientation() const { return fOrientation; }

	// The bar that targets `view` along `direction`, or null.
	static BScrollBar* ForTarget(const BView* view, orientation direction);
	// Applies a B_MOUSE_WHEEL_CHANGED message to the bar: true when it was one.
	bool ScrollByWheel(const BMessage* message);

private:
	enum class Part { None, LowArrow, HighArrow, LowTrough, HighTrough, Thumb };

	float Length() const;             // along the bar, in pixels
	float Thickness() const;
	BRect ArrowRect(bool high) const;
	BRect TroughRect() const;
	BRect ThumbRect() const;
	Part PartAt(BPoint where) const;
	float Along(BPoint where) const { return fOrientation == B_VERTICAL ? where.y : where.x; }
	void DrawArrowButton(BRect rect, bool high, bool pressed);
	void DrawThumb(BRect rect);
	// One step of the pressed arrow or trough; the repeat timer's tick.
	void StepPressed();
	void RepeatTick();
	void StopRepeat();

	BView* fTarget = nullptr;         // not owned; unlinked by either side's destructor
	std::string fTargetName;          // resolved in AttachedToWindow
	orientation fOrientation;
	float fMin;
	float fMax;
	float fValue;
	float fProportion = 0;
	float fSmallStep = 1;
	float fLargeStep = 10;
	Part fPressed = Part::None;
	float fGrabOffset = 0;            // pointer to thumb start, while the thumb is dragged
	BPoint fPointer;                  // where the held pointer is, view coordinates
	kit::AutoRepeat fRepeat;
	int32 fRepeatTimer = -1;          // the window's timer while an arrow or trough is held
};
