// One refresh of a strip chart (one new column into the image and onto the screen of a
// headless display) for charts 100 and 2000 pixels wide, outside page jumps. The cost must
// not grow with the width (goal: the same within 1.2; "ratio_2000_to_100").
#include <chrono>
#include <memory>

#include <benchmark/benchmark.h>

#include "charts/ChartView.h"
#include "kit/display/headless/HeadlessDisplay.h"
#include "kit/interface/Window.h"
#include "kit/kernel/OS.h"
#include "sampler/Sysinfo.h"
#include "sources/ValueProvider.h"

namespace {

constexpr int kBatch = 40;

struct StripChart {
	StripChart(BWindow* window, float width, float top) : chart(new ChartView())
	{
		chart->ResizeTo(width, 29);
		chart->MoveTo(0, top);
		BMessage source;
		source.AddInt32("Target", VPT_USED_MEMORY);
		chart->AddValueProvider(&source, -1);
		window->AddChild(chart);   // owned by the window
	}

	// `kBatch` refreshes, timed; a chart that would fill up on the way starts afresh first
	// (untimed), so that no page jump is measured.
	double Batch(const Sysinfo* sysinfo, bigtime_t* now)
	{
		if (chart->CurrentX() + kBatch >= chart->Bounds().right) {
			chart->SetMode(ChartView::MODE_GAUGE);
			chart->SetMode(ChartView::MODE_CHART);
		}
		const SysinfoNode* node = sysinfo->NodeAt(0);
		auto start = std::chrono::steady_clock::now();
		for (int i = 0; i < kBatch; i++) {
			*now += 30000;   // past the rate limit
			chart->Refresh(sysinfo, node, *now);
		}
		return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
			.count() / kBatch;
	}

	ChartView* chart;   // owned by the window
};

void BM_StripChartRefresh(benchmark::State& state)
{
	kit::Display::SetDefault(std::make_unique<kit::HeadlessDisplay>(2100, 200));
	auto sysinfo = std::make_unique<Sysinfo>(10, Sysinfo::Cycles::kManual);
	sysinfo->SetSamplingDelay(0);
	for (int i = 0; i < 3; i++)
		sysinfo->Sample();
	auto* window = new BWindow(BRect(0, 0, 2050, 99), "bench", B_TITLED_WINDOW, 0);
	StripChart narrow(window, 99, 0);
	StripChart wide(window, 1999, 40);
	window->Show();
	bigtime_t now = system_time() + 1000000;
	double narrowNanos = 0, wideNanos = 0;
	for (auto _ : state) {
		// Interleaved so both see the same machine load.
		narrowNanos += narrow.Batch(sysinfo.get(), &now);
		wideNanos += wide.Batch(sysinfo.get(), &now);
	}
	state.counters["width_100_ns"] = narrowNanos / double(state.iterations());
	state.counters["width_2000_ns"] = wideNanos / double(state.iterations());
	state.counters["ratio_2000_to_100"] = wideNanos / narrowNanos;
	window->Lock();
	window->Quit();
	kit::Display::SetDefault(nullptr);
}
BENCHMARK(BM_StripChartRefresh)->MinTime(0.5)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
