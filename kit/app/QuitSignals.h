// QuitSignals: turns SIGTERM, SIGINT and SIGHUP into bytes on a pipe that the
// application's loop watches, so that logging out, Ctrl-C or `kill` quit the program the
// normal way (QuitRequested in the application's thread). The signal handler only writes
// one byte; it works whichever thread the kernel picks for the signal.
//
// Instances nest: the newest one gets the signals (also one that the instance before it caught
// and nobody has read yet), and destroying it hands them back to the one before it (or to the
// handlers that were there before any). Destroy them in the reverse order of their making. A
// program that must not die of a quit signal after its application object is gone (while it
// writes its settings) keeps one of its own around the application.
#pragma once

#include <csignal>

#include "kit/storage/FileDescriptor.h"

namespace kit {

class QuitSignals {
public:
	QuitSignals();
	~QuitSignals();

	QuitSignals(const QuitSignals&) = delete;
	QuitSignals& operator=(const QuitSignals&) = delete;

	bool IsValid() const { return fRead.IsValid(); }
	// Readable once a signal came.
	int ReadFd() const { return fRead.Get(); }
	// Empties the pipe; true when at least one signal had come.
	bool Drain();

	// How many quit signals any instance has caught since the process started: for a wait
	// that runs outside every loop (an alert before the application runs) to notice one.
	static int Received();

private:
	static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

	FileDescriptor fRead;
	FileDescriptor fWrite;
	int fPreviousWriteFd = -1;
	int fPreviousReadFd = -1;
	struct sigaction fPrevious[3] = {};
};

}  // namespace kit
