// Sending damage to the X server: a one-pixel-wide column of a 400 x 200 window against the
// whole window. Only damage is sent, so the column should cost a small fraction of the whole.
//
// What is measured: batches of 128 frames, each frame one Present of the rectangle, and one
// Sync per batch, so the time covers copying the damage into the backend's image memory,
// the display thread sending it and the server taking it in, with one round trip shared by
// 128 frames. For contrast the same is timed with a Sync after every frame: there the round
// trip, which costs the same for both, hides most of the difference. Both ratios are printed.
// Uses $DISPLAY, or starts a private Xvfb when it is unset; skips without one.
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

constexpr int kBatch = 128;
const BRect kColumn(200, 0, 200, kHeight - 1);
const BRect kWhole(0, 0, kWidth - 1, kHeight - 1);

// `frames` presents of `rect`, then one Sync; per iteration.
void PresentFrames(benchmark::State& state, BRect rect, int frames)
{
	kit::PixelBuffer buffer{gPixels.data(), kWidth, kHeight, kWidth * 4};
	uint32 colour = 0;
	for (auto _ : state) {
		for (int i = 0; i < frames; i++) {
			// A new colour each time over the whole rectangle: the backend sends only pixels
			// that changed, and every one of these did.
			colour++;
			for (int32 y = int32(rect.top); y <= int32(rect.bottom); y++) {
				for (int32 x = int32(rect.left); x <= int32(rect.right); x++)
					gPixels[size_t(y) * kWidth + size_t(x)] = 0xff000000 | colour;
			}
			gDisplay->Present(gWindow, buffer, &rect, 1);
		}
		gDisplay->Sync();
	}
	state.SetItemsProcessed(state.iterations() * frames);
}

void BM_ColumnBatch(benchmark::State& state) { PresentFrames(state, kColumn, kBatch); }
void BM_WholeBatch(benchmark::State& state) { PresentFrames(state, kWhole, kBatch); }
void BM_ColumnSyncEach(benchmark::State& state) { PresentFrames(state, kColumn, 1); }
void BM_WholeSyncEach(benchmark::State& state) { PresentFrames(state, kWhole, 1); }
BENCHMARK(BM_ColumnBatch)->MinTime(0.2);
BENCHMARK(BM_WholeBatch)->MinTime(0.2);
BENCHMARK(BM_ColumnSyncEach)->MinTime(0.2);
BENCHMARK(BM_WholeSyncEach)->MinTime(0.2);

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
	auto ratio = [&](const char* column, const char* whole) {
		double a = reporter.times[std::string(column) + "/min_time:0.200"];
		double b = reporter.times[std::string(whole) + "/min_time:0.200"];
		return a > 0 && b > 0 ? a / b : 0.0;
	};
	printf("column / whole window, %d frames per sync: %.3f (goal: a small fraction)\n", kBatch,
		ratio("BM_ColumnBatch", "BM_WholeBatch"));
	printf("column / whole window, a sync per frame:  %.3f (the round trip dominates)\n",
		ratio("BM_ColumnSyncEach", "BM_WholeSyncEach"));

	gDisplay->DestroyWindow(gWindow);
	display.reset();
	if (server > 0) {
		kill(server, SIGTERM);
		waitpid(server, nullptr, 0);
	}
	return 0;
}
