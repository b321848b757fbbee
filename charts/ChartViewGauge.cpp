// ChartView: the gauge, the newest value of each source as a bar segment, stacked
// bottom-up or left to right. Runs in the chart's window thread.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "charts/ChartView.h"
#include "kit/interface/Region.h"
#include "sources/ValueProvider.h"

BRect ChartView::DrawableRect() const
{
	BRect rect = Bounds();
	if (showBorder)
		rect.InsetBy(1, 1);
	return rect;
}

bool ChartView::HasNoHeight() const
{
	return !(Bounds().Height() > 0);
}

namespace {

// Where a text's glyphs may reach beyond its rectangle (bearings, overhangs): the slack the
// kit's views count for a string they draw.
BRect InkBounds(BRect text, const BFont& font)
{
	if (!text.IsValid())
		return text;   // no text on screen
	return text.InsetByCopy(-(std::ceil(font.Size()) + 1), -2);
}

}  // namespace

void ChartView::FillGaugeLook(GaugeLook& look, int32 count, BRect drawable) const
{
	look.count = count;
	look.vertical = vertical;
	look.showValue = showValue;
	look.showTitle = showTitle;
	look.drawable = drawable;
	look.low = lowColor;
	// Those past `count` are cleared, so comparing them all compares the used ones.
	for (int32 i = 0; i < kMaxSources; i++)
		look.colors[i] = i < count ? chartColors[i] : rgb_color{};
	look.value = valueColor;
	look.valueAA = valueAAColor;
	look.title = titleColor;
	look.titleAA = titleAAColor;
	look.valueFont = valueFont;
	look.titleFont = titleFont;
	look.valuePos = valuePos;
	look.titlePos = titlePos;
	look.titleText = title;
	look.provider = valueProvider.get();
}

// Repaints the columns (rows) on both sides of each edge that moved and, for a new value
// text, the old text's place, then draws again each text those touched, value before title
// as a whole repaint does. False when an edge is not finite: the caller repaints it all.
bool ChartView::RefreshGaugeAround(const float* oldEdges, int32 count, BRect drawable,
	bool textChanged)
{
	BRegion changed;
	for (int32 i = 0; i < count; i++) {
		if (oldEdges[i] == gaugeEdges[i])
			continue;
		if (!std::isfinite(oldEdges[i]) || !std::isfinite(gaugeEdges[i]))
			return false;
		float from = std::floor(std::min(oldEdges[i], gaugeEdges[i])) - 2;
		float to = std::ceil(std::max(oldEdges[i], gaugeEdges[i])) + 2;
		BRect span = vertical ? BRect(drawable.left, from, drawable.right, to)
			: BRect(from, drawable.top, to, drawable.bottom);
		changed.Include(span & drawable);
	}
	const bool valueShown = valueProvider != nullptr && showValue && valueRect.IsValid();
	if (textChanged && valueShown)
		changed.Include(InkBounds(valueRect, valueFont) & drawable);
	if (changed.IsEmpty())
		return true;
	for (int32 i = 0; i < changed.CountRects(); i++)
		DrawGauge(changed.RectAt(i));
	bool valueDrawn = false;
	if (valueProvider != nullptr
		&& (textChanged || changed.Intersects(InkBounds(valueRect, valueFont)))) {
		DrawValue(false);
		valueDrawn = true;
	}
	if (changed.Intersects(InkBounds(titleRect, titleFont))
		|| (valueDrawn && InkBounds(valueRect, valueFont).Intersects(
			InkBounds(titleRect, titleFont))))
		DrawTitle(false);
	return true;
}

void ChartView::RefreshGauge(const Sysinfo* sysinfo, const SysinfoNode* node)
{
	SetDrawingMode(B_OP_COPY);
	SetLowColor(lowColor);
	int32 count = CountSources();
	if (count == 0 || HasNoHeight())
		return;

	BRect drawable = DrawableRect();
	float oldEdges[kMaxSources];
	std::copy(std::begin(gaugeEdges), std::end(gaugeEdges), std::begin(oldEdges));
	float size = vertical ? (drawable.bottom - drawable.top) / float(count)
		: (drawable.right - drawable.left) / float(count);
	float scale = size - 1;
	// Each edge carries the unrounded position on, so the segments tile without drift.
	float pos = vertical ? (drawable.bottom - drawable.top) - 1 : 0;
	for (int32 i = 0; i < count; i++) {
		double value = providers[size_t(i)]->Value(sysinfo, node);
		if (!std::isfinite(value))
			value = 0;
		float edge = vertical ? float(pos - value * scale) : float(pos + value * scale);
		gaugeEdges[i] = edge;
		pos = vertical ? edge - 1 : edge + 1;
	}

	bool textChanged = false;
	valueSkipCounter++;
	if (valueProvider != nullptr) {
		if (valueSkipCounter > valueSkipValue) {
			char text[256];
			valueProvider->GetValueString(text, sizeof(text), sysinfo, node);
			textChanged = strncmp(text, valueText, sizeof(valueText) - 1) != 0;
			strncpy(valueText, text, sizeof(valueText) - 1);
			valueText[sizeof(valueText) - 1] = '\0';
			valueSkipCounter = 0;
		} else if ((valueProvider->Flags() & VPF_EXP_AVERAGE) != 0) {
			valueProvider->Value(sysinfo, node);   // advances the smoothing
		}
	}

	FillGaugeLook(nextGaugeLook, count, drawable);
	const bool same = nextGaugeLook == gaugeLook;
	if (!same || !RefreshGaugeAround(oldEdges, count, drawable, textChanged)) {
		DrawGauge(drawable);
		if (valueProvider != nullptr)
			DrawValue(false);   // the gauge was just painted under it
		DrawTitle(false);
	}
	if (!same)
		std::swap(gaugeLook, nextGaugeLook);
	// Sent on its way without waiting for the screen: the looper is locked.
	Flush();
}

void ChartView::DrawGauge(BRect update)
{
	SetDrawingMode(B_OP_COPY);
	SetLowColor(lowColor);
	if (HasNoHeight())
		return;
	int32 count = CountSources();
	if (count == 0) {
		FillRect(update, B_SOLID_LOW);
		return;
	}

	BRect drawable = DrawableRect();
	BRect segment = drawable;
	for (int32 i = 0; i < count; i++) {
		SetHighColor(chartColors[i]);
		if (vertical) {
			if (i > 0)
				segment.bottom = segment.top - 1;
			segment.top = gaugeEdges[i];
		} else {
			if (i > 0)
				segment.left = segment.right + 1;
			segment.right = gaugeEdges[i];
		}
		if (segment.Intersects(update))
			FillRect(segment & update);
	}
	// The rest shows the background. It stops at the drawable area so that a refresh keeps
	// the border's top row.
	if (vertical) {
		segment.bottom = segment.top - 1;
		segment.top = drawable.top;
	} else {
		segment.left = segment.right + 1;
		segment.right = drawable.right;
	}
	if (segment.Intersects(update))
		FillRect(segment & update, B_SOLID_LOW);
}
