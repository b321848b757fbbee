// ChartView: the chart's own settings window. "Preferences..." opens it, or brings it forward
// when it is open already; as it closes the window hands the chart its archive
// (MSG_STORE_ARCHIVE), which the chart keeps in prefsWindowArchive, saves with its settings
// and reopens the window from next time; its notice that it is gone (kMsgWindowGone) clears
// the chart's pointer. The chart never locks the window (its thread may be waiting for this
// chart's window): it only posts to it. Runs in the chart's window thread.
#include <algorithm>
#include <vector>

#include "app/KezMessages.h"
#include "charts/ChartView.h"
#include "kit/app/Message.h"
#include "kit/app/MessageFlatten.h"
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

bool SameFlattened(const BMessage& one, const BMessage& other)
{
	std::vector<char> first, second;
	return kit::FlattenMessage(one, &first) == B_OK && kit::FlattenMessage(other, &second) == B_OK
		&& first == second;
}

}  // namespace

void ChartView::OpenPrefsWindow()
{
	if (prefsWindow != nullptr) {
		BMessage activate(kMsgActivateWindow);
		prefsWindowMessenger.SendMessage(&activate, static_cast<BHandler*>(nullptr), 0);
		return;
	}
	// The window owns itself: it is deleted when its thread ends, and then tells this chart.
	PrefsWindow* window = prefsWindowArchive.IsEmpty()
		? new PrefsWindow(kChartPrefsFrame, "Chart preferences", this, &prefsWindow)
		: new PrefsWindow(&prefsWindowArchive, this, &prefsWindow);
	prefsWindow = window;
	prefsWindowMessenger = BMessenger(window);
	window->AddPrefsTab(new ChartGeneralTab(this));
	window->AddPrefsTab(new ChartColorTab(this));
	window->AddPrefsTab(new ChartSourcesTab(this));
	// A replicant lives in another program, which has no sampler to set.
	if (!isReplicant)
		window->AddPrefsTab(new SysinfoTab(nullptr));
	window->SetSizeLimits(std::max(kMinWidth, window->FittingWidth()), kMaxSide, kMinHeight,
		kMaxSide);
	window->Show();
}

void ChartView::StorePrefsWindowArchive(BMessage* message)
{
	// "Container" names the slot of the window that closed; a pointer means nothing in a
	// message from another process, and an archive of some other window is not ours.
	void* container = nullptr;
	if (message->IsSourceRemote() || message->FindPointer("Container", &container) != B_OK
		|| container != static_cast<void*>(&prefsWindow))
		return;
	BMessage archive;
	if (message->FindMessage("Archive", &archive) != B_OK)
		return;
	// Saving the chart asks the open window for this archive: only a new one is a change,
	// or each save would ask for the next.
	if (SameFlattened(archive, prefsWindowArchive))
		return;
	prefsWindowArchive = archive;
	SettingsChanged();
}

void ChartView::PrefsWindowGone(BMessage* message)
{
	void* container = nullptr;
	void* window = nullptr;
	// Only if it still names that window: a new one may have been opened since.
	if (message->FindPointer("Container", &container) != B_OK
		|| message->FindPointer("Window", &window) != B_OK
		|| container != static_cast<void*>(&prefsWindow)
		|| window != static_cast<void*>(prefsWindow))
		return;
	prefsWindow = nullptr;
	prefsWindowMessenger = BMessenger();
}
