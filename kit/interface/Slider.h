// BSlider: a horizontal bar with a thumb for an int32 value in [min, max], a label above
// it, optional limit labels below and hash marks. Dragging the thumb (or clicking the bar)
// and the arrow, Home and End keys change the value. While the user drags, every change sends
// the modification message, or the main message when there is none, so live settings follow
// the thumb; the main message also goes out when the drag ends on a new value, and on every
// key change. Window thread. FIXME: vertical sliders are drawn horizontally.
#pragma once

#include <memory>
#include <string>

#include "kit/interface/Control.h"
#include "kit/interface/ControlLook.h"

enum hash_mark_location {
	B_HASH_MARKS_NONE = 0,
	B_HASH_MARKS_TOP = 1,
	B_HASH_MARKS_LEFT = 1,
	B_HASH_MARKS_BOTTOM = 2,
	B_HASH_MARKS_RIGHT = 2,
	B_HASH_MARKS_BOTH = 3,
};

enum thumb_style {
	B_BLOCK_THUMB,
	B_TRIANGLE_THUMB,
};

class BSlider : public BControl {
public:
	// Takes ownership of `message`. A reversed range is swapped. The value starts at min.
	BSlider(BRect frame, const char* name, const char* label, BMessage* message,
		int32 minValue, int32 maxValue, thumb_style thumbType = B_BLOCK_THUMB,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_NAVIGABLE | B_WILL_DRAW | B_FRAME_EVENTS);
	~BSlider() override;

	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void MouseUp(BPoint where) override;
	void KeyDown(const char* bytes, int32 numBytes) override;
	void FrameResized(float newWidth, float newHeight) override;
	// Full width as given; the height its parts need.
	void GetPreferredSize(float* width, float* height) override;

	// Clamped to the range.
	void SetValue(int32 value) override;
	// 0 at min, 1 at max; SetPosition rounds to the nearest value.
	void SetPosition(float position);
	float Position() const;
	void SetLimits(int32 minimum, int32 maximum);
	void GetLimits(int32* minimum, int32* maximum) const;

	// Takes ownership of `message` (null: none).
	void SetModificationMessage(BMessage* message);
	BMessage* ModificationMessage() const { return fModificationMessage.get(); }

	// Labels under the bar's ends; null clears one.
	void SetLimitLabels(const char* minLabel, const char* maxLabel);
	const char* MinLimitLabel() const;
	const char* MaxLimitLabel() const;
	void SetHashMarks(hash_mark_location where);
	hash_mark_location HashMarks() const { return fHashMarks; }
	// Marks spread evenly from one end of the bar to the other (a count of 1: the middle).
	void SetHashMarkCount(int32 count);
	int32 HashMarkCount() const { return fHashMarkCount; }
	void SetStyle(thumb_style style);
	thumb_style Style() const { return fStyle; }
	// The step of one arrow key press (at least 1).
	void SetKeyIncrementValue(int32 increment);
	int32 KeyIncrementValue() const { return fKeyIncrement; }
	// Fills the bar left of the thumb with `color` (null: the selection colour).
	void UseFillColor(bool useFill, const rgb_color* color = nullptr);
	bool FillColor(rgb_color* color) const;
	void SetOrientation(orientation value) { fOrientation = value; }
	orientation Orientation() const { return fOrientation; }

	// The text drawn at the right of the label row; null for none. Called while drawing.
	virtual const char* UpdateText() const;

private:
	struct Layout {
		float labelBaseline;
		BRect bar;             // the bar's outline
		float hashTop;         // top of the upper marks' band (if any)
		float hashBottom;      // top of the lower marks' band
		float limitBaseline;
		float height;          // all parts, BRect measure
	};

	Layout ComputeLayout() const;
	float ThumbX(const Layout& layout) const;
	int32 ValueAt(float x) const;
	void DrawBar(const Layout& layout);
	void DrawHashMarks(const Layout& layout);
	void DrawThumb(const Layout& layout);
	// A change made by the user: redraw and send what the rules above say.
	void UserChanged(int32 value, bool dragging);

	int32 fMin;
	int32 fMax;
	thumb_style fStyle;
	orientation fOrientation = B_HORIZONTAL;
	hash_mark_location fHashMarks = B_HASH_MARKS_NONE;
	int32 fHashMarkCount = 0;
	int32 fKeyIncrement = 1;
	bool fUseFill = false;
	rgb_color fFillColor;
	std::string fMinLabel;
	std::string fMaxLabel;
	std::unique_ptr<BMessage> fModificationMessage;
	float fGrabOffset = 0;     // pointer x minus thumb x when the drag started on the thumb
	int32 fLastInvokedValue = 0;
};
