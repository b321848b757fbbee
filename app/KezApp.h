// KezApp: the application object. It owns the sampler and the windows, serves detached
// charts that subscribe to samples, keeps the uptime records and, at quit, collects its
// windows' archives so they reopen where they were. Every hook runs in the application's
// looper thread (the main thread, inside Run()).
//
// Start reading at main.cpp: it creates this object, the two settings stores, runs the loop
// and writes the settings at the end.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "app/TemporaryFiles.h"
#include "app/UptimeEntry.h"
#include "app/UptimeRecords.h"
#include "app/UptimeText.h"
#include "kit/app/Application.h"
#include "kit/app/Message.h"
#include "kit/app/Messenger.h"

class AboutWindow;
class MainWindow;
class PrefsWindow;
class Sysinfo;

class KezApp : public BApplication {
public:
	KezApp();
	~KezApp() override;

	void MessageReceived(BMessage* message) override;
	thread_id Run() override;
	bool QuitRequested() override;
	void Pulse() override;
	void ReadyToRun() override;
	void AboutRequested() override;
	// Kez started again with arguments: its main window comes back (as for a bare restart,
	// B_SILENT_RELAUNCH). The arguments themselves mean nothing to Kez.
	void ArgvReceived(int32 argc, char** argv) override;

	// Uptime bookkeeping (app/UptimeRecords.h). SaveUptimes updates the table and stores it
	// and the sums in prefs_common: at start, every 10 minutes and at quit. UpdateUptimes
	// brings the table up to date for this boot. Both may be called from any thread.
	void SaveUptimes();
	void UpdateUptimes();
	// Updates the table and reads everything the Uptime page shows, at one moment. Any thread.
	UptimeSnapshot CurrentUptimes();

	// Closing work of QuitRequested: the sampler, the windows, the temporary files.
	void CleanUp();

	// Links to windows, read and written in this thread only. A window lives in its own
	// thread and may be gone before its notice (kMsgWindowGone, or the About window's
	// closing message) clears the pointer here, so the pointer says only "open" and which
	// window a message is about; the window is reached through the messenger beside it
	// (LockTarget), which fails once it is gone.
	AboutWindow* aboutWindow = nullptr;
	BMessenger aboutMessenger;
	MainWindow* mainWindow = nullptr;
	PrefsWindow* prefsWindow = nullptr;
	BMessenger mainWindowMessenger;
	BMessenger prefsWindowMessenger;

	bigtime_t startTime = 0;         // system_time() at construction
	Sysinfo* sysinfo = nullptr;      // owned; from ReadyToRun to CleanUp
	// The ten longest uptimes; read and written under the uptime lock only (from
	// ReadyToRun on, the window threads of the Uptime page use it too).
	UptimeEntry uptimes[kUptimeEntryCount] = {};
	// The clock the uptime records read; tests put a fake one here before the loop runs.
	UptimeClock (*readUptimeClock)() = ReadUptimeClock;
	// The About window's mail and bookmark files, removed at quit.
	TemporaryFiles temporaryFiles;

	BMessage prefsWindowArchive;     // last archive of the global settings window
	BMessage mainWindowArchive;      // archive of the main window, read at start
	bool showMainWindow = true;      // false after a launch by a detached chart

	// Subscription requests kept until the sampler exists, at most: beyond, a request is
	// refused at once, so a peer cannot grow the queue.
	static constexpr size_t kMaxEarlySubscriptions = 64;

private:
	// A subscription request that came before ReadyToRun (the version alert still up),
	// answered once the sampler exists. The request is kept for its what code and reply
	// address only.
	struct EarlySubscription {
		std::unique_ptr<BMessage> request;
		BMessenger subscriber;
	};

	void LoadUptimeTable();
	void OpenMainWindow();
	void AboutClosed(BMessage* message);
	// Opens the global settings window, or brings the open one to the front.
	void OpenGlobalPrefs();
	// Brings an open window to the front; false when it is gone and a new one is due.
	static bool ActivateWindow(const BMessenger& window);
	void BringBackMainWindow();
	void StoreArchive(BMessage* message);
	void WindowGone(BMessage* message);
	// Archives the window into `archive` (made empty first) and quits it, if it still exists;
	// returns once its thread has ended.
	static void ArchiveAndQuit(const BMessenger& window, BMessage* archive);
	// Quits every chart's settings window still open, each returning once its thread ended.
	static void QuitChartPrefsWindows();
	// Returns once `thread` has ended, or after a second: a window that closed itself may
	// still be tearing its display window down when the application is asked to quit.
	void Subscribe(BMessage* message);
	void ApplySubscription(BMessage* message, const BMessenger& subscriber);
	void KeepForLater(BMessage* message, const BMessenger& subscriber);
	void AnswerEarlySubscriptions();
	void ReplySubscription(BMessage* message, bool done);

	std::vector<EarlySubscription> earlySubscriptions;
	bool cleanedUp = false;   // the sampler is gone for good: subscriptions are refused
	// Serialises the table and the uptime entries of prefs_common between the application
	// and the Uptime page's window.
	std::mutex uptimeLock;
};
