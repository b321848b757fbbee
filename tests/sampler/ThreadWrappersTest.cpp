// OwnedPeriodicThread and FireAndForgetThread: calls, quitting, dying, and the release of
// their function objects.
#include <gtest/gtest.h>

#include <atomic>

#include "sampler/FireAndForgetThread.h"
#include "sampler/OwnedPeriodicThread.h"
#include "tests/kit/app/LooperTestSupport.h"

using kit::test::Gate;
using kit::test::WaitUntil;

namespace {

struct Log {
	std::atomic<int> calls{0};
	std::atomic<bool> released{false};
	Gate entered;   // opened at the first call
	Gate proceed;   // a call waits on it when `hold` is set
	std::atomic<bool> hold{false};
};

class Counting : public FunctionObject {
public:
	explicit Counting(Log& log) : log(log) {}
	~Counting() override { log.released = true; }
	void operator()() override
	{
		log.calls++;
		log.entered.Open();
		if (log.hold)
			log.proceed.Wait();
	}

private:
	Log& log;
};

}  // namespace

TEST(ThreadWrappersTest, APeriodOfZeroCallsBackToBackUntilAskedToQuit)
{
	Log log;
	auto* thread = OwnedPeriodicThread::Launch(std::make_unique<Counting>(log), 0, "busy", 10);
	ASSERT_NE(thread, nullptr);
	EXPECT_EQ(find_thread("busy"), thread->ThreadID());
	ASSERT_TRUE(WaitUntil([&] { return log.calls > 50; }));
	thread->RequestToQuit();
	EXPECT_TRUE(WaitUntil([&] { return log.released.load(); }));
	int calls = log.calls;
	snooze(2000);
	EXPECT_EQ(log.calls, calls);
}

TEST(ThreadWrappersTest, AQuitDuringACallEndsAfterThatCallAndItsSleep)
{
	Log log;
	log.hold = true;
	auto* thread = OwnedPeriodicThread::Launch(std::make_unique<Counting>(log), 20000, "quit", 10);
	ASSERT_TRUE(log.entered.Wait());
	auto control = thread->Control();
	thread->RequestToQuit();
	log.proceed.Open();
	ASSERT_TRUE(WaitUntil([&] { return control->HasEnded(); }));
	EXPECT_EQ(log.calls, 1);
	EXPECT_TRUE(WaitUntil([&] { return log.released.load(); }));
}

TEST(ThreadWrappersTest, DieNeverWaitsAndNoCallFollowsIt)
{
	Log log;
	log.hold = true;
	// A long period: dying must also cut the sleep short.
	auto* thread = OwnedPeriodicThread::Launch(std::make_unique<Counting>(log), B_INFINITE_TIMEOUT,
		"die", 10);
	ASSERT_TRUE(log.entered.Wait());
	auto control = thread->Control();
	thread->Die();   // returns while the call is still blocked
	EXPECT_FALSE(log.released);
	log.proceed.Open();
	ASSERT_TRUE(WaitUntil([&] { return log.released.load(); }));
	EXPECT_TRUE(control->HasEnded());
	EXPECT_EQ(log.calls, 1);
}

TEST(ThreadWrappersTest, APausedThreadSleepsUntilResumedOrDead)
{
	Log log;
	log.hold = true;
	auto* thread = OwnedPeriodicThread::Launch(std::make_unique<Counting>(log), 1000, "paused", 10);
	ASSERT_TRUE(log.entered.Wait());
	auto control = thread->Control();
	control->Pause();   // during the first call, as the sampler pauses itself
	log.hold = false;
	log.proceed.Open();
	snooze(30000);   // thirty periods
	EXPECT_EQ(log.calls, 1) << "no call while paused";

	control->Resume();
	ASSERT_TRUE(WaitUntil([&] { return log.calls > 5; })) << "resumed, it runs its period again";
	control->Pause();
	ASSERT_TRUE(WaitUntil([&] {
		int calls = log.calls;
		snooze(5000);
		return log.calls == calls;
	}));
	thread->Die();
	EXPECT_TRUE(WaitUntil([&] { return control->HasEnded(); })) << "dying ends a paused sleep";
}

TEST(ThreadWrappersTest, FireAndForgetRunsOnceAndReleasesItsFunction)
{
	Log log;
	thread_id thread = FireAndForgetThread::Launch(std::make_unique<Counting>(log),
		"Chart Resizer", 5);
	ASSERT_GT(thread, 0);
	ASSERT_TRUE(WaitUntil([&] { return log.released.load(); }));
	EXPECT_EQ(log.calls, 1);
}
