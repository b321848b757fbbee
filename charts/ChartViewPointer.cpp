// ChartView: the pointer. The primary button drags the value or the title (in the
// "MouseTracker" thread), or, near a replicant's bottom-right corner, resizes it (in the
// "Chart Resizer" thread); the secondary and tertiary buttons open the pop-up menu. MouseDown
// runs in the chart's window thread; the drags' and the resizer's steps run in their threads
// with the window locked, reaching the chart only through a messenger (MouseDownThread.h).
#include <cmath>
#include <memory>

#include "app/KezMessages.h"
#include "charts/ChartView.h"
#include "kit/interface/PopUpMenu.h"
#include "kit/interface/Window.h"
#include "sampler/FireAndForgetThread.h"
#include "sampler/MouseDownThread.h"
#include "sampler/OneParamFunctionObject.h"

namespace {

constexpr bigtime_t kTrackPeriod = 50000;
constexpr bigtime_t kResizePeriod = 10000;
constexpr const char* kResizerName = "Chart Resizer";
constexpr int32 kResizerPriority = 5;
// How near the bottom-right corner a press starts resizing, exclusive.
constexpr double kResizeCornerDistance = 6.0;

bool CV_TrackValue(BView* view, BPoint& point, uint32)
{
	static_cast<ChartView*>(view)->TrackValue(point);
	return true;
}

bool CV_TrackTitle(BView* view, BPoint& point, uint32)
{
	static_cast<ChartView*>(view)->TrackTitle(point);
	return true;
}

void CV_DoneTracking(BView* view, BPoint&)
{
	auto* chart = static_cast<ChartView*>(view);
	chart->DrawTitle(true);
	chart->DrawValue(true);
	chart->DrawBorder();   // only when shown
	chart->Flush();
}

bool CV_ResizeStep(BView* view, BPoint& point, uint32)
{
	static_cast<ChartView*>(view)->ResizeToPointer(point);
	return true;
}

// The resizer's body: the same polling as a drag's, until the buttons are released.
void CV_Resizer(BMessenger chart)
{
	MouseDownThread::Follow(chart, CV_ResizeStep, nullptr, kResizePeriod);
}

}  // namespace

bool ChartView::OnValue(BPoint where) const
{
	return showValue && valueRect.Contains(where);
}

bool ChartView::OnTitle(BPoint where) const
{
	return showTitle && titleRect.Contains(where);
}

bool ChartView::NearResizeCorner(BPoint where) const
{
	BRect bounds = Bounds();
	double dx = double(bounds.right) - where.x;
	double dy = double(bounds.bottom) - where.y;
	return std::sqrt(dx * dx + dy * dy) < kResizeCornerDistance;
}

void ChartView::MouseDown(BPoint where)
{
	int32 buttons = 0;
	if (Window() != nullptr && Window()->CurrentMessage() != nullptr)
		Window()->CurrentMessage()->FindInt32("buttons", &buttons);

	if (buttons & B_PRIMARY_MOUSE_BUTTON) {
		// The value lies over the title where both overlap: it is the one taken.
		if (OnValue(where)) {
			MouseDownThread::TrackMouse(this, CV_TrackValue, CV_DoneTracking, kTrackPeriod);
		} else if (OnTitle(where)) {
			MouseDownThread::TrackMouse(this, CV_TrackTitle, CV_DoneTracking, kTrackPeriod);
		} else if (isReplicant && NearResizeCorner(where)) {
			FireAndForgetThread::Launch(std::make_unique<OneParamFunctionObject<BMessenger>>(
				CV_Resizer, BMessenger(this, Looper())), kResizerName, kResizerPriority);
		}
		return;
	}
	if (popUpMenu == nullptr)
		return;
	// Only a chart with other charts beside it can hand them its positions.
	if (owner != nullptr) {
		ShowPositionItem(MSG_DISTRIBUTE_VALUE_POS, "Distribute position", OnValue(where));
		ShowPositionItem(MSG_DISTRIBUTE_TITLE_POS, "Distribute pos.", OnTitle(where));
	}
	BPoint screen = ConvertToScreen(where);
	if (buttons & B_SECONDARY_MOUSE_BUTTON)
		popUpMenu->Go(screen, true, false, true);
	else if (buttons & B_TERTIARY_MOUSE_BUTTON)
		popUpMenu->Go(screen, true, true, true);
}

void ChartView::TrackValue(BPoint& point)
{
	ModerateStringCoord(point, valueFont.StringWidth(valueText), &valueFontHeight);
	if (point == valuePos)
		return;
	valuePos = point;
	// Erasing the old place brings back the title where the value covered it; drawn last,
	// the value lies on top.
	DrawValue(true);
	Flush();
	SettingsChanged();
}

void ChartView::TrackTitle(BPoint& point)
{
	ModerateStringCoord(point, titleFont.StringWidth(title.c_str()), &titleFontHeight);
	if (point == titlePos)
		return;
	titlePos = point;
	DrawTitle(true);
	Flush();
	SettingsChanged();
}

void ChartView::ResizeToPointer(BPoint& point)
{
	point.x = std::max(point.x, kMinResizedSide);
	point.y = std::max(point.y, kMinResizedSide);
	BRect bounds = Bounds();
	if (point.x != bounds.Width() || point.y != bounds.Height())
		ResizeTo(point.x, point.y);
}
