// Sampler costs, side by side in one run:
//  - one full-history cycle against the bare reads of the same /proc sources (goal: at most
//    1.3 times; the ratio is printed as "ratio_to_bare_reads");
//  - Value() over histories of 10 and 200 nodes (goal: the same cost; "ratio_200_to_10").
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include "bench/BareReads.h"
#include "kit/app/Looper.h"
#include "kit/kernel/OS.h"
#include "sampler/Sysinfo.h"
#include "sampler/SysinfoNode.h"
#include "sources/ValueProvider.h"

namespace {

// A looper that is never run: the sampler's one sample stays pending, so a cycle sends
// nothing and measures the sampling alone.
BLooper* StalledLooper()
{
	static BLooper* looper = new BLooper("stalled");
	return looper;
}

std::unique_ptr<Sysinfo> FullSampler(int16 nodes)
{
	auto sysinfo = std::make_unique<Sysinfo>(nodes, Sysinfo::Cycles::kManual);
	sysinfo->SetSamplingDelay(0);
	sysinfo->AddMessenger(BMessenger(StalledLooper()));
	for (int i = 0; i < nodes + 2; i++)
		sysinfo->Sample();
	return sysinfo;
}

template<typename Work>
double NanosPerCall(Work work, int calls)
{
	auto start = std::chrono::steady_clock::now();
	for (int i = 0; i < calls; i++)
		work();
	return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
		.count() / calls;
}

void BM_SamplerCycle(benchmark::State& state)
{
	auto sysinfo = FullSampler(10);
	BareReads bare;
	double cycle = 0, reads = 0;
	for (auto _ : state) {
		// Interleaved so both see the same machine load.
		cycle += NanosPerCall([&] { sysinfo->Sample(); }, 20);
		reads += NanosPerCall([&] { bare.Read(); }, 20);
	}
	state.counters["cycle_ns"] = cycle / double(state.iterations());
	state.counters["bare_reads_ns"] = reads / double(state.iterations());
	state.counters["ratio_to_bare_reads"] = cycle / reads;
}
BENCHMARK(BM_SamplerCycle)->MinTime(0.5)->Unit(benchmark::kMicrosecond);

void BM_ValueByHistoryLength(benchmark::State& state)
{
	auto shortHistory = FullSampler(10);
	auto longHistory = FullSampler(200);
	std::vector<ValueProvider> providers;
	for (vptarget_t target : {VPT_CPU_LOAD, VPT_ALL_CPUS_LOAD, VPT_USED_MEMORY})
		for (int32 flags : {0, int32(VPF_AVERAGE)})
			providers.emplace_back(target, flags);
	auto values = [&](Sysinfo& sysinfo) {
		double sum = 0;
		for (ValueProvider& provider : providers)
			sum += provider.Value(&sysinfo, sysinfo.NodeAt(0));
		benchmark::DoNotOptimize(sum);
	};
	double at10 = 0, at200 = 0;
	for (auto _ : state) {
		at10 += NanosPerCall([&] { values(*shortHistory); }, 1000);
		at200 += NanosPerCall([&] { values(*longHistory); }, 1000);
	}
	state.counters["history_10_ns"] = at10 / double(state.iterations());
	state.counters["history_200_ns"] = at200 / double(state.iterations());
	state.counters["ratio_200_to_10"] = at200 / at10;
}
BENCHMARK(BM_ValueByHistoryLength)->MinTime(0.3);

}  // namespace

BENCHMARK_MAIN();
