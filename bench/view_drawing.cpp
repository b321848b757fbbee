// The window path of a chart's refresh: from another thread, lock the window, scroll a chart
// view by one column (CopyBits), draw the new column's line, and unlock, which presents the
// damage to a headless display. Measures the view layer's overhead (clipping regions, damage,
// presenting) on top of the renderer's own costs in bench_render.
#include <memory>

#include <benchmark/benchmark.h>

#include "kit/display/headless/HeadlessDisplay.h"
#include "kit/interface/View.h"
#include "kit/interface/Window.h"

namespace {

void ChartColumnThroughWindow(benchmark::State& state)
{
	kit::Display::SetDefault(std::make_unique<kit::HeadlessDisplay>(1024, 768));
	auto* window = new BWindow(BRect(38, 222, 422, 429), "bench", B_TITLED_WINDOW, 0);
	auto* chart = new BView(BRect(3, 20, 380, 200), "chart", B_FOLLOW_ALL, B_WILL_DRAW);
	// A few siblings and a child, as a holder with a dragger would have.
	chart->AddChild(new BView(BRect(370, 170, 376, 176), "dragger", B_FOLLOW_NONE, 0));
	window->AddChild(chart);
	window->AddChild(new BView(BRect(0, 0, 384, 15), "menu", B_FOLLOW_NONE, 0));
	window->Show();
	float y = 0;
	for (auto _ : state) {
		chart->LockLooper();
		BRect bounds = chart->Bounds();
		chart->CopyBits(BRect(1, 0, bounds.right, bounds.bottom),
			BRect(0, 0, bounds.right - 1, bounds.bottom));
		chart->SetHighColor(100, 100, 220);
		chart->StrokeLine(BPoint(bounds.right, bounds.bottom), BPoint(bounds.right, y));
		chart->UnlockLooper();
		y = y > bounds.bottom ? 0 : y + 1;
	}
	window->Lock();
	window->Quit();
	kit::Display::SetDefault(nullptr);
}
BENCHMARK(ChartColumnThroughWindow)->MinTime(0.1);

}  // namespace

BENCHMARK_MAIN();
