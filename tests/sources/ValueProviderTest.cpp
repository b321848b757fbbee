// ValueProvider on hand-made ghost pairs: the value arithmetic, the texts, the names, the
// smoothing, and inputs that would divide by zero or index past an array.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kit/app/Message.h"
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
	cut.message.ReplaceData("sn:RCPUTD", B_RAW_TYPE, std::vector<uint8>(20, 1).data(), 20);
	SysinfoNode node(&cut.message);
	EXPECT_EQ(node.PerCpuCount(), 2);
	EXPECT_EQ(ValueProvider(VPT_CPU_LOAD + 10, 0).Value(cut.sysinfo.get(), &node), 0);
	EXPECT_EQ(ValueProvider(VPT_CPU_LOAD + 10, VPF_AVERAGE).Value(cut.sysinfo.get(), &node), 0);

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
	ProviderSample busy(1, 200000, {200000});
	ProviderSample idle(1, 200000, {0});
	ValueProvider provider(VPT_CPU_LOAD, VPF_EXP_AVERAGE);
	const double expected[] = {1, 0.5, 1.0 / 3, 0.25, 0.2, 1.0 / 6};
	for (int call = 0; call < 6; call++) {
		ProviderSample& sample = call == 0 ? busy : idle;
		EXPECT_NEAR(provider.Value(sample.sysinfo.get(), sample.node.get()), expected[call], 1e-6)
			<< "call " << call + 1;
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
