// ChartView: the gauge, the newest value of each source as a bar segment, stacked
// bottom-up or left to right. Runs in the chart's window thread.
#include <cmath>
#include <cstring>

#include "charts/ChartView.h"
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

void ChartView::RefreshGauge(const Sysinfo* sysinfo, const SysinfoNode* node)
{
	SetDrawingMode(B_OP_COPY);
	SetLowColor(lowColor);
	int32 count = CountSources();
	if (count == 0 || HasNoHeight())
		return;

	BRect drawable = DrawableRect();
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
	DrawGauge(drawable);

	valueSkipCounter++;
	if (valueProvider != nullptr) {
		if (valueSkipCounter > valueSkipValue) {
			char text[256];
			valueProvider->GetValueString(text, sizeof(text), sysinfo, node);
			strncpy(valueText, text, sizeof(valueText) - 1);
			valueText[sizeof(valueText) - 1] = '\0';
			valueSkipCounter = 0;
		} else if ((valueProvider->Flags() & VPF_EXP_AVERAGE) != 0) {
			valueProvider->Value(sysinfo, node);   // advances the smoothing
		}
		DrawValue(false);   // the gauge was just painted under it
	}
	DrawTitle(false);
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
