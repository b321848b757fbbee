// QuitSignals: turns SIGTERM, SIGINT and SIGHUP into bytes on a pipe that the
// application's loop watches, so that logging out, Ctrl-C or `kill` quit the program the
// normal way (QuitRequested in the application's thread). The signal handler only writes
// one byte; it works whichever thread the kernel picks for the signal.
//
// One instance per process (the application's); the previous handlers come back when it
// is destroyed.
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

private:
	static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

	FileDescriptor fRead;
	FileDescriptor fWrite;
	struct sigaction fPrevious[3] = {};
};

}  // namespace kit
