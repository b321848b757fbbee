// KezApp's life: construction, the hooks of the application loop, and the closing work.
// Windows and the sampler are created here as their classes arrive; until then the hooks do
// the parts that need neither.
#include "app/KezApp.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "app/Globals.h"
#include "app/KezMessages.h"
#include "app/TestWindow.h"
#include "kit/app/Messenger.h"
#include "kit/kernel/OS.h"
#include "kit/storage/AppPath.h"
#include "kit/storage/Path.h"
#include "prefs/Preferences.h"
#include "sampler/Sysinfo.h"

namespace {

constexpr bigtime_t kUptimePulse = 600000000;   // uptime records are saved every 10 minutes
constexpr uint32 kReplyDone = 0;
constexpr uint32 kReplyFailed = 0xFFFFFFFF;

// Temporary files the About view makes for its mail and bookmark drags.
const char* const kTemporaryFiles[] = {
	"/tmp/delme.keztempemail",
	"/tmp/delme.keztempbookmark",
};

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
	if (prefs_user != nullptr) {
		BMessage archive;
		if (prefs_user->FindMessage("MainWindow", &archive) == B_OK)
			mainWindowArchive = archive;
	}
	// FIXME: build the main window from mainWindowArchive (or its default frame), minimize it
	// when showMainWindow is false, show it, then SaveUptimes().
	// Until then a small test window stands in for it; closing it quits, as the main one will.
	auto* window = new TestWindow(BRect(100, 100, 499, 299));   // owned by its own thread
	if (!showMainWindow)
		window->Minimize(true);
	window->Show();
}

void KezApp::Pulse()
{
	SaveUptimes();
}

void KezApp::SaveUptimes()
{
	// FIXME: the uptime statistics (table and sums in prefs_common) arrive with the uptime page.
}

void KezApp::UpdateUptimes()
{
	// FIXME: arrives with the uptime statistics.
}

void KezApp::LoadUptimeTable()
{
	if (prefs_common == nullptr)
		return;
	const void* data = nullptr;
	ssize_t size = 0;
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
			// FIXME: opens or activates the global settings window once it exists.
			return;
		case MSG_STORE_ARCHIVE:
			StoreArchive(message);
			return;
	}
	BApplication::MessageReceived(message);
}

void KezApp::Subscribe(BMessage* message)
{
	BMessenger subscriber;
	if (message->FindMessenger("Messenger", &subscriber) != B_OK) {
		ReplySubscription(message, false);
		return;
	}
	if (sysinfo == nullptr)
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

void KezApp::AboutRequested()
{
	// FIXME: opens or activates the About window once it exists.
}

bool KezApp::QuitRequested()
{
	CleanUp();
	return true;
}

void KezApp::CleanUp()
{
	// FIXME: archive and quit the settings window and the main window, each under its lock,
	// before the sampler goes, once the windows exist: their charts read the sampler.
	// Until then the stand-in window's charts are what reads it.
	QuitWindows();
	// The sampler stores "Sysinfo" and tells remote subscribers it is gone.
	delete sysinfo;
	sysinfo = nullptr;
	// Quitting before the sampler ever existed: those senders hear a refusal, not silence.
	for (EarlySubscription& each : earlySubscriptions)
		ReplySubscription(each.request.get(), false);
	earlySubscriptions.clear();
	for (const char* path : kTemporaryFiles)
		unlink(path);
}
