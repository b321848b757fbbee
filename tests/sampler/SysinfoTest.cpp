// The sampler's history, sums, settings and threads. Most tests drive cycles by hand
// (Cycles::kManual) with a subscriber whose sample is left pending, so no message flows.
#include <gtest/gtest.h>

#include "kit/kernel/OS.h"
#include "sampler/SysinfoSnapshot.h"
#include "sources/ValueProvider.h"
#include "tests/kit/app/LooperTestSupport.h"
#include "tests/sampler/AllocationCounter.h"
#include "tests/sampler/SysinfoTestSupport.h"

using kit::test::Recorder;
using kit::test::RecordingLooper;
using kit::test::WaitUntil;

namespace {

// A subscriber whose looper never runs: the first sample stays queued, later ones are
// skipped as pending.
class StalledSubscriber {
public:
	StalledSubscriber() : looper(new RecordingLooper(recorder)) {}
	~StalledSubscriber() { looper->Quit(); }   // locked since construction (never run)
	BMessenger Messenger() const { return BMessenger(looper); }

private:
	Recorder recorder;
	RecordingLooper* looper;
};

// Cycles that pass the rate guard: a period of 1 µs and a clock that has moved on.
void Cycle(Sysinfo& sysinfo, int times = 1)
{
	for (int i = 0; i < times; i++) {
		snooze(2);
		sysinfo.Sample();
	}
}

}  // namespace

TEST(SysinfoTest, NoSampleIsTakenWhileNobodySubscribes)
{
	test::UserSettings settings;
	Sysinfo sysinfo(10, Sysinfo::Cycles::kManual);
	EXPECT_GE(sysinfo.info.cpu_count, 1);
	EXPECT_EQ(sysinfo.PerCpuCount(), sysinfo.info.cpu_count);
	Cycle(sysinfo, 3);
	EXPECT_EQ(sysinfo.CountItems(), 0);
}

TEST(SysinfoTest, TheHistoryGrowsToItsLengthThenRecyclesAndTheSumsStayExact)
{
	test::UserSettings settings;
	StalledSubscriber subscriber;
	Sysinfo sysinfo(10, Sysinfo::Cycles::kManual);
	sysinfo.SetSamplingDelay(1);
	ASSERT_EQ(sysinfo.AddMessenger(subscriber.Messenger()), -1);

	Cycle(sysinfo);
	ASSERT_EQ(sysinfo.CountItems(), 1);
	EXPECT_EQ(sysinfo.NodeAt(0)->timeDelta, 0) << "the first node has no predecessor";
	Cycle(sysinfo, 9);
	ASSERT_EQ(sysinfo.CountItems(), 10);
	SysinfoNode* oldest = sysinfo.NodeAt(9);
	Cycle(sysinfo);
	EXPECT_EQ(sysinfo.CountItems(), 10);
	EXPECT_EQ(sysinfo.NodeAt(0), oldest) << "the oldest node is reused as the newest";
	EXPECT_GT(sysinfo.NodeAt(0)->timeDelta, 0);
	test::ExpectSumsMatchHistory(sysinfo);

	sysinfo.SetNodesToKeep(3);
	Cycle(sysinfo);
	EXPECT_EQ(sysinfo.CountItems(), 3);
	test::ExpectSumsMatchHistory(sysinfo);
}

TEST(SysinfoTest, AFullHistoryCycleAllocatesNothing)
{
	test::UserSettings settings;
	StalledSubscriber subscriber;
	Sysinfo sysinfo(10, Sysinfo::Cycles::kManual);
	sysinfo.SetSamplingDelay(1);
	sysinfo.AddMessenger(subscriber.Messenger());
	Cycle(sysinfo, 12);   // full, and the one sample sent is still pending
	ASSERT_EQ(sysinfo.CountItems(), 10);

	test::CountAllocations counting;
	Cycle(sysinfo, 20);
	EXPECT_EQ(counting.Count(), 0u);
	BMessage probe;
	probe.AddInt32("counted", 1);
	EXPECT_GT(counting.Count(), 0u) << "the counter itself works";
}

TEST(SysinfoTest, HistoryLengthsBelowTwoAreRefusedExceptAStoredOne)
{
	test::UserSettings settings;
	Sysinfo sysinfo(10, Sysinfo::Cycles::kManual);
	sysinfo.SetNodesToKeep(1);
	sysinfo.SetNodesToKeep(0);
	sysinfo.SetNodesToKeep(-4);
	EXPECT_EQ(sysinfo.NodesToKeep(), 10);

	struct Case {
		int16 stored;
		int16 expected;
	} cases[] = {{0, 10}, {-3, 10}, {1, 1}, {25, 25}};
	for (const Case& c : cases) {
		sysinfo.SetNodesToKeep(10);
		BMessage prefs;
		prefs.AddInt16("NodesToKeep", c.stored);
		sysinfo.LoadPrefsFrom(&prefs);
		EXPECT_EQ(sysinfo.NodesToKeep(), c.expected) << "stored " << c.stored;
	}
}

TEST(SysinfoTest, AHistoryOfOneNeverSends)
{
	test::UserSettings settings;
	Recorder recorder;
	auto* looper = new RecordingLooper(recorder);
	looper->Run();
	{
		Sysinfo sysinfo(10, Sysinfo::Cycles::kManual);
		BMessage prefs;
		prefs.AddInt16("NodesToKeep", 1);
		sysinfo.LoadPrefsFrom(&prefs);
		sysinfo.SetSamplingDelay(1);
		sysinfo.AddMessenger(BMessenger(looper));
		Cycle(sysinfo, 5);
		EXPECT_EQ(sysinfo.CountItems(), 1);
	}
	looper->Lock();
	looper->Quit();
	EXPECT_TRUE(recorder.Deliveries().empty());
}

TEST(SysinfoTest, DestructionStoresTheSettingsAndEndsEveryThread)
{
	test::UserSettings settings;
	{
		BMessage stored;
		stored.AddInt64("Delay", 30000);
		stored.AddInt16("NodesToKeep", 20);
		settings.Store()->SetMessage("Sysinfo", &stored);
	}
	auto sysinfo = std::make_unique<Sysinfo>(10);
	EXPECT_EQ(sysinfo->SamplingDelay(), 30000);
	EXPECT_EQ(sysinfo->NodesToKeep(), 20);
	thread_id first = find_thread("Sysinfo sampler");
	ASSERT_GT(first, 0);
	thread_info info;
	ASSERT_EQ(get_thread_info(first, &info), B_OK);
	EXPECT_EQ(info.priority, 90);

	sysinfo->SetSamplingDelay(30000);
	EXPECT_EQ(find_thread("Sysinfo sampler"), first) << "the same period keeps the thread";
	// A long period: the replaced thread is asleep for an hour when the sampler goes.
	sysinfo->SetSamplingDelay(3600000000LL);
	sysinfo->SetSamplingDelay(-5);   // counts as 0
	EXPECT_EQ(sysinfo->SamplingDelay(), 0);
	sysinfo->SetSamplingDelay(50000);
	sysinfo->SetNodesToKeep(7);
	sysinfo.reset();

	BMessage saved;
	ASSERT_EQ(settings.Store()->FindMessage("Sysinfo", &saved), B_OK);
	EXPECT_EQ(saved.GetInt64("Delay", 0), 50000);
	EXPECT_EQ(saved.GetInt16("NodesToKeep", 0), 7);
	EXPECT_TRUE(WaitUntil([] { return find_thread("Sysinfo sampler") == B_NAME_NOT_FOUND; }))
		<< "every sampler thread, the replaced ones too, has ended";
}

TEST(SysinfoTest, ASnapshotGivesTheLiveValues)
{
	test::UserSettings settings;
	StalledSubscriber subscriber;
	Sysinfo sysinfo(10, Sysinfo::Cycles::kManual);
	SysinfoSnapshot snapshot(sysinfo);
	EXPECT_FALSE(sysinfo.TakeSnapshot(&snapshot)) << "nothing sampled yet";
	sysinfo.SetSamplingDelay(1);
	sysinfo.AddMessenger(subscriber.Messenger());
	Cycle(sysinfo, 4);
	ASSERT_TRUE(sysinfo.TakeSnapshot(&snapshot));
	for (vptarget_t target : {VPT_CPU_LOAD, VPT_ALL_CPUS_IDLE, VPT_USED_MEMORY}) {
		for (int32 flags : {0, int32(VPF_AVERAGE)}) {
			ValueProvider live(target, flags), copy(target, flags);
			EXPECT_EQ(live.Value(&sysinfo, sysinfo.NodeAt(0)),
				copy.Value(snapshot.Sampler(), snapshot.Node()));
		}
	}
}
