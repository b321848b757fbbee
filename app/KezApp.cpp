// KezApp's life: construction, the hooks of the application loop, and the closing work.
// Windows and the sampler are created here as their classes arrive; until then the hooks do
// the parts that need neither.
#include "app/KezApp.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <iterator>

#include "app/AboutWindow.h"
#include "app/ShelfRecord.h"
#include "app/Globals.h"
#include "app/KezMessages.h"
#include "kit/app/Messenger.h"
#include "kit/interface/Screen.h"
#include "kit/interface/Window.h"
#include "kit/kernel/OS.h"
#include "kit/storage/AppPath.h"
#include "kit/storage/Path.h"
#include "prefs/Preferences.h"
#include "sampler/Sysinfo.h"
#include "settings_ui/PrefsWindow.h"
#include "settings_ui/SysinfoTab.h"
#include "windows/MainWindow.h"

namespace {

constexpr bigtime_t kUptimePulse = 600000000;   // uptime records are saved every 10 minutes
constexpr uint32 kReplyDone = 0;
constexpr uint32 kReplyFailed = 0xFFFFFFFF;
// Where the main window opens when the settings hold none.
const BRect kMainWindowFrame(50, 50, 400, 200);
// The global settings window's place and size limits when the settings hold none.
const BRect kGlobalPrefsFrame(50, 50, 450, 290);
constexpr float kGlobalPrefsMinWidth = 400;
constexpr float kGlobalPrefsMinHeight = 240;
constexpr float kGlobalPrefsMaxSide = 100000;
constexpr float kAboutWidth = 400;
constexpr float kAboutHeight = 220;
constexpr bigtime_t kActivateLockTimeout = 1000000;

}  // namespace

KezApp::KezApp()
	:
	BApplication(signature, B_SINGLE_LAUNCH)
{
	startTime = system_time();
	SetPulseRate(kUptimePulse);

	// Relative names (the "defaults" file) are looked up beside the executable.
	BPath folder;
	if (get_executable_directory(&folder) == B_OK && chdir(folder.Path()) != 0) {
		// Failures are ignored: the program works from any folder.
	}
}

KezApp::~KezApp()
{
	if (prefs_user == nullptr)
		return;
	if (!prefsWindowArchive.IsEmpty())
		prefs_user->SetMessage("GlobalPrefsWindow", &prefsWindowArchive);
	if (!mainWindowArchive.IsEmpty())
		prefs_user->SetMessage("MainWindow", &mainWindowArchive);
}

thread_id KezApp::Run()
{
	return BApplication::Run();
}

void KezApp::ReadyToRun()
{
	// Ten samples of history until the sampler's own settings say otherwise.
	sysinfo = new Sysinfo(10);
	AnswerEarlySubscriptions();
	LoadUptimeTable();
	OpenMainWindow();
	SaveUptimes();
	RecordShelfBesideKez();
}

void KezApp::OpenMainWindow()
{
	BMessage archive;
	if (prefs_user != nullptr && prefs_user->FindMessage("MainWindow", &archive) == B_OK) {
		mainWindowArchive = archive;
		mainWindow = new MainWindow(&mainWindowArchive, &mainWindow);   // owned by its thread
	} else {
		mainWindow = new MainWindow(kMainWindowFrame, &mainWindow);
	}
	mainWindowMessenger = BMessenger(mainWindow);
	if (!showMainWindow)
		mainWindow->Minimize(true);
	mainWindow->Show();
}

void KezApp::Pulse()
{
	SaveUptimes();
}

void KezApp::SaveUptimes()
{
	std::lock_guard<std::mutex> guard(uptimeLock);
	UptimeClock clock = readUptimeClock();
	UpdateUptimeTable(uptimes, clock);
	if (prefs_common == nullptr)
		return;
	prefs_common->SetData("Uptimes", B_RAW_TYPE, uptimes, ssize_t(sizeof(uptimes)));
	SaveUptimeSums(prefs_common, clock);
}

void KezApp::UpdateUptimes()
{
	std::lock_guard<std::mutex> guard(uptimeLock);
	UpdateUptimeTable(uptimes, readUptimeClock());
}

UptimeSnapshot KezApp::CurrentUptimes()
{
	UptimeSnapshot snapshot;
	std::lock_guard<std::mutex> guard(uptimeLock);
	UptimeClock clock = readUptimeClock();
	UpdateUptimeTable(uptimes, clock);
	snapshot.now = time_t((clock.bootTime + clock.sinceBoot) / 1000000);
	snapshot.sinceBoot = clock.sinceBoot;
	std::copy(std::begin(uptimes), std::end(uptimes), snapshot.table);
	UptimeSums sums;
	if (prefs_common != nullptr) {
		prefs_common->Lock();
		sums = ReadUptimeSums(*prefs_common);
		prefs_common->Unlock();
	}
	snapshot.totalUptime = DisplayedTotalUptime(sums, clock);
	snapshot.bootCount = sums.bootCount;
	return snapshot;
}

void KezApp::LoadUptimeTable()
{
	if (prefs_common == nullptr)
		return;
	const void* data = nullptr;
	ssize_t size = 0;
	std::lock_guard<std::mutex> guard(uptimeLock);
	prefs_common->Lock();
	if (prefs_common->FindData("Uptimes", B_RAW_TYPE, &data, &size) == B_OK && size > 0)
		memcpy(uptimes, data, std::min<size_t>(size, sizeof(uptimes)));
	prefs_common->Unlock();
}

void KezApp::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case MSG_SET_SAMPLING_DELAY:
		{
			bigtime_t delay = 0;
			if (sysinfo != nullptr && message->FindInt64("Delay", &delay) == B_OK)
				sysinfo->SetSamplingDelay(delay);
			return;
		}
		case MSG_SET_NODES_TO_KEEP:
		{
			int16 nodes = 0;
			message->FindInt16("NodesToKeep", &nodes);
			// Below 2 (or missing) is ignored, as SetNodesToKeep does.
			if (sysinfo != nullptr)
				sysinfo->SetNodesToKeep(nodes);
			return;
		}
		case MSG_ADD_MESSENGER:
		case MSG_REMOVE_MESSENGER:
			Subscribe(message);
			return;
		case MSG_START_MINIMIZED:
			showMainWindow = false;
			return;
		case MSG_OPEN_GLOBAL_PREFS:
			OpenGlobalPrefs();
			return;
		case MSG_STORE_ARCHIVE:
			StoreArchive(message);
			return;
		case kMsgWindowGone:
			WindowGone(message);
			return;
		case AboutWindow::kClosed:
			AboutClosed(message);
			return;
		case B_SILENT_RELAUNCH:
			BringBackMainWindow();
			return;
	}
	BApplication::MessageReceived(message);
}

void KezApp::Subscribe(BMessage* message)
{
	BMessenger subscriber;
	// Another process speaks only for itself: naming one of our charts, or another process's
	// subscriber, it could stop or redirect samples it has no say over.
	if (message->FindMessenger("Messenger", &subscriber) != B_OK
		|| (message->IsSourceRemote() && subscriber.Team() != message->SourceTeam())) {
		ReplySubscription(message, false);
		return;
	}
	if (cleanedUp)
		ReplySubscription(message, false);
	else if (sysinfo == nullptr)
		KeepForLater(message, subscriber);
	else
		ApplySubscription(message, subscriber);
}

void KezApp::ApplySubscription(BMessage* message, const BMessenger& subscriber)
{
	bool done = true;
	if (message->what == MSG_ADD_MESSENGER) {
		// An equal subscriber already there is fine; a gone target, a peer that has its
		// share of subscribers, or a list that cannot grow is not.
		int32 result = sysinfo->AddMessenger(subscriber);
		done = result == -1 || result == 0;
	} else {
		// Removing what is not there leaves the state the sender wants: done.
		sysinfo->RemoveMessenger(subscriber);
	}
	ReplySubscription(message, done);
}

void KezApp::KeepForLater(BMessage* message, const BMessenger& subscriber)
{
	// A message not taken from the queue (a direct call) cannot be kept: refused too.
	if (earlySubscriptions.size() >= kMaxEarlySubscriptions || CurrentMessage() != message) {
		ReplySubscription(message, false);
		return;
	}
	std::unique_ptr<BMessage> request(DetachCurrentMessage());
	// Only the what code and the reply address are needed; a peer's extra fields would
	// cost memory for as long as the request waits.
	request->MakeEmpty();
	earlySubscriptions.push_back({std::move(request), subscriber});
}

void KezApp::AnswerEarlySubscriptions()
{
	std::vector<EarlySubscription> early = std::move(earlySubscriptions);
	earlySubscriptions.clear();
	for (EarlySubscription& each : early)
		ApplySubscription(each.request.get(), each.subscriber);
}

void KezApp::ReplySubscription(BMessage* message, bool done)
{
	// Never waiting: a client that does not read its answers must not stop this thread,
	// which serves every other subscriber and the quit. That client loses its answer.
	BMessage reply(done ? kReplyDone : kReplyFailed);
	message->SendReply(&reply, static_cast<BHandler*>(nullptr), 0);
}

void KezApp::StoreArchive(BMessage* message)
{
	void* container = nullptr;
	if (message->FindPointer("Container", &container) != B_OK)
		return;
	BMessage archive;
	if (container == &mainWindow) {
		if (message->FindMessage("Archive", &archive) == B_OK)
			mainWindowArchive = archive;
		// Closing the main window quits the program.
		PostMessage(B_QUIT_REQUESTED);
	} else if (container == &prefsWindow) {
		if (message->FindMessage("Archive", &archive) == B_OK)
			prefsWindowArchive = archive;
	}
}

void KezApp::WindowGone(BMessage* message)
{
	void* container = nullptr;
	void* window = nullptr;
	if (message->FindPointer("Container", &container) != B_OK
		|| message->FindPointer("Window", &window) != B_OK)
		return;
	// Only if it still names that window: a new one may have been opened since.
	if (container == &mainWindow && window == mainWindow) {
		mainWindow = nullptr;
		mainWindowMessenger = BMessenger();
	} else if (container == &prefsWindow && window == static_cast<void*>(prefsWindow)) {
		prefsWindow = nullptr;
		prefsWindowMessenger = BMessenger();
	}
}

void KezApp::AboutRequested()
{
	if (ActivateWindow(aboutMessenger))
		return;
	BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	float left = std::ceil(screen.right * 0.5f - kAboutWidth / 2);
	float top = std::ceil(screen.bottom / 3 - kAboutHeight / 2);
	// The window owns itself: it is deleted when its thread ends.
	aboutWindow = new AboutWindow(BRect(left, top, left + kAboutWidth, top + kAboutHeight),
		&temporaryFiles);
	aboutMessenger = BMessenger(aboutWindow);
	aboutWindow->Show();
}

void KezApp::ArgvReceived(int32, char**)
{
	BringBackMainWindow();
}

void KezApp::BringBackMainWindow()
{
	// Someone started Kez from the desktop while it runs (minimized, perhaps, as a detached
	// chart started it): what they look for is its window. Arguments of the first start come
	// before the window exists and change nothing.
	if (mainWindow != nullptr)
		ActivateWindow(mainWindowMessenger);
}

bool KezApp::ActivateWindow(const BMessenger& window)
{
	// Locked, the window can neither be deleted nor start to close; a window that is closing
	// already refuses the lock, and a new one is made.
	status_t locked = window.LockTargetWithTimeout(kActivateLockTimeout);
	if (locked == B_OK) {
		BLooper* looper = nullptr;
		window.Target(&looper);
		static_cast<BWindow*>(looper)->Activate(true);
		looper->Unlock();
		return true;
	}
	// Alive but busy for that long: it is there, and this thread must not wait on it.
	return locked == B_TIMED_OUT;
}

void KezApp::OpenGlobalPrefs()
{
	if (ActivateWindow(prefsWindowMessenger))
		return;
	if (prefsWindowArchive.IsEmpty() && prefs_user != nullptr) {
		BMessage stored;
		if (prefs_user->FindMessage("GlobalPrefsWindow", &stored) == B_OK)
			prefsWindowArchive = stored;
	}
	// The window owns itself: it is deleted when its thread ends.
	PrefsWindow* window = prefsWindowArchive.IsEmpty()
		? new PrefsWindow(kGlobalPrefsFrame, "Global preferences", nullptr, &prefsWindow)
		: new PrefsWindow(&prefsWindowArchive, nullptr, &prefsWindow);
	prefsWindow = window;
	prefsWindowMessenger = BMessenger(window);
	window->AddPrefsTab(new SysinfoTab(sysinfo));
	window->SetSizeLimits(kGlobalPrefsMinWidth, kGlobalPrefsMaxSide, kGlobalPrefsMinHeight,
		kGlobalPrefsMaxSide);
	window->Show();
}

void KezApp::AboutClosed(BMessage* message)
{
	// A window closing after a newer one was made must not clear the newer one's link.
	BMessenger closed;
	if (message->FindMessenger("Window", &closed) != B_OK || closed != aboutMessenger)
		return;
	aboutWindow = nullptr;
	aboutMessenger = BMessenger();
}

bool KezApp::QuitRequested()
{
	// The minutes since the last save count too, also for a machine always shut down after
	// less than one save period.
	SaveUptimes();
	CleanUp();
	return true;
}

void KezApp::CleanUp()
{
	// The windows go first, each archived under its lock, and each Quit() returns once the
	// window's thread has ended: their charts read the sampler at every sample, so it may go
	// only when no window can handle another.
	ArchiveAndQuit(prefsWindowMessenger, &prefsWindowArchive);
	prefsWindow = nullptr;
	prefsWindowMessenger = BMessenger();
	// The charts' settings windows next, from here, each Quit() returning once its thread
	// has ended: a chart going with the main window only posts its window a quit, which
	// nobody would wait for.
	QuitChartPrefsWindows();
	ArchiveAndQuit(mainWindowMessenger, &mainWindowArchive);
	mainWindow = nullptr;
	mainWindowMessenger = BMessenger();
	// Any other window of this process goes too, before the sampler does, and so do the
	// threads of those that closed themselves (the main window by its own button, About,
	// a settings window), which nobody joins: they may still be deleting their charts.
	QuitWindows();
	// The sampler stores "Sysinfo" and tells remote subscribers it is gone.
	delete sysinfo;
	sysinfo = nullptr;
	cleanedUp = true;
	// Quitting before the sampler ever existed: those senders hear a refusal, not silence.
	for (EarlySubscription& each : earlySubscriptions)
		ReplySubscription(each.request.get(), false);
	earlySubscriptions.clear();
	temporaryFiles.RemoveAll();
}

void KezApp::QuitChartPrefsWindows()
{
	for (const BMessenger& messenger : kit::WindowPrivate::WindowMessengers()) {
		if (!messenger.LockTarget())
			continue;
		BLooper* looper = nullptr;
		messenger.Target(&looper);
		if (dynamic_cast<PrefsWindow*>(looper) != nullptr)
			looper->Quit();
		else if (looper != nullptr)
			looper->Unlock();
	}
}

void KezApp::ArchiveAndQuit(const BMessenger& window, BMessage* archive)
{
	BLooper* looper = nullptr;
	if (!window.LockTarget())
		return;
	window.Target(&looper);
	auto* target = dynamic_cast<BWindow*>(looper);
	if (target == nullptr) {
		looper->Unlock();
		return;
	}
	archive->MakeEmpty();
	target->Archive(archive, false);
	target->Quit();
}
