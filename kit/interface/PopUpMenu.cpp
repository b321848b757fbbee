// BPopUpMenu: Go, synchronous in the caller's thread or asynchronous in a thread of the menu
// ("pop-up menu"), which invokes the chosen item itself.
#include "kit/interface/PopUpMenu.h"

#include "kit/interface/MenuItem.h"
#include "kit/interface/MenuTracker.h"
#include "kit/kernel/OS.h"
#include "kit/kernel/ThreadSetup.h"

BPopUpMenu::BPopUpMenu(const char* name, bool radioMode, bool labelFromMarked,
	menu_layout layout)
	: BMenu(name, layout)
{
	SetRadioMode(radioMode);
	SetLabelFromMarked(labelFromMarked);
}

BPopUpMenu::~BPopUpMenu()
{
	FinishAsync();
}

void BPopUpMenu::FinishAsync()
{
	if (fAsyncTracker != nullptr)
		fAsyncTracker->Cancel();
	// The thread only ever waits for the menu windows, never for the caller's window, so
	// joining here is safe with that window locked.
	if (fAsyncThread.joinable())
		fAsyncThread.join();
	fAsyncTracker.reset();
}

BMenuItem* BPopUpMenu::Go(BPoint where, bool deliversMessage, bool keepOpen, bool async)
{
	if (Superitem() != nullptr || CountItems() == 0)
		return nullptr;
	FinishAsync();
	if (Window() != nullptr)
		return nullptr;   // shown by someone else's session
	if (!async) {
		kit::MenuTracker tracker(keepOpen);
		BMenuItem* item = tracker.TrackPopUp(this, where);
		if (item != nullptr && deliversMessage)
			item->Invoke();
		return item;
	}
	fAsyncTracker = std::make_unique<kit::MenuTracker>(keepOpen);
	kit::MenuTracker* tracker = fAsyncTracker.get();
	fAsyncThread = std::thread([this, tracker, where, deliversMessage] {
		kit::SetUpCurrentThread("pop-up menu", B_DISPLAY_PRIORITY);
		BMenuItem* item = tracker->TrackPopUp(this, where);
		if (item != nullptr && deliversMessage)
			item->Invoke();
	});
	return nullptr;
}
