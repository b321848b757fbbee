// ChartView: the chart's own settings window. "Preferences..." opens it, or brings it forward
// when it is open already; as it closes the window hands the chart its archive
// (MSG_STORE_ARCHIVE), which the chart keeps in prefsWindowArchive, saves with its settings
// and reopens the window from next time. Runs in the chart's window thread.
#include "charts/ChartView.h"

#include "kit/interface/Window.h"

void ChartView::OpenPrefsWindow()
{
	if (prefsWindow != nullptr) {
		prefsWindow->Activate();
		return;
	}
	// FIXME: the settings window itself (made from prefsWindowArchive when there is one,
	// else at (50, 50, 490, 330) titled "Chart preferences", with the chart's pages) is
	// built here once it exists.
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
	prefsWindowArchive = archive;
}
