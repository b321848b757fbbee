// BLocker: a named lock, recursive per thread, with time-outs. Deleting a locker while
// other threads wait in Lock() wakes them: their Lock() returns false and
// LockWithTimeout() B_BAD_SEM_ID, and they touch nothing of the deleted object.
// Callers that fail to lock must return without touching the object the lock guards.
#pragma once

#include <memory>

#include "kit/support/SupportDefs.h"

namespace kit {
class LockState;
class LockerPrivate;
}

class BLocker {
public:
	BLocker();
	explicit BLocker(const char* name);
	// The platform's lock styles make no difference here; the flag is accepted and unused.
	BLocker(const char* name, bool benaphoreStyle);
	explicit BLocker(bool benaphoreStyle);
	virtual ~BLocker();

	BLocker(const BLocker&) = delete;
	BLocker& operator=(const BLocker&) = delete;

	status_t InitCheck() const { return B_OK; }

	// Blocks until the calling thread holds the lock (again, if it already does). False
	// only when the locker was deleted.
	bool Lock();
	// As Lock, waiting at most `timeout` microseconds: B_OK, B_TIMED_OUT, B_WOULD_BLOCK
	// (zero timeout, lock taken), or B_BAD_SEM_ID (locker deleted).
	status_t LockWithTimeout(bigtime_t timeout);
	// Gives back one level of the calling thread's hold. Calling it without holding the
	// lock is a programmer error.
	void Unlock();

	thread_id LockingThread() const;   // -1 when free
	bool IsLocked() const;             // held by the calling thread
	int32 CountLocks() const;          // levels held by the owner
	int32 CountLockRequests() const;   // levels held plus threads waiting
	const char* Name() const;

private:
	friend class kit::LockerPrivate;

	std::shared_ptr<kit::LockState> fState;
};

namespace kit {
// Gives the looper and messenger code the shared state, so they can wait on a looper's
// lock without keeping a pointer that its deletion would invalidate.
class LockerPrivate {
public:
	static std::shared_ptr<LockState> State(const BLocker& locker) { return locker.fState; }
};
}  // namespace kit
