// ChartView: the strip chart (one column per accepted sample, drawn into the offscreen image
// and onto the screen), switching between strip chart and gauge, resizing and repainting.
// Runs in the chart's window thread; SetMode and SetShowBorder also come from the settings
// windows.
#include "charts/ChartView.h"
#include "charts/ChartViewLock.h"
#include "kit/interface/Bitmap.h"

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
	// FIXME: hiding extends the first source's filled area over the former border row.
	Draw();
}

void ChartView::ResizeTo(float width, float height)
{
	SetterLock lock(this);
	if (!lock)
		return;
	// FIXME: the history is stretched to the new size with the strip chart; until then the
	// image is made anew.
	BView::ResizeTo(width, height);
	if (mode == MODE_CHART)
		MakeImage(lowColor);
}

// FIXME: the rate limit, sample skipping and the step come with the strip chart.
void ChartView::Refresh(const Sysinfo* sysinfo, const SysinfoNode* node)
{
	(void)sysinfo;
	(void)node;
}

// FIXME: one column per sample comes with the strip chart.
void ChartView::RefreshChart(const Sysinfo* sysinfo, const SysinfoNode* node)
{
	(void)sysinfo;
	(void)node;
}

// FIXME: the image, texts and border are repainted with the strip chart.
void ChartView::Draw(BRect updateRect)
{
	(void)updateRect;
}

void ChartView::Draw()
{
	if (!LockLooper())
		return;
	Draw(Bounds());
	UnlockLooper();
}
