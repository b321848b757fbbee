// UptimeView: refreshing the page's text from the application's uptime records.
#include "app/UptimeView.h"

#include "app/KezApp.h"
#include "app/UptimeText.h"
#include "kit/interface/Window.h"

namespace {

constexpr bigtime_t kRefreshRate = 1000000;

}  // namespace

UptimeView::UptimeView(BRect frame)
	:
	BTextView(frame, "Uptime", BRect(0, 0, frame.Width(), frame.Height()), B_FOLLOW_ALL,
		B_WILL_DRAW | B_PULSE_NEEDED | B_FRAME_EVENTS)
{
	MakeEditable(false);
	MakeSelectable(false);
	SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	Refresh();
}

void UptimeView::AllAttached()
{
	BTextView::AllAttached();
	Window()->SetPulseRate(kRefreshRate);
	Refresh();
}

void UptimeView::Pulse()
{
	Refresh();
}

void UptimeView::FrameResized(float newWidth, float newHeight)
{
	BTextView::FrameResized(newWidth, newHeight);
	SetTextRect(Bounds());
}

void UptimeView::Refresh()
{
	// Without Kez's application object (a view shown by another program) the page has no
	// records: it shows the clock and empty entries.
	auto* app = dynamic_cast<KezApp*>(be_app);
	UptimeSnapshot snapshot = app != nullptr ? app->CurrentUptimes() : UptimeSnapshot{};
	if (app == nullptr) {
		snapshot.now = time(nullptr);
		snapshot.sinceBoot = system_time();
	}
	SetText(BuildUptimeText(snapshot).c_str());
}
