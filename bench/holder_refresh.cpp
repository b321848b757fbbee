// What one sample costs on a real X server: a holder of six charts in a window the size of the
// default main window's Charts page, each chart refreshed as its MSG_SAMPLE would be (its window
// locked, presented when unlocked), against repainting the whole window. Counted are the
// pixel bytes the X11 backend sends and the time until the server has them, per refresh of
// all six charts. Goal: only the new columns and the changed value texts travel, not whole
// charts.
//
// Two kinds of refresh: "filling" charts (the image not yet full, so no page jump or scroll:
// what travels is exactly the columns and texts) and "full" charts in their steady state with
// the defaults' page sizes (three jump a page, three scroll by a column each sample, and a
// scroll moves every pixel of its chart). Each sample changes every value text; values change
// so that columns differ. Runs on a private Xvfb; skips without one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "charts/ChartView.h"
#include "charts/ChartViewHolder.h"
#include "kit/app/Messenger.h"
#include "kit/display/Display.h"
#include "kit/display/x11/X11Open.h"
#include "kit/interface/Window.h"
#include "sources/ValueProvider.h"
#include "tests/kit/display/x11/XvfbServer.h"
#include "tests/support/GhostSample.h"

namespace {

constexpr BRect kHolderFrame(0, 0, 376, 159);   // the defaults' "Rect"
constexpr int kBatch = 32;

// The sources of the six charts (record counters, so that the bench sets every value), and
// the defaults' mode, chart type, page size, value and border of each.
struct ChartLook {
	vptarget_t target;
	int16 mode;
	int16 type;
	float pageSize;
	bool showBorder;
};
constexpr ChartLook kLooks[] = {
	{VPT_ALLOCATED_SEMS, ChartView::MODE_CHART, ChartView::TYPE_LINE, 0.75f, true},
	{VPT_ALLOCATED_TEAMS, ChartView::MODE_GAUGE, ChartView::TYPE_SOLID, 0.75f, false},
	{VPT_ALLOCATED_THREADS, ChartView::MODE_CHART, ChartView::TYPE_LINE, 0.75f, true},
	{VPT_USED_MEMORY, ChartView::MODE_CHART, ChartView::TYPE_LINE, 1.0f, false},
	{VPT_FREE_MEMORY, ChartView::MODE_CHART, ChartView::TYPE_SOLID, 1.0f, true},
	{VPT_ALLOCATED_PORTS, ChartView::MODE_CHART, ChartView::TYPE_SOLID, 1.0f, false},
};

system_info Record()
{
	system_info info{};
	info.cpu_count = 1;
	info.max_sems = info.max_teams = info.max_threads = info.max_ports = 1000;
	info.max_pages = 1000;
	return info;
}

struct Bench {
	kit::Display* display = nullptr;   // the kit's default display
	BWindow* window = nullptr;         // quits at the end
	ChartViewHolder* holder = nullptr; // owned by the window
	test::GhostSample sample{Record(), 200000, {100000}};
	bigtime_t now = 0;
	int32 step = 0;
};
Bench* gBench = nullptr;

void Look(ChartView* chart, const ChartLook& look)
{
	BMessage source;
	source.AddInt32("Target", look.target);
	BMessage settings;
	settings.AddMessage("ValueProviders", &source);
	settings.AddMessage("ValueVP", &source);
	settings.AddInt16("Mode", look.mode);
	settings.AddInt16("ChartType", look.type);
	settings.AddFloat("PageSize", look.pageSize);
	settings.AddBool("ShowBorder", look.showBorder);
	std::unique_ptr<char[]> name = ValueProvider::Name(look.target, 0);
	settings.AddString("Title", name.get());
	chart->LoadPrefsFrom(&settings);
}

// One sample to every chart, each under its own lock as its own message would be.
void RefreshAll()
{
	Bench& b = *gBench;
	b.step++;
	system_info& info = b.sample.node->info;
	// Different values for every source, different again next time.
	info.used_sems = 100 + (b.step * 7) % 800;
	info.used_teams = 200 + (b.step * 11) % 700;
	info.used_threads = 300 + (b.step * 13) % 600;
	info.used_ports = 400 + (b.step * 17) % 500;
	info.used_pages = 500 + (b.step * 19) % 400;
	b.now += 200000;
	for (int32 i = 0; i < b.holder->CountCharts(); i++) {
		ChartView* chart = b.holder->ChartAt(i);
		b.window->Lock();
		chart->Refresh(b.sample.sysinfo.get(), b.sample.node.get(), b.now);
		b.window->Unlock();
	}
}

// Bytes each chart sends per refresh while filling, over `steps` refreshes (untimed).
std::vector<double> BytesPerChart(int steps)
{
	Bench& b = *gBench;
	std::vector<double> bytes(size_t(b.holder->CountCharts()), 0);
	for (int step = 0; step < steps; step++) {
		b.step++;
		b.sample.node->info.used_sems = 100 + (b.step * 7) % 800;
		b.sample.node->info.used_teams = 200 + (b.step * 11) % 700;
		b.sample.node->info.used_threads = 300 + (b.step * 13) % 600;
		b.sample.node->info.used_ports = 400 + (b.step * 17) % 500;
		b.sample.node->info.used_pages = 500 + (b.step * 19) % 400;
		b.now += 200000;
		for (int32 i = 0; i < b.holder->CountCharts(); i++) {
			b.display->Sync();
			kit::DisplayTraffic before = b.display->Traffic();
			b.window->Lock();
			b.holder->ChartAt(i)->Refresh(b.sample.sysinfo.get(), b.sample.node.get(), b.now);
			b.window->Unlock();
			b.display->Sync();
			bytes[size_t(i)] += double(b.display->Traffic().pixelBytes - before.pixelBytes) / steps;
		}
	}
	return bytes;
}

// Charts back to an empty image (untimed), so that the next batch neither jumps nor scrolls.
void Empty()
{
	Bench& b = *gBench;
	b.window->Lock();
	for (int32 i = 0; i < b.holder->CountCharts(); i++) {
		ChartView* chart = b.holder->ChartAt(i);
		if (chart->Mode() == ChartView::MODE_CHART) {
			chart->SetMode(ChartView::MODE_GAUGE);
			chart->SetMode(ChartView::MODE_CHART);
		}
	}
	b.window->Unlock();
	b.display->Sync();
}

// Runs `work` kBatch times then waits for the server; reports bytes and rectangles per call.
template <typename Work>
void Measure(benchmark::State& state, Work work, bool filling)
{
	Bench& b = *gBench;
	uint64 bytes = 0, rects = 0;
	for (auto _ : state) {
		if (filling) {
			state.PauseTiming();
			Empty();
			state.ResumeTiming();
		}
		kit::DisplayTraffic before = b.display->Traffic();
		for (int i = 0; i < kBatch; i++)
			work();
		b.display->Sync();
		kit::DisplayTraffic after = b.display->Traffic();
		bytes += after.pixelBytes - before.pixelBytes;
		rects += after.rects - before.rects;
	}
	double calls = double(state.iterations()) * kBatch;
	state.counters["bytes"] = double(bytes) / calls;
	state.counters["rects"] = double(rects) / calls;
	state.SetItemsProcessed(int64_t(calls));
}

void WholeRepaint()
{
	Bench& b = *gBench;
	b.window->Lock();
	b.holder->Invalidate();
	b.window->Unlock();
	// Answered once the update posted before it has been drawn and presented.
	BMessage reply;
	BMessenger(b.window).SendMessage('sync', &reply);
}

void BM_RefreshFilling(benchmark::State& state) { Measure(state, RefreshAll, true); }
void BM_RefreshFull(benchmark::State& state)
{
	// Past the first page of every chart before timing starts.
	for (int i = 0; i < 400; i++)
		RefreshAll();
	Measure(state, RefreshAll, false);
}
void BM_WholeRepaint(benchmark::State& state) { Measure(state, WholeRepaint, false); }
BENCHMARK(BM_RefreshFilling)->MinTime(0.3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshFull)->MinTime(0.3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeRepaint)->MinTime(0.3)->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
	void ReportRuns(const std::vector<Run>& runs) override
	{
		for (const Run& run : runs) {
			std::string name = run.benchmark_name();
			name = name.substr(0, name.find('/'));
			times[name] = run.GetAdjustedRealTime();
			bytes[name] = run.counters.count("bytes") ? double(run.counters.at("bytes")) : 0;
		}
		ConsoleReporter::ReportRuns(runs);
	}
	std::map<std::string, double> times;
	std::map<std::string, double> bytes;
};

}  // namespace

int main(int argc, char** argv)
{
	kit::test::XvfbServer server;
	std::unique_ptr<kit::Display> opened = server.Name().empty() ? nullptr
		: kit::OpenX11Display(server.Name().c_str());
	if (opened == nullptr) {
		printf("holder_refresh: skipped, no X server (install Xvfb)\n");
		return 0;
	}
	Bench b;
	b.display = opened.get();
	kit::Display::SetDefault(std::move(opened));
	gBench = &b;
	b.window = new BWindow(kHolderFrame.OffsetToCopy(20, 20), "holder_refresh", B_TITLED_WINDOW, 0);
	b.holder = new ChartViewHolder(kHolderFrame);
	while (b.holder->CountCharts() < int32(std::size(kLooks)))
		b.holder->AddChartView(new ChartView());
	for (int32 i = 0; i < b.holder->CountCharts(); i++)
		Look(b.holder->ChartAt(i), kLooks[i]);
	b.holder->Rerender();
	b.window->AddChild(b.holder);   // owned by the window from here on
	b.window->Show();
	b.now = system_time();
	b.display->Sync();

	benchmark::Initialize(&argc, argv);
	RatioReporter reporter;
	benchmark::RunSpecifiedBenchmarks(&reporter);
	auto ratio = [](std::map<std::string, double>& of, const char* a, const char* whole) {
		return of[a] > 0 && of[whole] > 0 ? of[a] / of[whole] : 0.0;
	};
	// A whole window of new pixels; a repaint of unchanged charts sends less (nothing at all
	// when every pixel stayed), so its bytes are printed beside it.
	reporter.bytes["window"] = (kHolderFrame.Width() + 1) * (kHolderFrame.Height() + 1) * 4;
	printf("per refresh of six charts, against the whole window (%.0f bytes; a repaint of it "
		"sent %.0f):\n", reporter.bytes["window"], reporter.bytes["BM_WholeRepaint"]);
	printf("  filling: %8.0f bytes, ratio %.3f; time against the repaint %.3f\n",
		reporter.bytes["BM_RefreshFilling"], ratio(reporter.bytes, "BM_RefreshFilling", "window"),
		ratio(reporter.times, "BM_RefreshFilling", "BM_WholeRepaint"));
	printf("  full:    %8.0f bytes, ratio %.3f; time against the repaint %.3f\n",
		reporter.bytes["BM_RefreshFull"], ratio(reporter.bytes, "BM_RefreshFull", "window"),
		ratio(reporter.times, "BM_RefreshFull", "BM_WholeRepaint"));
	printf("  (goal: filling only columns and value texts; full adds the charts that scroll)\n");
	Empty();
	std::vector<double> perChart = BytesPerChart(20);
	printf("bytes per refresh of each chart, filling:");
	for (double bytes : perChart)
		printf(" %.0f", bytes);
	printf("\n");

	b.window->Lock();
	b.window->Quit();
	kit::Display::SetDefault(nullptr);
	return 0;
}
