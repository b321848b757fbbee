// BLocker and BAutolock: recursion, time-outs, and waiters woken by the locker's deletion.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "kit/kernel/OS.h"
#include "kit/support/Autolock.h"
#include "kit/support/Locker.h"
#include "tests/kit/app/LooperTestSupport.h"

using kit::test::WaitUntil;

TEST(LockerTest, IsRecursivePerThreadAndExcludesOthers)
{
	BLocker locker("test");
	ASSERT_TRUE(locker.Lock());
	ASSERT_TRUE(locker.Lock());
	EXPECT_TRUE(locker.IsLocked());
	EXPECT_EQ(locker.CountLocks(), 2);
	EXPECT_EQ(locker.LockingThread(), find_thread(nullptr));
	EXPECT_STREQ(locker.Name(), "test");

	std::atomic<status_t> zero{B_OK}, timed{B_OK}, afterRelease{B_ERROR};
	std::atomic<bool> otherSeesLocked{true};
	kit::test::Gate released;
	std::thread other([&] {
		otherSeesLocked = locker.IsLocked();
		zero = locker.LockWithTimeout(0);
		timed = locker.LockWithTimeout(2000);
		released.Wait();
		afterRelease = locker.LockWithTimeout(B_INFINITE_TIMEOUT);
		locker.Unlock();
	});
	locker.Unlock();
	EXPECT_EQ(locker.CountLocks(), 1);   // one level is still held
	ASSERT_TRUE(WaitUntil([&] { return timed != B_OK; }));
	locker.Unlock();
	released.Open();
	other.join();

	EXPECT_FALSE(otherSeesLocked);   // IsLocked means "by the calling thread"
	EXPECT_EQ(zero, B_WOULD_BLOCK);
	EXPECT_EQ(timed, B_TIMED_OUT);
	EXPECT_EQ(afterRelease, B_OK);
	EXPECT_EQ(locker.LockingThread(), -1);
	EXPECT_EQ(locker.CountLocks(), 0);
}

TEST(LockerTest, DeletionWakesEveryWaiterWithAFailure)
{
	auto* locker = new BLocker("doomed");
	ASSERT_TRUE(locker->Lock());
	std::atomic<int> lockResult{-1};   // 0 false, 1 true
	std::atomic<status_t> timedResult{B_OK};
	std::thread lockWaiter([&] { lockResult = locker->Lock() ? 1 : 0; });
	std::thread timedWaiter([&] { timedResult = locker->LockWithTimeout(60000000); });
	ASSERT_TRUE(WaitUntil([&] { return locker->CountLockRequests() == 3; }));

	// As the sampler does: delete the locker with it held, while others wait.
	delete locker;
	lockWaiter.join();
	timedWaiter.join();
	EXPECT_EQ(lockResult, 0);
	EXPECT_EQ(timedResult, B_BAD_SEM_ID);
}

TEST(LockerTest, AutolockHoldsForItsScope)
{
	BLocker locker;
	{
		BAutolock lock(locker);
		EXPECT_TRUE(lock.IsLocked());
		EXPECT_TRUE(locker.IsLocked());
		BAutolock nested(&locker);
		EXPECT_EQ(locker.CountLocks(), 2);
	}
	EXPECT_EQ(locker.LockingThread(), -1);

	BAutolock none(static_cast<BLocker*>(nullptr));
	EXPECT_FALSE(none.IsLocked());
}

TEST(OSTest, ClocksAndSnooze)
{
	bigtime_t start = system_time();
	EXPECT_EQ(snooze(2000), B_OK);
	EXPECT_GE(system_time() - start, 2000);
	EXPECT_EQ(snooze_until(system_time() + 1000, B_SYSTEM_TIMEBASE), B_OK);
	EXPECT_EQ(snooze(-1), B_BAD_VALUE);
	EXPECT_EQ(snooze_until(0, 42), B_BAD_VALUE);

	// Wall clock: after 2020, and the two forms agree.
	EXPECT_GT(real_time_clock(), 1577836800u);
	EXPECT_NEAR(double(real_time_clock_usecs() / 1000000), double(real_time_clock()), 1.0);

	thread_id self = find_thread(nullptr);
	EXPECT_GT(self, 0);
	thread_id other = -1;
	std::thread([&] { other = find_thread(nullptr); }).join();
	EXPECT_NE(other, self);
	EXPECT_EQ(find_thread("no such thread"), B_NAME_NOT_FOUND);
}
