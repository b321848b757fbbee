// LockState: the shared core of a BLocker (and so of every looper's lock). It lives in a
// block owned jointly by the locker and every thread that waits on it, so deleting the
// locker can wake those threads with a failure while they still hold valid memory.
// All members are thread-safe.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>

#include "kit/support/SupportDefs.h"

namespace kit {

class LockState {
public:
	explicit LockState(const char* name) : fName(name != nullptr ? name : "") {}

	// Takes the lock for the calling thread, recursively. B_OK; B_TIMED_OUT when `timeout`
	// (microseconds, B_INFINITE_TIMEOUT for none) passes, B_WOULD_BLOCK for a zero timeout
	// on a taken lock; B_BAD_SEM_ID once the owner was deleted (also while waiting).
	status_t Acquire(bigtime_t timeout);
	// Gives back one level of the calling thread's hold. False when it does not hold it.
	bool Release();
	// Gives back every level the calling thread holds; returns how many.
	int32 ReleaseAll();
	// Marks the lock dead and wakes every waiter; its holder keeps nothing.
	void MarkDeleted();

	thread_id Owner() const;
	int32 Count() const;
	int32 Waiters() const;   // threads blocked in Acquire
	bool IsDeleted() const;
	const std::string& Name() const { return fName; }

private:
	const std::string fName;
	mutable std::mutex fMutex;
	std::condition_variable fFree;
	thread_id fOwner = -1;   // guarded by fMutex
	int32 fCount = 0;        // guarded by fMutex
	int32 fWaiters = 0;      // guarded by fMutex
	bool fDeleted = false;   // guarded by fMutex
};

}  // namespace kit
