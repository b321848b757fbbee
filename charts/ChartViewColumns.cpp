// ChartView: the refresh of every sample (rate limit and sample skipping) and the strip
// chart's step, one pixel column per accepted sample, drawn into the image and, unless the
// image moved, straight onto the screen. Runs in the chart's window thread.
#include <bit>
#include <cmath>
#include <cstring>

#include "charts/ChartView.h"
#include "kit/interface/Bitmap.h"
#include "kit/interface/Screen.h"
#include "kit/kernel/OS.h"
#include "sources/ValueProvider.h"

namespace {

// Samples closer together than this are dropped: a burst of queued samples must not cost a
// burst of drawing.
constexpr bigtime_t kMinRefreshInterval = 20000;

// currentX after the first column of a fresh image was drawn at 0: not 0 (so the next step
// advances) but below 1 (so that step lands on column 1). Peers that synchronise scrolling
// (another chart setting currentX) know this exact value.
constexpr float kFirstColumnDrawn = 0.0000001f;
static_assert(std::bit_cast<uint32>(kFirstColumnDrawn) == 0x33D6BF95);

// Whether a column drawn at `x` up to row `top` runs through a text's rectangle.
bool Crosses(float x, float top, BRect text)
{
	return x >= text.left && x <= text.right && top <= text.bottom;
}

}  // namespace

void ChartView::Refresh(const Sysinfo* sysinfo, const SysinfoNode* node)
{
	Refresh(sysinfo, node, system_time());
}

void ChartView::Refresh(const Sysinfo* sysinfo, const SysinfoNode* node, bigtime_t now)
{
	// Following the desktop colour is checked on every sample, drawn or not.
	if (lockBgColor) {
		rgb_color desktop = BScreen(Window()).DesktopColor();
		if (desktop != lowColor)
			MySetLowColor(desktop);
	}
	if (Window() == nullptr || paused)
		return;
	if (now - lastRefreshTime <= kMinRefreshInterval)
		return;   // dropped, and not counted toward the skipping
	lastRefreshTime = now;
	if (++skipCounter <= skipValue)
		return;
	skipCounter = 0;
	if (!LockLooper())
		return;
	// No wait for the screen's retrace: the looper is locked here, and nothing may block.
	if (mode == MODE_CHART)
		RefreshChart(sysinfo, node);
	else if (mode == MODE_GAUGE)
		RefreshGauge(sysinfo, node);
	UnlockLooper();
}

void ChartView::RefreshChart(const Sysinfo* sysinfo, const SysinfoNode* node)
{
	SetDrawingMode(B_OP_COPY);
	SetLowColor(lowColor);
	const BRect drawable = DrawableRect();
	const int32 sources = CountSources();
	// No sources, no image (too large to make), or no rows to rise in: nothing at all.
	if (sources == 0 || bitmap == nullptr || bitmapView == nullptr || HasNoHeight()
		|| !(drawable.bottom - drawable.top > 0) || !(drawable.right >= drawable.left))
		return;
	bitmapView->SetLowColor(lowColor);
	bitmap->Lock();
	bool scrolled = false;

	if (currentX != 0)
		currentX = float(std::floor(double(currentX) + 1));

	const float border = showBorder ? 1 : 0;
	const float lastColumn = drawable.right - drawable.left + border;
	if (currentX > lastColumn) {
		scrolled = true;
		// Both 99 % and a whole page scroll: a jump by 1 % of a page is one column or less.
		if (pageSize >= 0.99f) {
			bitmapView->CopyBits(BRect(drawable.left + 1, drawable.top, drawable.right, drawable.bottom),
				BRect(drawable.left, drawable.top, drawable.right - 1, drawable.bottom));
			bitmapView->StrokeLine(BPoint(drawable.right, drawable.bottom),
				BPoint(drawable.right, drawable.top), B_SOLID_LOW);
			currentX -= 1;
		} else {
			// The newest part of the page moves to the left edge; the rest is cleared.
			float kept = float(std::floor(double(drawable.right - drawable.left) * pageSize));
			currentX = kept + border;
			float from = drawable.right - drawable.left - kept + 1 + border;
			float to = kept - 1 + border;
			if (to >= drawable.left) {
				bitmapView->CopyBits(BRect(from, drawable.top, drawable.right, drawable.bottom),
					BRect(drawable.left, drawable.top, to, drawable.bottom));
			}
			bitmapView->FillRect(BRect(currentX, drawable.top, drawable.right, drawable.bottom),
				B_SOLID_LOW);
		}
		// The previous points moved with the image.
		for (int32 i = 0; i < sources; i++)
			lastPoints[i].x = currentX - 1;
		bitmapView->Sync();
	}

	float y = drawable.bottom - drawable.top + border;
	// Each source rises by at most its share of the height, less one pixel.
	const float scale = float((drawable.bottom - drawable.top) / sources - 1);
	float top = y;
	for (int32 i = 0; i < sources; i++) {
		double value = providers[size_t(i)]->Value(sysinfo, node);
		top = y - float(std::ceil(value * scale));
		bitmapView->SetHighColor(chartColors[i]);
		SetHighColor(chartColors[i]);
		BPoint from, to;
		bool draws = true;
		switch (chartType) {
		case TYPE_SOLID:
			from.Set(currentX, y);
			to.Set(currentX, top);
			break;
		case TYPE_LINE:
			from = currentX == 0 ? BPoint(0, top) : lastPoints[i];
			to.Set(currentX, top);
			break;
		case TYPE_POINT:
			from = to = BPoint(currentX, top);
			break;
		default:
			draws = false;
			break;
		}
		if (draws) {
			bitmapView->StrokeLine(from, to);
			if (!scrolled)
				StrokeLine(from, to);
		}
		lastPoints[i].Set(currentX, top);
		y = top - 1;
	}

	if (currentX == 0)
		currentX = kFirstColumnDrawn;
	bitmapView->Sync();

	bool textChanged = false;
	valueSkipCounter++;
	if (valueProvider != nullptr) {
		if (valueSkipCounter > valueSkipValue) {
			valueSkipCounter = 0;
			char text[256] = {};
			valueProvider->GetValueString(text, sizeof(text), sysinfo, node);
			if (strncmp(text, valueText, sizeof(valueText) - 1) != 0) {
				strncpy(valueText, text, sizeof(valueText) - 1);
				valueText[sizeof(valueText) - 1] = '\0';
				textChanged = true;
			}
		} else if (valueProvider->Flags() & VPF_EXP_AVERAGE) {
			// Keeps the smoothing in step with the samples between two texts.
			(void)valueProvider->Value(sysinfo, node);
		}
	}

	if (scrolled) {
		DrawBitmap(bitmap.get(), drawable, drawable);
		// The copy covered the texts: draw them anew, with nothing to erase.
		valueRect = kNoText;
		titleRect = kNoText;
		DrawValue(false);
		DrawTitle(false);
		if (showBorder)
			DrawBorder();
	} else {
		// Only the new column reached the screen: a text it ran through is drawn again.
		if (textChanged || Crosses(currentX, top, valueRect))
			DrawValue(true);
		if (Crosses(currentX, top, titleRect))
			DrawTitle(true);
	}
	// Sent on its way without waiting for the screen: the looper is locked.
	Flush();
	bitmap->Unlock();
}
