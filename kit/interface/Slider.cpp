// BSlider: layout, drawing and value tracking, horizontal and vertical. Window thread.
#include "kit/interface/Slider.h"

#include <algorithm>
#include <cmath>

#include "kit/app/Message.h"

using kit::ControlLook;

namespace {
constexpr float kThumbHalf = 6;    // half the thumb's width, centre pixel excluded
constexpr float kBarHeight = 6;
constexpr float kHashLength = 5;
}

BSlider::BSlider(BRect frame, const char* name, const char* label, BMessage* message,
	int32 minValue, int32 maxValue, thumb_style thumbType, uint32 resizingMode, uint32 flags)
	: BControl(frame, name, label, message, resizingMode, flags | B_WILL_DRAW | B_FRAME_EVENTS),
	  fMin(std::min(minValue, maxValue)), fMax(std::max(minValue, maxValue)), fStyle(thumbType),
	  fFillColor(ControlLook::SelectionColor())
{
	SetValueNoUpdate(fMin);
	fLastInvokedValue = fMin;
}

BSlider::~BSlider() = default;

// The label row on top, when there is a label or an update text; returns the y below it.
float BSlider::LayoutLabelRow(Layout* layout, float* ascent, float* lineHeight) const
{
	font_height fh;
	GetFontHeight(&fh);
	*ascent = std::ceil(fh.ascent);
	*lineHeight = ControlLook::FontLineHeight(this);
	if (Label() == nullptr && UpdateText() == nullptr)
		return 0;
	layout->labelBaseline = *ascent;
	return *lineHeight + 2;
}

BSlider::Layout BSlider::ComputeLayout() const
{
	if (fOrientation == B_VERTICAL)
		return ComputeVerticalLayout();
	BRect bounds = Bounds();
	Layout layout{};
	float ascent = 0;
	float lineHeight = 0;
	float y = LayoutLabelRow(&layout, &ascent, &lineHeight);
	if (fHashMarks & B_HASH_MARKS_TOP) {
		layout.hashTop = y;
		y += kHashLength + 1;
	}
	float barTop = y + (fStyle == B_BLOCK_THUMB ? 3 : 1);
	layout.bar = BRect(kThumbHalf + 1, barTop, std::max(bounds.right - kThumbHalf - 1,
		kThumbHalf + 3), barTop + kBarHeight - 1);
	float below = layout.bar.bottom + (fStyle == B_BLOCK_THUMB ? 3 : 7);
	layout.hashBottom = layout.bar.bottom + 2;
	if (fHashMarks & B_HASH_MARKS_BOTTOM)
		below = std::max(below, layout.hashBottom + kHashLength - 1);
	y = below + 2;
	if (!fMinLabel.empty() || !fMaxLabel.empty()) {
		layout.limitBaseline = y + ascent;
		y += lineHeight + 1;
	}
	layout.height = y - 1;
	return layout;
}

// Top to bottom: the label row, max's limit label, the standing bar (the thumb's half free at
// each end), min's limit label at the bottom edge. The bar stands in the middle of the width.
BSlider::Layout BSlider::ComputeVerticalLayout() const
{
	BRect bounds = Bounds();
	Layout layout{};
	layout.vertical = true;
	float ascent = 0;
	float lineHeight = 0;
	float y = LayoutLabelRow(&layout, &ascent, &lineHeight);
	if (!fMaxLabel.empty()) {
		layout.maxBaseline = y + ascent;
		y += lineHeight + 1;
	}
	float barTop = y + kThumbHalf;
	float minRow = fMinLabel.empty() ? 0 : lineHeight + 1;
	// The bar keeps a few pixels of travel however short the view.
	float barBottom = std::max(bounds.bottom - minRow - kThumbHalf, barTop + 3);
	layout.limitBaseline = barBottom + kThumbHalf + 1 + ascent;
	float barLeft = std::floor(bounds.Width() / 2) - (kBarHeight / 2 - 1);
	layout.bar = BRect(barLeft, barTop, barLeft + kBarHeight - 1, barBottom);
	layout.hashTop = layout.bar.left - 2 - (kHashLength - 1);
	layout.hashBottom = layout.bar.right + 2;
	float labels = std::max({Label() != nullptr ? StringWidth(Label()) : 0.0f,
		StringWidth(fMinLabel.c_str()), StringWidth(fMaxLabel.c_str())});
	// The bar with a thumb or marks on both sides: the triangle reaches 7 right of it.
	layout.width = std::max(std::ceil(labels), kBarHeight + 2 * (kHashLength + 4)) - 1;
	layout.height = barBottom + kThumbHalf + minRow;
	return layout;
}

float BSlider::Span(const Layout& layout)
{
	return (layout.vertical ? layout.bar.Height() : layout.bar.Width()) - 2;
}

// Min sits one pixel inside the bar's left end (vertical: its bottom end).
float BSlider::ThumbAt(const Layout& layout) const
{
	float travel = std::round(Position() * Span(layout));
	return layout.vertical ? layout.bar.bottom - 1 - travel : layout.bar.left + 1 + travel;
}

int32 BSlider::ValueAt(BPoint where) const
{
	Layout layout = ComputeLayout();
	float span = Span(layout);
	if (span <= 0)
		return fMin;
	float travel = layout.vertical ? layout.bar.bottom - 1 - where.y
		: where.x - layout.bar.left - 1;
	double position = std::clamp(double(travel) / span, 0.0, 1.0);
	return fMin + int32(std::lround(position * (double(fMax) - fMin)));
}

void BSlider::Draw(BRect)
{
	Layout layout = ComputeLayout();
	bool enabled = IsEnabled();
	BRect bounds = Bounds();
	ControlLook::DrawLabel(this, Label(), BPoint(0, layout.labelBaseline), enabled, ViewColor());
	if (const char* text = UpdateText()) {
		float width = StringWidth(text);
		ControlLook::DrawLabel(this, text, BPoint(bounds.right - width, layout.labelBaseline),
			enabled, ViewColor());
	}
	if (IsFocusShown() && enabled && Label() != nullptr) {
		ControlLook::DrawFocusUnderline(this, BPoint(0, layout.labelBaseline),
			StringWidth(Label()));
	}
	DrawHashMarks(layout);
	DrawBar(layout);
	DrawThumb(layout);
	DrawLimitLabels(layout);
}

void BSlider::DrawLimitLabels(const Layout& layout)
{
	bool enabled = IsEnabled();
	BRect bounds = Bounds();
	if (!layout.vertical) {
		if (!fMinLabel.empty())
			ControlLook::DrawLabel(this, fMinLabel.c_str(), BPoint(0, layout.limitBaseline),
				enabled, ViewColor());
		if (!fMaxLabel.empty()) {
			float width = StringWidth(fMaxLabel.c_str());
			ControlLook::DrawLabel(this, fMaxLabel.c_str(),
				BPoint(std::ceil(bounds.right - width), layout.limitBaseline), enabled,
				ViewColor());
		}
		return;
	}
	// Centred on the bar, kept inside the view.
	float middle = (layout.bar.left + layout.bar.right + 1) / 2;
	auto centred = [&](const std::string& text, float baseline) {
		if (text.empty())
			return;
		float width = StringWidth(text.c_str());
		float left = std::clamp(std::floor(middle - width / 2), 0.0f,
			std::max(0.0f, std::ceil(bounds.right - width)));
		ControlLook::DrawLabel(this, text.c_str(), BPoint(left, baseline), enabled, ViewColor());
	};
	centred(fMaxLabel, layout.maxBaseline);
	centred(fMinLabel, layout.limitBaseline);
}

void BSlider::DrawBar(const Layout& layout)
{
	bool enabled = IsEnabled();
	BRect bar = layout.bar;
	ControlLook::DrawFrame(this, bar, ControlLook::BorderColor(enabled));
	rgb_color panel = ControlLook::PanelColor();
	SetHighColor(tint_color(panel, enabled ? B_DARKEN_1_TINT : B_NO_TINT));
	FillRect(bar);
	if (fUseFill) {
		float thumb = ThumbAt(layout);
		// From min's end to the thumb.
		BRect filled = layout.vertical
			? BRect(bar.left, std::max(thumb, bar.top), bar.right, bar.bottom)
			: BRect(bar.left, bar.top, std::min(thumb, bar.right), bar.bottom);
		if (filled.IsValid()) {
			SetHighColor(enabled ? fFillColor : tint_color(fFillColor, B_LIGHTEN_1_TINT));
			FillRect(filled);
		}
	}
}

void BSlider::DrawHashMarks(const Layout& layout)
{
	if (fHashMarks == B_HASH_MARKS_NONE || fHashMarkCount <= 0)
		return;
	rgb_color panel = ControlLook::PanelColor();
	float span = Span(layout);
	for (int32 i = 0; i < fHashMarkCount; i++) {
		float fraction = fHashMarkCount == 1 ? 0.5f : float(i) / float(fHashMarkCount - 1);
		if (layout.vertical) {
			float y = layout.bar.bottom - 1 - std::round(fraction * span);
			auto mark = [&](float left) {
				SetHighColor(ControlLook::ShadowColor(panel));
				StrokeLine(BPoint(left, y), BPoint(left + kHashLength - 1, y));
				SetHighColor(ControlLook::ShineColor(panel));
				StrokeLine(BPoint(left, y + 1), BPoint(left + kHashLength - 1, y + 1));
			};
			if (fHashMarks & B_HASH_MARKS_LEFT)
				mark(layout.hashTop);
			if (fHashMarks & B_HASH_MARKS_RIGHT)
				mark(layout.hashBottom);
			continue;
		}
		float x = layout.bar.left + 1 + std::round(fraction * span);
		auto mark = [&](float top) {
			SetHighColor(ControlLook::ShadowColor(panel));
			StrokeLine(BPoint(x, top), BPoint(x, top + kHashLength - 1));
			SetHighColor(ControlLook::ShineColor(panel));
			StrokeLine(BPoint(x + 1, top), BPoint(x + 1, top + kHashLength - 1));
		};
		if (fHashMarks & B_HASH_MARKS_TOP)
			mark(layout.hashTop);
		if (fHashMarks & B_HASH_MARKS_BOTTOM)
			mark(layout.hashBottom);
	}
}

// Drawn along the bar and across it: a standing slider's thumb is the lying one turned a
// quarter, its triangle pointing at the bar from the right.
void BSlider::DrawThumb(const Layout& layout)
{
	bool enabled = IsEnabled();
	bool vertical = layout.vertical;
	float at = ThumbAt(layout);
	float acrossLow = vertical ? layout.bar.left : layout.bar.top;
	float acrossHigh = vertical ? layout.bar.right : layout.bar.bottom;
	auto point = [&](float along, float across) {
		return vertical ? BPoint(across, along) : BPoint(along, across);
	};
	rgb_color face = enabled ? ControlLook::ControlColor()
							 : tint_color(ControlLook::PanelColor(), B_LIGHTEN_1_TINT);
	rgb_color outline = IsFocusShown() && enabled ? ControlLook::FocusColor()
												   : ControlLook::BorderColor(enabled);
	if (fStyle == B_BLOCK_THUMB) {
		BPoint low = point(at - kThumbHalf + 1, acrossLow - 3);
		BPoint high = point(at + kThumbHalf - 1, acrossHigh + 3);
		BRect thumb(low, high);
		ControlLook::DrawFrame(this, thumb, outline);
		ControlLook::DrawRaisedBevel(this, thumb, face);
		SetHighColor(face);
		FillRect(thumb);
		SetHighColor(ControlLook::ShadowColor(face));
		StrokeLine(point(at, acrossLow - 2), point(at, acrossHigh + 2));
		return;
	}
	// A triangle whose tip rests in the bar, on the thumb's centre line.
	BPoint tip = point(at, acrossLow + 1);
	BPoint left = point(at - kThumbHalf, acrossHigh + 7);
	BPoint right = point(at + kThumbHalf, acrossHigh + 7);
	SetHighColor(face);
	FillTriangle(tip, left, right);
	SetHighColor(ControlLook::ShineColor(face));
	StrokeLine(point(at, acrossLow + 3), point(at - kThumbHalf + 2, acrossHigh + 6));
	SetHighColor(outline);
	StrokeLine(tip, left);
	StrokeLine(tip, right);
	StrokeLine(left, right);
}

void BSlider::MouseDown(BPoint where)
{
	if (!IsEnabled())
		return;
	MakeFocus(true);
	SetTracking(true);
	fLastInvokedValue = Value();
	Layout layout = ComputeLayout();
	float thumb = ThumbAt(layout);
	// Grabbing the thumb keeps it under the pointer; a click on the bar jumps there.
	float along = Along(where);
	fGrabOffset = std::fabs(along - thumb) <= kThumbHalf ? along - thumb : 0;
	UserChanged(ValueAt(GrabbedPoint(where)), true);
}

BPoint BSlider::GrabbedPoint(BPoint where) const
{
	if (fOrientation == B_VERTICAL)
		return BPoint(where.x, where.y - fGrabOffset);
	return BPoint(where.x - fGrabOffset, where.y);
}

void BSlider::MouseMoved(BPoint where, uint32, const BMessage*)
{
	if (!IsTracking())
		return;
	UserChanged(ValueAt(GrabbedPoint(where)), true);
}

void BSlider::MouseUp(BPoint where)
{
	if (!IsTracking())
		return;
	UserChanged(ValueAt(GrabbedPoint(where)), true);
	SetTracking(false);
	if (Value() != fLastInvokedValue) {
		fLastInvokedValue = Value();
		Invoke();
	}
}

void BSlider::KeyDown(const char* bytes, int32 numBytes)
{
	if (!IsEnabled() || numBytes != 1) {
		BControl::KeyDown(bytes, numBytes);
		return;
	}
	int64 value = Value();
	int64 page = std::max<int64>(fKeyIncrement, (int64(fMax) - fMin) / 10);
	switch (uint8(bytes[0])) {
		case B_LEFT_ARROW:
		case B_DOWN_ARROW:
			value -= fKeyIncrement;
			break;
		case B_RIGHT_ARROW:
		case B_UP_ARROW:
			value += fKeyIncrement;
			break;
		case B_PAGE_DOWN:
			value -= page;
			break;
		case B_PAGE_UP:
			value += page;
			break;
		case B_HOME:
			value = fMin;
			break;
		case B_END:
			value = fMax;
			break;
		default:
			BControl::KeyDown(bytes, numBytes);
			return;
	}
	UserChanged(int32(std::clamp<int64>(value, fMin, fMax)), false);
}

void BSlider::UserChanged(int32 value, bool dragging)
{
	if (value == Value())
		return;
	SetValue(value);
	if (dragging && fModificationMessage != nullptr) {
		Invoke(fModificationMessage.get());
		return;
	}
	fLastInvokedValue = value;
	Invoke();
}

void BSlider::FrameResized(float newWidth, float newHeight)
{
	BControl::FrameResized(newWidth, newHeight);
	Invalidate();
}

void BSlider::GetPreferredSize(float* width, float* height)
{
	if (fOrientation == B_VERTICAL) {
		Layout layout = ComputeVerticalLayout();
		if (width != nullptr)
			*width = layout.width;
		if (height != nullptr)
			*height = std::max(Bounds().Height(), layout.height);
		return;
	}
	if (width != nullptr) {
		float labels = StringWidth(fMinLabel.c_str()) + StringWidth(fMaxLabel.c_str()) + 10;
		*width = std::max({Bounds().Width(), labels, 2 * kThumbHalf + 20});
	}
	if (height != nullptr)
		*height = ComputeLayout().height;
}

void BSlider::SetValue(int32 value)
{
	BControl::SetValue(std::clamp(value, fMin, fMax));
}

void BSlider::SetPosition(float position)
{
	if (!std::isfinite(position))
		return;
	position = std::clamp(position, 0.0f, 1.0f);
	SetValue(fMin + int32(std::lround(double(position) * (double(fMax) - fMin))));
}

float BSlider::Position() const
{
	if (fMax == fMin)
		return 0;
	return float((double(Value()) - fMin) / (double(fMax) - fMin));
}

void BSlider::SetOrientation(orientation value)
{
	if (value == fOrientation)
		return;
	fOrientation = value;
	Invalidate();
}

void BSlider::SetLimits(int32 minimum, int32 maximum)
{
	fMin = std::min(minimum, maximum);
	fMax = std::max(minimum, maximum);
	SetValue(Value());
	Invalidate();
}

void BSlider::GetLimits(int32* minimum, int32* maximum) const
{
	if (minimum != nullptr)
		*minimum = fMin;
	if (maximum != nullptr)
		*maximum = fMax;
}

void BSlider::SetModificationMessage(BMessage* message)
{
	fModificationMessage.reset(message);
}

void BSlider::SetLimitLabels(const char* minLabel, const char* maxLabel)
{
	fMinLabel = minLabel != nullptr ? minLabel : "";
	fMaxLabel = maxLabel != nullptr ? maxLabel : "";
	Invalidate();
}

const char* BSlider::MinLimitLabel() const
{
	return fMinLabel.empty() ? nullptr : fMinLabel.c_str();
}

const char* BSlider::MaxLimitLabel() const
{
	return fMaxLabel.empty() ? nullptr : fMaxLabel.c_str();
}

void BSlider::SetHashMarks(hash_mark_location where)
{
	fHashMarks = where;
	Invalidate();
}

void BSlider::SetHashMarkCount(int32 count)
{
	fHashMarkCount = std::clamp(count, 0, 1000);
	Invalidate();
}

void BSlider::SetStyle(thumb_style style)
{
	fStyle = style;
	Invalidate();
}

void BSlider::SetKeyIncrementValue(int32 increment)
{
	fKeyIncrement = std::max(increment, 1);
}

void BSlider::UseFillColor(bool useFill, const rgb_color* color)
{
	fUseFill = useFill;
	if (color != nullptr)
		fFillColor = *color;
	Invalidate();
}

bool BSlider::FillColor(rgb_color* color) const
{
	if (color != nullptr && fUseFill)
		*color = fFillColor;
	return fUseFill;
}

const char* BSlider::UpdateText() const
{
	return nullptr;
}
