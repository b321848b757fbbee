// BSlider: a bar with a thumb for an int32 value in [min, max], a label above it, optional
// limit labels and hash marks. Horizontal (the default): min at the left, limit labels under
// the bar's ends. Vertical (SetOrientation(B_VERTICAL)): a standing bar, max at the top with
// its limit label above the bar and min's below it, hash marks left and right of it.
// Dragging the thumb (or clicking the bar) and the arrow, Page, Home and End keys change the
// value; a position between two values takes the nearer one. While the user drags, every
// change sends the modification message, or the main message when there is none, so live
// settings follow the thumb; the main message also goes out when the drag ends on a new
// value, and on every key change. Window thread.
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
	// Horizontal: the full width as given, the height its parts need. Vertical: the width its
	// parts need, the full height as given (at least what they need).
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
	void SetOrientation(orientation value);
	orientation Orientation() const { return fOrientation; }

	// The text drawn at the right of the label row; null for none. Called while drawing.
	virtual const char* UpdateText() const;

private:
	struct Layout {
		bool vertical;
		float labelBaseline;
		BRect bar;             // the bar's outline
		float hashTop;         // top (vertical: left) of the first marks' band
		float hashBottom;      // top (vertical: left) of the second marks' band
		float limitBaseline;   // horizontal: both limit labels; vertical: min's, under the bar
		float maxBaseline;     // vertical: max's limit label, above the bar
		float width;           // all parts, BRect measure (vertical only)
		float height;          // all parts, BRect measure
	};

	Layout ComputeLayout() const;
	Layout ComputeVerticalLayout() const;
	float LayoutLabelRow(Layout* layout, float* ascent, float* lineHeight) const;
	// Along the bar: the thumb's centre (x, or y when vertical), the pixels it travels, and the
	// value at a point.
	float ThumbAt(const Layout& layout) const;
	static float Span(const Layout& layout);
	int32 ValueAt(BPoint where) const;
	BPoint GrabbedPoint(BPoint where) const;   // where the thumb's centre would be
	float Along(BPoint where) const { return fOrientation == B_VERTICAL ? where.y : where.x; }
	void DrawLimitLabels(const Layout& layout);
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
	float fGrabOffset = 0;     // pointer minus thumb along the bar when the drag took the thumb
	int32 fLastInvokedValue = 0;
};
