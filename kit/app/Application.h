// BApplication: the process's application object, a looper whose loop runs in the thread
// that calls Run() (the main thread). It owns the quit-signal pipe (SIGTERM, SIGINT and
// SIGHUP become B_QUIT_REQUESTED) and the pulse timer, and turns the platform's system
// messages into its hooks: ReadyToRun, Pulse, AboutRequested, ArgvReceived, QuitRequested.
//
// One per process: constructing it sets be_app and be_app_messenger. The object outlives
// its loop: Run() returns when it quits and the caller then deletes it.
#pragma once

#include <memory>
#include <string>

#include "kit/app/AppInfo.h"
#include "kit/app/Looper.h"
#include "kit/app/Messenger.h"

namespace kit {
class ApplicationLaunch;
class QuitSignals;
}

class BWindow;

class BApplication : public BLooper {
public:
	// `signature` is a MIME type "application/..."; a bad one, or a second application
	// object in the process, shows in InitCheck() (B_BAD_VALUE, B_ALREADY_RUNNING).
	explicit BApplication(const char* signature);
	BApplication(const char* signature, status_t* error);
	// With a launch mode: under B_SINGLE_LAUNCH (one instance per executable file) or
	// B_EXCLUSIVE_LAUNCH (per signature), a start that finds another instance running hands
	// its arguments or launch message to it and ends the process with status 0. The other
	// constructors mean B_MULTIPLE_LAUNCH.
	BApplication(const char* signature, uint32 launchFlags, status_t* error = nullptr);
	~BApplication() override;

	status_t InitCheck() const { return fInitStatus; }

	// Runs the loop in the calling thread until the application quits; returns that
	// thread's id. Messages posted before Run() come first, then B_ARGV_RECEIVED (when the
	// process has arguments) and B_READY_TO_RUN.
	thread_id Run() override;
	// Ends the loop: Run() returns after the current message (from the loop's thread) or
	// after the messages already queued (from another thread, which does not wait). The
	// object is not deleted.
	void Quit() override;
	// The default agrees.
	bool QuitRequested() override;

	// Hooks, called in the application's thread with it locked.
	virtual void ReadyToRun();                          // once, as the loop starts
	virtual void Pulse();                               // every PulseRate() microseconds
	virtual void AboutRequested();                      // B_ABOUT_REQUESTED
	virtual void ArgvReceived(int32 argc, char** argv);   // B_ARGV_RECEIVED

	void DispatchMessage(BMessage* message, BHandler* handler) override;

	// Pulse period in microseconds; 0 (the default) turns the pulse off. From any thread.
	void SetPulseRate(bigtime_t rate);
	bigtime_t PulseRate() const;

	const char* Signature() const { return fSignature.c_str(); }
	// Signature, team, main thread, port, launch flags and the executable's entry.
	status_t GetAppInfo(app_info* info) const;

	// The process's windows, in creation order (kit/interface/ApplicationWindows.cpp). Read
	// them in the application thread; a window may quit at any time, so lock it before use.
	int32 CountWindows() const;
	BWindow* WindowAt(int32 index) const;

protected:
	// Quits every window still open, each in its own thread, and waits (a second at most)
	// until they and the threads of windows that closed themselves have ended; the
	// application thread gives up its lock meanwhile. The loop does this when it ends; an
	// application whose windows use what it is about to destroy calls it first.
	void QuitWindows();

private:
	void Init(const char* signature, uint32 launchFlags);
	void PostSystemMessage(uint32 what);
	void PostArgv();
	void DispatchArgv(BMessage* message);
	void PulseNow();

	std::string fSignature;
	status_t fInitStatus = B_OK;
	std::unique_ptr<kit::QuitSignals> fSignals;
	std::unique_ptr<kit::ApplicationLaunch> fLaunch;   // transport and roster registration
	uint32 fLaunchFlags = B_MULTIPLE_LAUNCH;
	int32 fPulseTimer = -1;
	bool fReadyToRunDone = false;
};

// The application object and a messenger to it; null and invalid when there is none.
extern BApplication* be_app;
extern BMessenger be_app_messenger;
