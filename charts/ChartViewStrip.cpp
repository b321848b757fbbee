// ChartView: switching between strip chart and gauge, resizing (which stretches the drawn
// history), the border of the strip chart, and repainting from the image. Runs in the
// chart's window thread; SetMode, SetShowBorder and ResizeTo also come from the settings
// windows and the holder. The step that draws the columns is in ChartViewColumns.cpp.
#include <algorithm>
#include <cmath>
#include <memory>

#include "charts/ChartView.h"
#include "charts/ChartViewLock.h"
#include "kit/interface/Bitmap.h"

namespace {

// A size from the holder, a resizer or an archive, within what an image may have a side.
float ImageSide(float size)
{
	if (!(size >= 0))
		return 0;   // also NaN
	return std::min(size, float(ChartView::kMaxImageSide - 1));
}

}  // namespace

void ChartView::SetMode(int16 newMode)
{
	SetterLock lock(this);
	if (!lock || newMode == mode)
		return;
	if (newMode == MODE_GAUGE) {
		bitmap.reset();
		bitmapView = nullptr;
		for (float& edge : gaugeEdges)
			edge = 0;
		SetLowColor(lowColor);
		FillRect(Bounds(), B_SOLID_LOW);
	} else if (newMode == MODE_CHART) {
		MakeImage(lowColor);
		currentX = 0;
		BRect bounds = Bounds();
		for (BPoint& point : lastPoints)
			point.Set(bounds.left, bounds.bottom);
	}
	// Other values (damaged settings) prepare nothing and draw nothing.
	mode = newMode;
	Draw(Bounds());
}

void ChartView::SetShowBorder(bool show)
{
	SetterLock lock(this);
	if (!lock || show == showBorder)
		return;
	showBorder = show;
	if (!show && mode == MODE_CHART && chartType == TYPE_SOLID && bitmap != nullptr
		&& bitmapView != nullptr) {
		// The first source's filled area reaches down into the former border row.
		bitmap->Lock();
		BRect bounds = bitmapView->Bounds();
		bitmapView->SetHighColor(chartColors[0]);
		bitmapView->StrokeLine(BPoint(bounds.left, bounds.bottom), BPoint(currentX, bounds.bottom));
		bitmapView->Sync();
		bitmap->Unlock();
	}
	Draw();
}

void ChartView::ResizeTo(float width, float height)
{
	SetterLock lock(this);
	if (!lock)
		return;
	width = ImageSide(width);
	height = ImageSide(height);
	const BRect old = Bounds();
	if (width == old.Width() && height == old.Height())
		return;
	BView::ResizeTo(width, height);
	if (mode == MODE_CHART) {
		// A chart that had no width has no history to continue from.
		currentX = old.Width() > 0 ? float(std::floor(width * double(currentX) / old.Width())) : 0;
		// The history is stretched or squeezed into the new size; the last points keep
		// their coordinates. A size too large for an image leaves the chart without one.
		std::unique_ptr<BBitmap> previous = std::move(bitmap);
		MakeImage(lowColor);
		if (previous != nullptr && bitmap != nullptr) {
			bitmap->Lock();
			previous->Lock();
			bitmapView->DrawBitmap(previous.get(), previous->Bounds(), bitmapView->Bounds());
			bitmapView->Sync();
			previous->Unlock();
			bitmap->Unlock();
		}
	}
	ModerateStringCoord(valuePos, valueFont.StringWidth(valueText), &valueFontHeight);
	ModerateStringCoord(titlePos, titleFont.StringWidth(title.c_str()), &titleFontHeight);
	Draw();
}

void ChartView::Draw(BRect update)
{
	if (HasNoHeight() || !LockLooper())
		return;
	if (mode == MODE_CHART) {
		// Without an image (a size no image may have) the chart draws nothing at all.
		if (bitmap == nullptr) {
			UnlockLooper();
			return;
		}
		bitmap->Lock();
		DrawBitmap(bitmap.get(), update, update);
		bitmap->Unlock();
	} else if (mode == MODE_GAUGE) {
		DrawGauge(update);
	}
	if (showValue && update.Intersects(valueRect)) {
		valueRect = kNoText;
		DrawValue(false);
	}
	if (showTitle && update.Intersects(titleRect)) {
		titleRect = kNoText;
		DrawTitle(false);
	}
	if (showBorder)
		DrawBorder();
	// No Sync: it would wait for the screen with the looper locked. The window presents when
	// its last lock goes, and an update only once every view has drawn.
	UnlockLooper();
}

void ChartView::Draw()
{
	if (!LockLooper())
		return;
	Draw(Bounds());
	UnlockLooper();
}
