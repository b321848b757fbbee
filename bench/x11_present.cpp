// Sending damage to the X server: a one-pixel-wide column of a 400 x 200 window against the
// whole window, each presented and synced (so the time includes the server's work). Only
// damage is sent, so the column should cost a small fraction of the whole; the ratio is
// printed. Uses $DISPLAY, or starts a private Xvfb when it is unset; skips without one.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "kit/display/Display.h"
#include "kit/display/x11/X11Open.h"

extern char** environ;

namespace {

constexpr int32 kWidth = 400;
constexpr int32 kHeight = 200;

class NullListener : public kit::DisplayListener {
public:
	void DisplayEventArrived(const kit::DisplayEvent&) override {}
};

kit::Display* gDisplay = nullptr;
kit::DisplayWindowId gWindow = kit::kNoDisplayWindow;
std::vector<uint32> gPixels(size_t(kWidth) * kHeight, 0xff336699);

void PresentAndSync(benchmark::State& state, BRect rect)
{
	kit::PixelBuffer buffer{gPixels.data(), kWidth, kHeight, kWidth * 4};
	uint32 colour = 0;
	for (auto _ : state) {
		// A new colour each time, so every send carries changed pixels.
		gPixels[size_t(rect.top) * kWidth + size_t(rect.left)] = 0xff000000 | colour++;
		gDisplay->Present(gWindow, buffer, &rect, 1);
		gDisplay->Sync();
	}
}

void BM_PresentColumn(benchmark::State& state)
{
	PresentAndSync(state, BRect(200, 0, 200, kHeight - 1));
}
BENCHMARK(BM_PresentColumn)->MinTime(0.2);

void BM_PresentWholeWindow(benchmark::State& state)
{
	PresentAndSync(state, BRect(0, 0, kWidth - 1, kHeight - 1));
}
BENCHMARK(BM_PresentWholeWindow)->MinTime(0.2);

// Keeps each benchmark's time per iteration for the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
	void ReportRuns(const std::vector<Run>& runs) override
	{
		for (const Run& run : runs)
			times[run.benchmark_name()] = run.GetAdjustedRealTime();
		ConsoleReporter::ReportRuns(runs);
	}
	std::map<std::string, double> times;
};

// A private Xvfb, ended at exit; returns its display name or "".
std::string StartXvfb(pid_t* pid)
{
	int fds[2];
	if (pipe(fds) != 0)
		return {};
	std::string fd = std::to_string(fds[1]);
	const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
		"-nolisten", "tcp", nullptr};
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addclose(&actions, fds[0]);
	int result = posix_spawnp(pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv),
		environ);
	posix_spawn_file_actions_destroy(&actions);
	close(fds[1]);
	std::string number;
	pollfd poller{fds[0], POLLIN, 0};
	while (result == 0 && poll(&poller, 1, 10000) > 0) {
		char c;
		if (read(fds[0], &c, 1) != 1 || c == '\n')
			break;
		number += c;
	}
	close(fds[0]);
	return number.empty() ? std::string() : ":" + number;
}

}  // namespace

int main(int argc, char** argv)
{
	pid_t server = -1;
	std::string name;
	if (getenv("DISPLAY") == nullptr)
		name = StartXvfb(&server);
	std::unique_ptr<kit::Display> display = kit::OpenX11Display(name.empty() ? nullptr
		: name.c_str());
	if (display == nullptr) {
		printf("x11_present: skipped, no X server (install Xvfb or set DISPLAY)\n");
		return 0;
	}
	gDisplay = display.get();
	NullListener listener;
	kit::DisplayWindowSpec spec;
	spec.frame = BRect(10, 10, 10 + kWidth - 1, 10 + kHeight - 1);
	spec.title = "x11_present";
	gDisplay->CreateWindow(spec, &listener, &gWindow);
	gDisplay->Show(gWindow);

	benchmark::Initialize(&argc, argv);
	RatioReporter reporter;
	benchmark::RunSpecifiedBenchmarks(&reporter);
	double column = reporter.times["BM_PresentColumn/min_time:0.200"];
	double whole = reporter.times["BM_PresentWholeWindow/min_time:0.200"];
	if (column > 0 && whole > 0)
		printf("column / whole window: %.3f (goal: a small fraction)\n", column / whole);

	gDisplay->DestroyWindow(gWindow);
	display.reset();
	if (server > 0) {
		kill(server, SIGTERM);
		waitpid(server, nullptr, 0);
	}
	return 0;
}
