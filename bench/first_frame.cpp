// The time from starting Kez on empty settings (a first start) to the first frame of its six
// default charts on the X server, over a few starts on one private server (goal: under 150 ms).
// The signal is outside Kez: the server's own pixels of the window, polled every millisecond.
#include <algorithm>
#include <cstdio>

#include "bench/KezProcess.h"

int main(int argc, char** argv)
{
	int starts = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
	bench::XServer server;
	std::vector<double> window, charts;
	for (int i = 0; i < starts; i++) {
		bench::PrivateFolders folders;
		bench::ScreenWatch watch(server.Name());
		auto start = bench::Clock::now();
		pid_t kez = bench::Spawn({bench::KezPath()}, folders.Environment(server.Name()));
		bench::FirstFrame frame = bench::WaitForFirstFrame(watch, start);
		bench::Stop(kez);
		if (frame.chartsMs < 0) {
			std::fprintf(stderr, "start %d: the charts never appeared\n", i + 1);
			return 1;
		}
		window.push_back(frame.windowMs);
		charts.push_back(frame.chartsMs);
	}
	auto report = [](const char* what, std::vector<double> values) {
		std::sort(values.begin(), values.end());
		std::printf("%-32s min %6.1f ms  median %6.1f ms  max %6.1f ms\n", what, values.front(),
			values[values.size() / 2], values.back());
	};
	std::printf("first start to screen, %d starts (goal: charts under 150 ms)\n", starts);
	report("main window viewable", window);
	report("six charts drawn", charts);
	return 0;
}
