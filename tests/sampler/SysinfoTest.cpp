// The sampler's history, sums, settings and threads. Most tests drive cycles by hand
// (Cycles::kManual) with a subscriber whose sample is left pending, so no message flows.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "kit/kernel/OS.h"
#include "sampler/SysinfoSnapshot.h"
#include "sources/ValueProvider.h"
#include "tests/kit/app/LooperTestSupport.h"
#include "tests/sampler/AllocationCounter.h"
#include "tests/sampler/SysinfoTestSupport.h"

using kit::test::Recorder;
using kit::test::RecordingLooper;
using kit::test::WaitUntil;
using test::Cycle;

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

// A sampler driven by hand with one stalled subscriber, so that its cycles take samples.
class SysinfoCyclesTest : public ::testing::Test {
protected:
	SysinfoCyclesTest()
	{
		sysinfo.SetSamplingDelay(1);
		sysinfo.AddMessenger(subscriber.Messenger());
	}

	test::UserSettings settings;
	StalledSubscriber subscriber;
	Sysinfo sysinfo{10, Sysinfo::Cycles::kManual};
};

// Calls `visit` with the /proc folder of each sampler thread of this process (ended ones
// are not listed).
template<typename Visit>
void ForEachSamplerThread(Visit visit)
{
	std::error_code error;
	for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
		std::ifstream comm(task.path() / "comm");
		std::string name;
		if (std::getline(comm, name) && name == "Sysinfo sampler")
			visit(task.path());
	}
}

int SamplerThreads()
{
	int count = 0;
	ForEachSamplerThread([&](const std::filesystem::path&) { count++; });
	return count;
}

// How often the sampler threads have gone to sleep: their voluntary context switches.
long SamplerWakeups()
{
	long count = 0;
	ForEachSamplerThread([&](const std::filesystem::path& task) {
		std::ifstream status(task / "status");
		for (std::string line; std::getline(status, line);) {
			if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
				count += std::stol(line.substr(24));
		}
	});
	return count;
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

TEST_F(SysinfoCyclesTest, TheHistoryGrowsToItsLengthThenRecyclesAndTheSumsStayExact)
{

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

TEST_F(SysinfoCyclesTest, AFullHistoryCycleAllocatesNothing)
{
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

TEST(SysinfoTest, ASnapshotGivesEveryValueOfTheHistoryItCopies)
{
	// Nodes made by hand, each number its own, so that a number the copy misses shows in
	// some value.
	test::UserSettings settings;
	Sysinfo sysinfo(10, Sysinfo::Cycles::kManual);
	const int32 cpus = sysinfo.PerCpuCount();
	for (int n = 1; n <= 2; n++) {
		auto* node = new SysinfoNode(cpus);   // the history destroys it
		node->timeDelta = 1000000 * n;
		for (int32 c = 0; c < cpus; c++)
			node->perCpuDelta[c] = 10000 * n * (c + 1) + 7000 * n * n;
		for (int32 c = 0; c < cpus; c++)
			node->cpuTotalDelta += node->perCpuDelta[c];
		node->info.cpu_count = cpus;
		node->info.max_pages = 4000;
		node->info.used_pages = 1000 * n;
		node->info.max_teams = 100;
		node->info.used_teams = 30 * n;
		sysinfo.Attach(node);
	}
	SysinfoSnapshot snapshot(sysinfo);
	ASSERT_TRUE(sysinfo.TakeSnapshot(&snapshot));
	std::vector<vptarget_t> targets = {VPT_ALL_CPUS_IDLE, VPT_ALL_CPUS_LOAD, VPT_FREE_MEMORY,
		VPT_USED_MEMORY, VPT_AVAILABLE_TEAMS, VPT_ALLOCATED_TEAMS};
	for (int32 c = 0; c < std::min(cpus, 4); c++) {
		targets.push_back(VPT_CPU_IDLE + 2 * c);
		targets.push_back(VPT_CPU_LOAD + 2 * c);
	}
	for (vptarget_t target : targets) {
		for (int32 flags : {0, int32(VPF_AVERAGE)}) {
			ValueProvider live(target, flags), copy(target, flags);
			double value = live.Value(&sysinfo, sysinfo.NodeAt(0));
			EXPECT_EQ(copy.Value(snapshot.Sampler(), snapshot.Node()), value)
				<< target << " flags " << flags;
			EXPECT_NE(value, 0) << target << " flags " << flags;
		}
	}
}

TEST(SysinfoTest, EverySumFollowsItsOwnFieldAsNodesComeAndGo)
{
	test::UserSettings settings;
	Sysinfo sysinfo(10, Sysinfo::Cycles::kManual);
	std::vector<SysinfoNode*> nodes;
	for (int n = 0; n < 4; n++) {
		auto* node = new SysinfoNode(sysinfo.PerCpuCount());   // the history destroys it
		int32 base = (n + 1) * 1000;
		node->timeDelta = base + 1;
		node->cpuTotalDelta = base + 2;
		// A value per field, so a sum fed from a neighbour's field shows; one near the top
		// of the range, so the sum wraps.
		node->pageFaultsDelta = INT32_MAX - 10 + n;
		node->usedPagesDelta = base + 3;
		node->usedSemsDelta = base + 4;
		node->usedThreadsDelta = base + 5;
		node->usedTeamsDelta = -(base + 6);
		node->usedPortsDelta = base + 7;
		for (int32 c = 0; c < sysinfo.PerCpuCount(); c++)
			node->perCpuDelta[c] = base + 100 + c;
		sysinfo.Attach(node);
		nodes.push_back(node);
		SCOPED_TRACE(n);
		test::ExpectSumsMatchHistory(sysinfo);
	}
	EXPECT_EQ(sysinfo.NodeAt(0), nodes.back()) << "the newest comes first";
	for (SysinfoNode* node : {nodes[1], nodes[3], nodes[0]}) {
		sysinfo.Detach(node);
		delete node;
		test::ExpectSumsMatchHistory(sysinfo);
	}
	EXPECT_EQ(sysinfo.usedSemsDeltaSum, 3004);
	EXPECT_EQ(sysinfo.usedTeamsDeltaSum, -3006);
}

TEST_F(SysinfoCyclesTest, TheRateGuardSkipsCyclesUntilTheOldestNodeIsOnePeriodOld)
{
	Cycle(sysinfo, 2);
	// A raised period: the history is younger than it.
	sysinfo.SetSamplingDelay(3600000000LL);
	snooze(2);
	sysinfo.Sample();
	ASSERT_EQ(sysinfo.CountItems(), 3) << "two nodes are never held back";
	SysinfoNode* newest = sysinfo.NodeAt(0);
	bigtime_t taken = newest->time;
	for (int i = 0; i < 3; i++) {
		snooze(2);
		sysinfo.Sample();
	}
	EXPECT_EQ(sysinfo.CountItems(), 3);
	EXPECT_EQ(sysinfo.NodeAt(0)->time, taken) << "skipped cycles take no sample";

	sysinfo.SetSamplingDelay(1);
	Cycle(sysinfo);
	EXPECT_EQ(sysinfo.CountItems(), 4);
	test::ExpectSumsMatchHistory(sysinfo);
}

TEST(SysinfoTest, PeriodsFromSettingsAndRequestsAreBoundedAndSavedSo)
{
	constexpr bigtime_t kHour = 3600000000LL;
	struct Case {
		bigtime_t requested;
		bigtime_t expected;
	} cases[] = {{0, 10000}, {-5, 10000}, {1, 10000}, {9999, 10000}, {10000, 10000},
		{250000, 250000}, {kHour, kHour}, {kHour + 1, kHour}, {LLONG_MAX, kHour},
		{LLONG_MIN, 10000}};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.requested);
		test::UserSettings settings;
		BMessage stored;
		stored.AddInt64("Delay", c.requested);
		settings.Store()->SetMessage("Sysinfo", &stored);
		auto sysinfo = std::make_unique<Sysinfo>(10);
		EXPECT_EQ(sysinfo->SamplingDelay(), c.expected) << "stored";
		sysinfo->SetSamplingDelay(123456);
		sysinfo->SetSamplingDelay(c.requested);
		EXPECT_EQ(sysinfo->SamplingDelay(), c.expected) << "requested";
		sysinfo->SetSamplingDelay(123456);
		sysinfo->LoadPrefsFrom(&stored);
		EXPECT_EQ(sysinfo->SamplingDelay(), c.expected) << "loaded";
		sysinfo.reset();
		BMessage saved;
		ASSERT_EQ(settings.Store()->FindMessage("Sysinfo", &saved), B_OK);
		EXPECT_EQ(saved.GetInt64("Delay", 0), c.expected) << "saved";
	}
}

TEST(SysinfoTest, ANewPeriodTakesEffectAndTheReplacedThreadsEndAtOnce)
{
	test::UserSettings settings;
	Recorder recorder;
	auto* looper = new RecordingLooper(recorder);
	looper->Run();
	{
		Sysinfo sysinfo(10);
		sysinfo.AddMessenger(BMessenger(looper));
		// Each replaced thread is asleep for about an hour when it is replaced.
		for (int i = 0; i < 100; i++)
			sysinfo.SetSamplingDelay(Sysinfo::kMaxSamplingDelay - i);
		EXPECT_TRUE(WaitUntil([] { return SamplerThreads() == 1; }))
			<< SamplerThreads() << " sampler threads after 100 changes";

		// The last thread sampled once and sleeps an hour; a short period starts sampling.
		size_t before = recorder.Deliveries().size();
		sysinfo.SetSamplingDelay(Sysinfo::kMinSamplingDelay);
		EXPECT_TRUE(recorder.WaitFor(before + 5)) << "the short period never took effect";
		EXPECT_EQ(SamplerThreads(), 1);
	}
	looper->Lock();
	looper->Quit();
	EXPECT_TRUE(WaitUntil([] { return SamplerThreads() == 0; }));
}

TEST(SysinfoTest, TheThreadSleepsWhileNobodySubscribesAndTheFirstSubscriberWakesIt)
{
	test::UserSettings settings;
	Recorder recorder;
	auto* looper = new RecordingLooper(recorder);
	looper->Run();
	{
		Sysinfo sysinfo(10);
		sysinfo.SetSamplingDelay(Sysinfo::kMinSamplingDelay);
		ASSERT_TRUE(WaitUntil([] { return SamplerThreads() == 1; }));
		snooze(50000);   // its first call, which finds nobody
		long asleep = SamplerWakeups();
		snooze(300000);   // thirty periods
		EXPECT_LE(SamplerWakeups() - asleep, 1) << "woken while nobody subscribes";

		sysinfo.AddMessenger(BMessenger(looper));
		EXPECT_TRUE(recorder.WaitFor(3)) << "the subscriber woke no sampling";
		EXPECT_GT(SamplerWakeups() - asleep, 2);

		ASSERT_EQ(sysinfo.RemoveMessenger(BMessenger(looper)), B_OK);
		snooze(50000);
		asleep = SamplerWakeups();
		size_t delivered = recorder.Deliveries().size();
		snooze(300000);
		EXPECT_LE(SamplerWakeups() - asleep, 1) << "woken after the last subscriber left";
		EXPECT_EQ(recorder.Deliveries().size(), delivered);
	}
	looper->Lock();
	looper->Quit();
	EXPECT_TRUE(WaitUntil([] { return SamplerThreads() == 0; }));
}
