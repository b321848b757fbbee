// KezWatch: the terminal client. It finds the running Kez by its signature (it never
// launches it), subscribes to its samples, prints one line per sample from the ghosts it
// rebuilds, and unsubscribes when it quits (Ctrl-C, SIGTERM). Runs in the application thread.
#pragma once

#include "kit/app/Application.h"
#include "kit/app/Messenger.h"

class KezWatch : public BApplication {
public:
	KezWatch();

	void ReadyToRun() override;
	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;
	// Every second: a Kez that vanished without its goodbye (killed) ends the watch too.
	void Pulse() override;

	// 0 after MSG_SYSINFO_GONE or a quit by signal, 1 when Kez could not be reached.
	int ExitStatus() const { return exitStatus; }

private:
	void Fail(const char* why);

	BMessenger kez;
	bool subscribed = false;
	int exitStatus = 0;
};
