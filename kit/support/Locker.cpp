// BLocker over a shared LockState; see LockState.h for why the state is shared.
#include "kit/support/Locker.h"

#include <cassert>

#include "kit/kernel/OS.h"
#include "kit/support/LockState.h"

BLocker::BLocker() : BLocker(nullptr) {}

BLocker::BLocker(const char* name) : fState(std::make_shared<kit::LockState>(name)) {}

BLocker::BLocker(const char* name, bool) : BLocker(name) {}

BLocker::BLocker(bool) : BLocker(nullptr) {}

BLocker::~BLocker()
{
	fState->MarkDeleted();
}

bool BLocker::Lock()
{
	return LockWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

status_t BLocker::LockWithTimeout(bigtime_t timeout)
{
	// The waiter's own reference keeps the state alive if the locker is deleted meanwhile.
	std::shared_ptr<kit::LockState> state = fState;
	return state->Acquire(timeout);
}

void BLocker::Unlock()
{
	[[maybe_unused]] bool released = fState->Release();
	assert(released && "BLocker::Unlock() by a thread that does not hold the lock");
}

thread_id BLocker::LockingThread() const
{
	return fState->Owner();
}

bool BLocker::IsLocked() const
{
	return fState->Owner() == find_thread(nullptr);
}

int32 BLocker::CountLocks() const
{
	return fState->Count();
}

int32 BLocker::CountLockRequests() const
{
	return fState->Count() + fState->Waiters();
}

const char* BLocker::Name() const
{
	return fState->Name().c_str();
}
