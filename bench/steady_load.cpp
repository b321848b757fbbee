// What Kez costs the machine with its default window, side by side in one run: Kez on a
// private X server against the bare reads of the same /proc counters at the same rate, for
// SECONDS (the first argument, or $BENCH_SECONDS; 60 by default). Kez's CPU (utime + stime), memory and threads,
// the server's CPU, and the X traffic (the bytes both ways on Kez's connection, counted by a
// forwarder between the two). Shared images carry the pixels past the connection, so a second
// Kez on a server without MIT-SHM measures what the pixels weigh on the wire.
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "bench/BareReads.h"
#include "bench/KezProcess.h"

namespace {

// The sampler's default period.
constexpr long kPeriodNanos = 184650 * 1000L;

// A child that reads the counters once a period until it is stopped.
pid_t StartBareReads()
{
	pid_t pid = fork();
	if (pid != 0)
		return pid;
	prctl(PR_SET_PDEATHSIG, SIGKILL);
	BareReads().ReadEvery(kPeriodNanos);
}

struct Run {
	const char* name;
	pid_t pid;
	bench::ProcessCounters before, after;
};

}  // namespace

int main(int argc, char** argv)
{
	const char* given = argc > 1 ? argv[1] : std::getenv("BENCH_SECONDS");
	int seconds = given != nullptr ? std::max(1, std::atoi(given)) : 60;
	bench::XServer shared;
	bench::XServer wire({"-extension", "MIT-SHM"});
	bench::XTrafficCounter sharedTraffic(shared.Name()), wireTraffic(wire.Name());
	bench::PrivateFolders sharedFolders, wireFolders;
	auto start = bench::Clock::now();
	pid_t kez = bench::Spawn({bench::KezPath()}, sharedFolders.Environment(sharedTraffic.Name()));
	pid_t kezOnWire = bench::Spawn({bench::KezPath()}, wireFolders.Environment(wireTraffic.Name()));
	for (const std::string* display : {&shared.Name(), &wire.Name()}) {
		bench::ScreenWatch watch(*display);
		if (bench::WaitForFirstFrame(watch, start).chartsMs < 0) {
			std::fprintf(stderr, "Kez on %s never drew its charts\n", display->c_str());
			return 1;
		}
	}
	pid_t bare = StartBareReads();
	// Past the start's own work.
	std::this_thread::sleep_for(std::chrono::seconds(1));

	std::vector<Run> runs = {{"Kez", kez, {}, {}}, {"bare reads", bare, {}, {}},
		{"X server of Kez", shared.Pid(), {}, {}}, {"Kez, no MIT-SHM", kezOnWire, {}, {}},
		{"X server, no MIT-SHM", wire.Pid(), {}, {}}};
	for (Run& run : runs)
		run.before = bench::CountersOf(run.pid);
	unsigned long long sharedBytes = sharedTraffic.Bytes(), wireBytes = wireTraffic.Bytes();
	auto begin = bench::Clock::now();
	std::this_thread::sleep_for(std::chrono::seconds(seconds));
	for (Run& run : runs)
		run.after = bench::CountersOf(run.pid);
	sharedBytes = sharedTraffic.Bytes() - sharedBytes;
	wireBytes = wireTraffic.Bytes() - wireBytes;
	double elapsed = std::chrono::duration<double>(bench::Clock::now() - begin).count();
	bench::Stop(kez);
	bench::Stop(kezOnWire);
	kill(bare, SIGKILL);
	waitpid(bare, nullptr, 0);

	std::printf("default window over %.1f s, sampling every %ld us\n", elapsed, kPeriodNanos / 1000);
	std::printf("%-22s %10s %8s %9s %9s %8s\n", "", "CPU ms", "CPU %", "RSS KiB", "peak KiB",
		"threads");
	for (const Run& run : runs) {
		double cpu = run.after.cpuSeconds - run.before.cpuSeconds;
		std::printf("%-22s %10.0f %8.3f %9ld %9ld %8ld\n", run.name, cpu * 1000,
			100 * cpu / elapsed, run.after.rssKiB, run.after.peakRssKiB, run.after.threads);
	}
	auto cpu = [](const Run& run) { return run.after.cpuSeconds - run.before.cpuSeconds; };
	std::printf("X traffic, both ways: %.1f KiB/s with MIT-SHM, %.1f KiB/s without\n",
		double(sharedBytes) / elapsed / 1024, double(wireBytes) / elapsed / 1024);
	// A clock tick is 10 ms: a bare reads total of zero is below what /proc can tell.
	if (cpu(runs[1]) > 0)
		std::printf("ratio_kez_to_bare_reads %.1f  ratio_kez_and_server_to_bare_reads %.1f\n",
			cpu(runs[0]) / cpu(runs[1]), (cpu(runs[0]) + cpu(runs[2])) / cpu(runs[1]));
	else
		std::printf("bare reads used under one clock tick: no ratio\n");
	return 0;
}
