// PeriodicThreadControl: the stop flags of one OwnedPeriodicThread, shared by the wrapper,
// its thread and any owner that keeps a handle. It outlives the wrapper, so an owner may
// Die() a thread it replaced long ago without touching freed memory. Thread-safe.
#pragma once

#include <condition_variable>
#include <mutex>

#include "kit/support/SupportDefs.h"

class PeriodicThreadControl {
public:
	// The thread ends after its current call and the sleep that follows it.
	void RequestToQuit();
	bool QuitRequested() const;

	// No call begins after Die() returns; a call in progress finishes, then the thread ends
	// without sleeping. Never waits for the thread.
	void Die();
	bool HasDied() const;

	// Whether the thread has left its loop (it then deletes its wrapper).
	bool HasEnded() const;

	// While paused, the sleep after a call lasts until Resume() (or Die()), not a period: a
	// thread with nothing to do stays asleep. Resume() ends a paused sleep at once, so the
	// next call begins; it leaves a running period alone.
	void Pause();
	void Resume();

	// Used by the thread. BeginCall is false once the thread must stop.
	bool BeginCall();
	// Sleeps `period` microseconds, or while paused; false when Die() cut the sleep short.
	bool Sleep(bigtime_t period);
	void MarkEnded();

private:
	mutable std::mutex fMutex;
	std::condition_variable fWake;   // died or resumed
	bool fQuitRequested = false;   // guarded by fMutex
	bool fPaused = false;          // guarded by fMutex
	bool fHasDied = false;         // guarded by fMutex
	bool fEnded = false;           // guarded by fMutex
};
