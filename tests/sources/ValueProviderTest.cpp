// ValueProvider on hand-made ghost pairs: the value arithmetic, the texts, the names, the
// smoothing, and inputs that would divide by zero or index past an array.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "kit/app/Message.h"
#include "sampler/SampleLayout.h"
#include "sources/ValueProvider.h"
#include "tests/support/GhostSample.h"

namespace {

// A remote sample built by hand: `cpus` processors, one period of `period` µs in which
// processor c was busy busy[c] µs, over a history of twice that.
system_info Record(int32 cpus)
{
	system_info info{};
	info.cpu_count = cpus;
	info.max_pages = 4000;
	info.used_pages = 3000;
	info.max_sems = 4096;
	info.used_sems = 312;
	info.max_teams = 100;
	info.used_teams = 25;
	info.max_threads = 1000;
	info.used_threads = 250;
	info.max_ports = 0;   // an unreadable table
	info.used_ports = 7;
	return info;
}

struct ProviderSample : test::GhostSample {
	explicit ProviderSample(int32 cpus, bigtime_t period, std::vector<bigtime_t> busy)
		:
		GhostSample(Record(cpus), period, busy)
	{
	}

	double Value(vptarget_t target, int32 flags = 0)
	{
		return ValueProvider(target, flags).Value(sysinfo.get(), node.get());
	}
	std::string Text(vptarget_t target, int32 flags = 0)
	{
		char text[64];
		ValueProvider(target, flags).GetValueString(text, sizeof(text), sysinfo.get(), node.get());
		return text;
	}

};

std::string Name(vptarget_t target, long flags)
{
	return ValueProvider::Name(target, flags).get();
}

}  // namespace

TEST(ValueProviderTest, ProcessorTargets)
{
	ProviderSample sample(2, 200000, {50000, 200400});
	EXPECT_DOUBLE_EQ(sample.Value(VPT_CPU_LOAD), 0.25);
	EXPECT_EQ(sample.Text(VPT_CPU_LOAD), "25.0 %");
	EXPECT_DOUBLE_EQ(sample.Value(VPT_CPU_IDLE), 0.75);
	EXPECT_DOUBLE_EQ(sample.Value(VPT_CPU_LOAD + 2), 1.0) << "busy past the period is clipped";
	EXPECT_LT(sample.Value(VPT_CPU_IDLE + 2), 0) << "and idle is not";
	EXPECT_DOUBLE_EQ(sample.Value(VPT_CPU_LOAD, VPF_AVERAGE), 0.125);
	EXPECT_DOUBLE_EQ(sample.Value(VPT_ALL_CPUS_LOAD), 250400.0 / 2 / 200000);
	EXPECT_NEAR(sample.Value(VPT_ALL_CPUS_IDLE), 1 - 125200.0 / 200000, 1e-6);
	EXPECT_DOUBLE_EQ(sample.Value(VPT_ALL_CPUS_LOAD, VPF_AVERAGE), 250400.0 / 2 / 400000);
	EXPECT_EQ(sample.Value(VPT_CPU_LOAD + 4), 0) << "a third processor does not exist";
	EXPECT_EQ(sample.Text(VPT_CPU_LOAD + 4), "0.0 %");
}

TEST(ValueProviderTest, DamagedProcessorCountsAndPeriodsGiveZero)
{
	// A count that claims 64 processors over an array of two whole values and a half.
	ProviderSample cut(64, 200000, {50000, 100000});
	// The array was added as fixed-size items: a new length needs a new field.
	auto setValues = [&cut](const void* bytes, ssize_t size) {
		cut.message.RemoveName("sn:RCPUTD");
		ASSERT_EQ(cut.message.AddData("sn:RCPUTD", B_RAW_TYPE, bytes, size, false), B_OK);
	};
	setValues(std::vector<uint8>(20, 1).data(), 20);
	SysinfoNode node(&cut.message);
	EXPECT_EQ(node.PerCpuCount(), 2);
	EXPECT_EQ(ValueProvider(VPT_CPU_LOAD + 10, 0).Value(cut.sysinfo.get(), &node), 0);
	EXPECT_EQ(ValueProvider(VPT_CPU_LOAD + 10, VPF_AVERAGE).Value(cut.sysinfo.get(), &node), 0);
	// More values than the processor targets reach are not kept.
	std::vector<bigtime_t> many(3000, 100000);
	setValues(many.data(), ssize_t(many.size() * 8));
	EXPECT_EQ(SysinfoNode(&cut.message).PerCpuCount(), 1025);

	ProviderSample none(0, 200000, {});
	for (vptarget_t target : {VPT_CPU_LOAD, VPT_CPU_IDLE, VPT_ALL_CPUS_IDLE, VPT_ALL_CPUS_LOAD})
		EXPECT_EQ(none.Value(target), 0) << target;

	ProviderSample still(1, 0, {0});
	for (vptarget_t target : {VPT_CPU_LOAD, VPT_CPU_IDLE, VPT_ALL_CPUS_IDLE, VPT_ALL_CPUS_LOAD})
		EXPECT_EQ(still.Value(target), 0) << "zero period, target " << target;
	EXPECT_EQ(still.Value(VPT_ALLOCATED_PORTS), 0) << "zero table size";
	EXPECT_EQ(still.Value(9999), 0);
	EXPECT_EQ(still.Value(-3), 0);
}

TEST(ValueProviderTest, TablesAndTexts)
{
	ProviderSample sample(1, 200000, {0});
	EXPECT_DOUBLE_EQ(sample.Value(VPT_FREE_MEMORY), 0.25);
	EXPECT_DOUBLE_EQ(sample.Value(VPT_USED_MEMORY), 0.75);
	EXPECT_DOUBLE_EQ(sample.Value(VPT_ALLOCATED_TEAMS), 0.25);
	EXPECT_DOUBLE_EQ(sample.Value(VPT_AVAILABLE_THREADS), 0.75);
	EXPECT_EQ(sample.Text(VPT_FREE_MEMORY), "3.9 MB");
	EXPECT_EQ(sample.Text(VPT_ALLOCATED_SEMS, VPF_AVERAGE | VPF_EXP_AVERAGE), "312 sems");
	EXPECT_EQ(sample.Text(VPT_AVAILABLE_SEMS), "3784 sems");
	EXPECT_EQ(sample.Text(VPT_ALLOCATED_TEAMS), "25 teams");
	EXPECT_EQ(sample.Text(VPT_AVAILABLE_THREADS), "750 threads");
	EXPECT_EQ(sample.Text(VPT_AVAILABLE_PORTS), "-7 ports");

	struct Case {
		long pages;
		const char* text;
	} cases[] = {{1000, "3.9 MB"}, {100, "400.0 kB"}, {0, "nothing"}, {256, "1.0 MB"},
		{3000000000L, "11718750.0 MB"}};
	for (const Case& c : cases) {
		char text[32];
		ValueProvider::PrintMemory(text, sizeof(text), c.pages);
		EXPECT_STREQ(text, c.text) << c.pages;
	}
	char tiny[4];
	EXPECT_EQ(ValueProvider::PrintMemory(tiny, sizeof(tiny), 100), 8);
	EXPECT_STREQ(tiny, "400");
}

TEST(ValueProviderTest, SmoothingIsAMeanThenFiveSixthsOfThePrevious)
{
	// The busy fractions of successive samples and what the smoothing gives for them. Only
	// the result is clipped to 1: a busy time past the period counts in full.
	struct Case {
		std::vector<double> busy;
		std::vector<double> smoothed;
	} cases[] = {
		{{1, 0, 0, 0, 0, 0}, {1, 0.5, 1.0 / 3, 0.25, 0.2, 1.0 / 6}},
		{{1.5, 0}, {1, 0.75}},
	};
	for (const Case& c : cases) {
		ValueProvider provider(VPT_CPU_LOAD, VPF_EXP_AVERAGE);
		for (size_t call = 0; call < c.busy.size(); call++) {
			ProviderSample sample(1, 200000, {bigtime_t(c.busy[call] * 200000)});
			EXPECT_NEAR(provider.Value(sample.sysinfo.get(), sample.node.get()), c.smoothed[call],
				1e-6) << "first busy " << c.busy[0] << ", call " << call + 1;
		}
	}
}

TEST(ValueProviderTest, NamesAndArchives)
{
	EXPECT_EQ(Name(3, 1), "CPU 2 average idle");
	EXPECT_EQ(Name(2, 0), "CPU 1");
	EXPECT_EQ(Name(2049, 1), "CPU 1025 average idle");
	EXPECT_EQ(Name(2051, 2), "All CPUs (exp. averaged)");
	EXPECT_EQ(Name(2050, 3), "All CPUs average idle (exp. averaged)");
	EXPECT_EQ(Name(2053, 1), "Used memory");
	EXPECT_EQ(Name(2065, 0), "Allocated ports");
	EXPECT_EQ(Name(2054, 0), "Unknown source");

	BMessage empty;
	EXPECT_EQ(ValueProvider(&empty).Target(), VPT_CPU_LOAD);
	BMessage archive;
	EXPECT_EQ(ValueProvider(VPT_FREE_MEMORY, VPF_EXP_AVERAGE).Archive(&archive), B_OK);
	ValueProvider restored(&archive);
	EXPECT_EQ(restored.Target(), VPT_FREE_MEMORY);
	EXPECT_EQ(restored.Flags(), VPF_EXP_AVERAGE);
}

namespace {

// Sets the sampler's sums apart from the newest node's values, so that a value read from the
// wrong one shows: a history of `period` µs in which processor c was busy busy[c] µs.
void SetHistory(ProviderSample& sample, bigtime_t period, const std::vector<bigtime_t>& busy)
{
	const void* data = nullptr;
	ssize_t size = 0;
	ASSERT_EQ(sample.message.FindData("si:Body", B_RAW_TYPE, &data, &size), B_OK);
	std::vector<uint8> body(static_cast<const uint8*>(data), static_cast<const uint8*>(data) + size);
	bigtime_t total = 0;
	for (bigtime_t b : busy)
		total += b;
	SampleLayout::Put<int64>(body.data(), SampleLayout::kTimeDeltaSum, period);
	SampleLayout::Put<int64>(body.data(), SampleLayout::kCpuTotalDeltaSum, total);
	// The same lengths as before: the fields were added as fixed-size items.
	ASSERT_EQ(sample.message.ReplaceData("si:Body", B_RAW_TYPE, body.data(), size), B_OK);
	ASSERT_EQ(sample.message.ReplaceData("si:TRCPUTD", B_RAW_TYPE, busy.data(),
		ssize_t(busy.size() * sizeof(bigtime_t))), B_OK);
	sample.sysinfo = std::make_unique<Sysinfo>(&sample.message);
}

}  // namespace

TEST(ValueProviderTest, AveragesComeFromTheHistoryAndTheRestFromTheNewestNode)
{
	// The newest 200 ms: the processors busy 50 and 150 ms. The history, one second: 100 and
	// 700 ms.
	ProviderSample sample(2, 200000, {50000, 150000});
	SetHistory(sample, 1000000, {100000, 700000});
	struct Case {
		vptarget_t target;
		int32 flags;
		double value;
	} cases[] = {
		{VPT_CPU_LOAD, 0, 0.25}, {VPT_CPU_IDLE, 0, 0.75},
		{VPT_CPU_LOAD + 2, 0, 0.75}, {VPT_CPU_IDLE + 2, 0, 0.25},
		{VPT_CPU_LOAD, VPF_AVERAGE, 0.1}, {VPT_CPU_IDLE, VPF_AVERAGE, 0.9},
		{VPT_CPU_LOAD + 2, VPF_AVERAGE, 0.7}, {VPT_CPU_IDLE + 2, VPF_AVERAGE, 0.3},
		{VPT_ALL_CPUS_LOAD, 0, 0.5}, {VPT_ALL_CPUS_IDLE, 0, 0.5},
		{VPT_ALL_CPUS_LOAD, VPF_AVERAGE, 0.4}, {VPT_ALL_CPUS_IDLE, VPF_AVERAGE, 0.6},
	};
	for (const Case& c : cases)
		EXPECT_NEAR(sample.Value(c.target, c.flags), c.value, 1e-6) << c.target << " flags " << c.flags;
	EXPECT_EQ(sample.Text(VPT_CPU_IDLE + 2, VPF_AVERAGE), "30.0 %");

	// All processors idle takes the mean busy time in whole microseconds, the load does not:
	// 3 µs over two processors in 8 µs.
	ProviderSample odd(2, 8, {2, 1});
	EXPECT_DOUBLE_EQ(odd.Value(VPT_ALL_CPUS_IDLE), (8.0 - 1) / 8);
	EXPECT_DOUBLE_EQ(odd.Value(VPT_ALL_CPUS_LOAD), 1.5 / 8);
}

TEST(ValueProviderTest, EveryTableHasItsOwnValueAndText)
{
	ProviderSample sample(1, 200000, {0});
	system_info& info = sample.node->info;
	info.max_pages = 4000;
	info.used_pages = 1000;
	// Every table of another size, so that a fraction of the wrong table shows.
	info.max_sems = 2000;
	info.used_sems = 200;
	info.max_teams = 500;
	info.used_teams = 100;
	info.max_threads = 1000;
	info.used_threads = 300;
	info.max_ports = 2500;
	info.used_ports = 1000;
	struct Case {
		vptarget_t target;
		double value;
		const char* text;
	} cases[] = {
		{VPT_FREE_MEMORY, 0.75, "11.7 MB"}, {VPT_USED_MEMORY, 0.25, "3.9 MB"},
		{VPT_AVAILABLE_SEMS, 0.9, "1800 sems"}, {VPT_ALLOCATED_SEMS, 0.1, "200 sems"},
		{VPT_AVAILABLE_TEAMS, 0.8, "400 teams"}, {VPT_ALLOCATED_TEAMS, 0.2, "100 teams"},
		{VPT_AVAILABLE_THREADS, 0.7, "700 threads"}, {VPT_ALLOCATED_THREADS, 0.3, "300 threads"},
		{VPT_AVAILABLE_PORTS, 0.6, "1500 ports"}, {VPT_ALLOCATED_PORTS, 0.4, "1000 ports"},
	};
	for (const Case& c : cases) {
		// The averaging flag is the processors' alone; the texts ignore both flags.
		for (int32 flags : {0, int32(VPF_AVERAGE)})
			EXPECT_DOUBLE_EQ(sample.Value(c.target, flags), c.value) << c.target << " flags " << flags;
		EXPECT_EQ(sample.Text(c.target, VPF_AVERAGE | VPF_EXP_AVERAGE), c.text) << c.target;
	}
}

TEST(ValueProviderTest, AProcessorBeyondTheCountGivesZeroAndIsNotSmoothed)
{
	// Records of one processor, one of them with a second processor's values anyway.
	ProviderSample two(2, 200000, {50000, 150000});
	ProviderSample oneWithTwoValues(1, 200000, {50000, 150000});
	ProviderSample one(1, 200000, {50000});
	for (int32 flags : {0, int32(VPF_AVERAGE)})
		EXPECT_EQ(oneWithTwoValues.Value(VPT_CPU_LOAD + 2, flags), 0) << flags;

	// Smoothed: 0.75, then 0 left out of the mean, then the mean of two 0.75.
	ValueProvider smoothed(VPT_CPU_LOAD + 2, VPF_EXP_AVERAGE);
	ProviderSample* steps[] = {&two, &one, &oneWithTwoValues, &two};
	const double expected[] = {0.75, 0, 0, 0.75};
	for (size_t i = 0; i < std::size(steps); i++) {
		EXPECT_NEAR(smoothed.Value(steps[i]->sysinfo.get(), steps[i]->node.get()), expected[i], 1e-6)
			<< "step " << i;
	}
}
