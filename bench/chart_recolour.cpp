// A colour change on a strip chart: one pass over a 400 x 200 image rewriting the pixels of
// the old colour (half of them here), as the colour settings do on every pick.
#include <memory>

#include <benchmark/benchmark.h>

#include "charts/ChartView.h"
#include "kit/interface/Bitmap.h"

namespace {

constexpr rgb_color kFirst = {100, 100, 220, 255};
constexpr rgb_color kSecond = {220, 100, 100, 255};

// A chart (in no window, so nothing is drawn on screen) whose left half shows slot 0.
std::unique_ptr<ChartView> HalfFilledChart()
{
	BMessage settings;
	settings.AddRect("_frame", BRect(0, 0, 399, 199));
	auto chart = std::make_unique<ChartView>(&settings);
	chart->SetChartColor(kFirst, 0);
	auto* image = const_cast<BBitmap*>(chart->Image());
	image->Lock();
	BView* view = image->ChildAt(0);
	view->SetHighColor(kFirst);
	view->FillRect(BRect(0, 0, 199, 199));
	view->Sync();
	image->Unlock();
	return chart;
}

void ChartColour400x200(benchmark::State& state)
{
	auto chart = HalfFilledChart();
	bool first = true;
	for (auto _ : state) {
		first = !first;
		chart->SetChartColor(first ? kFirst : kSecond, 0);
	}
	state.counters["pixels/s"] = benchmark::Counter(double(state.iterations()) * 400 * 200,
		benchmark::Counter::kIsRate);
}
BENCHMARK(ChartColour400x200);

void BackgroundColour400x200(benchmark::State& state)
{
	auto chart = HalfFilledChart();
	bool first = true;
	for (auto _ : state) {
		first = !first;
		chart->SetBackgroundColor(first ? rgb_color{0, 0, 0, 255} : rgb_color{0, 0, 60, 255});
	}
	state.counters["pixels/s"] = benchmark::Counter(double(state.iterations()) * 400 * 200,
		benchmark::Counter::kIsRate);
}
BENCHMARK(BackgroundColour400x200);

}  // namespace

BENCHMARK_MAIN();
