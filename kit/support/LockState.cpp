// Recursive lock with time-outs, built on a mutex and a condition variable so that a
// waiter can also be woken by the lock's deletion.
#include "kit/support/LockState.h"

#include <chrono>

#include "kit/kernel/OS.h"

namespace kit {

static constexpr bigtime_t kForever = 365LL * 24 * 3600 * 1000000;

status_t LockState::Acquire(bigtime_t timeout)
{
	const thread_id self = find_thread(nullptr);
	std::unique_lock<std::mutex> guard(fMutex);
	if (fDeleted)
		return B_BAD_SEM_ID;
	if (fOwner == self) {
		fCount++;
		return B_OK;
	}
	auto isFree = [this] { return fDeleted || fOwner < 0; };
	if (!isFree()) {
		if (timeout <= 0)
			return B_WOULD_BLOCK;
		fWaiters++;
		bool got = true;
		// Time-outs past a year are "forever"; adding them to the clock would overflow.
		if (timeout >= kForever)
			fFree.wait(guard, isFree);
		else
			got = fFree.wait_for(guard, std::chrono::microseconds(timeout), isFree);
		fWaiters--;
		if (!got)
			return B_TIMED_OUT;
	}
	if (fDeleted)
		return B_BAD_SEM_ID;
	fOwner = self;
	fCount = 1;
	return B_OK;
}

bool LockState::Release()
{
	std::lock_guard<std::mutex> guard(fMutex);
	if (fOwner != find_thread(nullptr) || fCount <= 0)
		return false;
	if (--fCount == 0) {
		fOwner = -1;
		fFree.notify_one();
	}
	return true;
}

int32 LockState::ReleaseAll()
{
	std::lock_guard<std::mutex> guard(fMutex);
	if (fOwner != find_thread(nullptr))
		return 0;
	int32 count = fCount;
	fCount = 0;
	fOwner = -1;
	fFree.notify_one();
	return count;
}

void LockState::MarkDeleted()
{
	std::lock_guard<std::mutex> guard(fMutex);
	fDeleted = true;
	fOwner = -1;
	fCount = 0;
	fFree.notify_all();
}

thread_id LockState::Owner() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fOwner;
}

int32 LockState::Count() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fCount;
}

int32 LockState::Waiters() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fWaiters;
}

bool LockState::IsDeleted() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fDeleted;
}

}  // namespace kit
