// ChartView: the chart and background colours. A colour change rewrites the matching pixels
// of the strip-chart image in place, since the drawn history is kept nowhere else.
#include "charts/ChartView.h"
#include "charts/ChartViewLock.h"
#include "kit/interface/Bitmap.h"
#include "kit/interface/Dragger.h"
#include "kit/interface/Painter.h"
#include "kit/interface/Screen.h"

void ChartView::SetChartColor(rgb_color color, int32 slot)
{
	SetterLock lock(this);
	if (!lock || slot < 0 || slot >= kMaxSources || chartColors[slot] == color)
		return;
	RecolourImage(chartColors[slot], color);
	chartColors[slot] = color;
	UpdateAAColors();
	DrawValue(true);
	DrawTitle(true);
	Draw();
}

void ChartView::SetBackgroundColor(rgb_color color)
{
	SetterLock lock(this);
	if (!lock)
		return;
	bool shown = !transparent && !lockBgColor;
	if (shown)
		RecolourImage(lowColor, color);
	backgroundColor = color;
	if (shown)
		lowColor = color;
	UpdateAAColors();
	DrawValue(true);
	DrawTitle(true);
	Draw();
	if (dragger != nullptr) {
		dragger->SetViewColor(lowColor);
		dragger->Invalidate();
	}
}

void ChartView::SetTransparent(bool on)
{
	SetterLock lock(this);
	if (!lock || transparent == on)
		return;
	transparent = on;
	if (on)
		lowColor = B_TRANSPARENT_COLOR;
	else
		lowColor = lockBgColor ? BScreen(Window()).DesktopColor() : backgroundColor;
	if (!lockBgColor) {
		if (on)
			RecolourImage(backgroundColor, B_TRANSPARENT_COLOR);
		else
			RecolourImage(B_TRANSPARENT_COLOR, backgroundColor);
	}
	// Shown at the next repaint.
}

void ChartView::SetLockBgColor(bool on)
{
	SetterLock lock(this);
	if (!lock || lockBgColor == on || transparent)
		return;
	lockBgColor = on;
	MySetLowColor(on ? BScreen(Window()).DesktopColor() : backgroundColor);
}

void ChartView::MySetLowColor(rgb_color color)
{
	SetterLock lock(this);
	if (!lock)
		return;
	if (!transparent && mode == MODE_CHART)
		RecolourImage(lowColor, color);
	lowColor = color;
	UpdateAAColors();
	DrawValue(true);
	DrawTitle(true);
	if (dragger != nullptr) {
		dragger->SetViewColor(lowColor);
		dragger->Invalidate();
	}
	Draw(Bounds());
}

void ChartView::RecolourImage(rgb_color from, rgb_color to)
{
	if (bitmap == nullptr || bitmap->Bits() == nullptr || !bitmap->Lock())
		return;
	// Exact words only: antialiased text edges and other colours keep theirs.
	const uint32 old = kit::PixelOf(from);
	const uint32 now = kit::PixelOf(to);
	if (old == now) {
		bitmap->Unlock();
		return;
	}
	// One pass over every word, row padding included: padding is never shown.
	auto* pixel = static_cast<uint32*>(bitmap->Bits());
	const int32 count = bitmap->BitsLength() / 4;
	// Written back unconditionally so that the loop vectorises.
	for (int32 i = 0; i < count; i++)
		pixel[i] = pixel[i] == old ? now : pixel[i];
	bitmap->Unlock();
}

void ChartView::UpdateAAColors()
{
	valueAAColor = CalcAA(valueColor, valueAATarget, valueAAValue);
	titleAAColor = CalcAA(titleColor, titleAATarget, titleAAValue);
}
