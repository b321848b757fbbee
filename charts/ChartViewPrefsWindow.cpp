// ChartView: the chart's settings window: "Preferences..." opens it (or brings it to the
// front), its closing archive is kept so that it reopens where it was, and its "gone" notice
// clears the chart's pointer. Chart's window thread.
#include "app/KezMessages.h"
#include "charts/ChartView.h"
#include "kit/app/Message.h"
#include "settings_ui/ChartColorTab.h"
#include "settings_ui/ChartGeneralTab.h"
#include "settings_ui/ChartSourcesTab.h"
#include "settings_ui/PrefsWindow.h"
#include "settings_ui/SysinfoTab.h"

namespace {

const BRect kChartPrefsFrame(50, 50, 490, 330);
constexpr float kMinWidth = 440;
constexpr float kMinHeight = 280;
constexpr float kMaxSide = 100000;

}  // namespace

void ChartView::OpenPrefsWindow()
{
	if (prefsWindow != nullptr) {
		// Never locked from here (see the header): asked to come to the front.
		BMessage activate(kMsgActivateWindow);
		prefsWindowMessenger.SendMessage(&activate, static_cast<BHandler*>(nullptr), 0);
		return;
	}
	// The window owns itself: it is deleted when its thread ends, and tells this chart.
	PrefsWindow* window = prefsWindowArchive.IsEmpty()
		? new PrefsWindow(kChartPrefsFrame, "Chart preferences", this, &prefsWindow)
		: new PrefsWindow(&prefsWindowArchive, this, &prefsWindow);
	prefsWindow = window;
	prefsWindowMessenger = BMessenger(window);
	window->AddPrefsTab(new ChartGeneralTab(this));
	window->AddPrefsTab(new ChartColorTab(this));
	window->AddPrefsTab(new ChartSourcesTab(this));
	// A replicant's host is another program: it has no sampler to set.
	if (!isReplicant)
		window->AddPrefsTab(new SysinfoTab(nullptr));
	window->SetSizeLimits(kMinWidth, kMaxSide, kMinHeight, kMaxSide);
	window->Show();
}

bool ChartView::HandlePrefsWindowMessage(BMessage* message)
{
	void* container = nullptr;
	void* window = nullptr;
	switch (message->what) {
		case MSG_OPEN_CHART_PREFS:
			OpenPrefsWindow();
			return true;
		case MSG_STORE_ARCHIVE:
		{
			BMessage archive;
			if (message->FindPointer("Container", &container) == B_OK
				&& container == &prefsWindow && message->FindMessage("Archive", &archive) == B_OK)
				prefsWindowArchive = archive;
			return true;
		}
		case kMsgWindowGone:
			// Only if it still names that window: a new one may have been opened since.
			if (message->FindPointer("Container", &container) == B_OK
				&& message->FindPointer("Window", &window) == B_OK && container == &prefsWindow
				&& window == static_cast<void*>(prefsWindow)) {
				prefsWindow = nullptr;
				prefsWindowMessenger = BMessenger();
			}
			return true;
	}
	return false;
}
