// Flatten and Unflatten of a settings-sized message: a main-window archive holding six chart
// archives of about fifteen fields each (rects, strings, points, raw 4-byte colours, a
// 152-byte font record, nested value-source archives), about a hundred fields in all. Settings
// files are read once at start and written once at exit, but the same code carries every
// message between processes, so both directions should take microseconds.
#include <benchmark/benchmark.h>

#include <vector>

#include "kit/app/Message.h"
#include "kit/support/GraphicsDefs.h"

namespace {

void AddColour(BMessage* message, const char* name, rgb_color colour)
{
	message->AddData(name, B_RAW_TYPE, &colour, sizeof(colour), true);
}

BMessage ValueSource(int32 target)
{
	BMessage source;
	source.AddString("class", "ValueProvider");
	source.AddInt32("Target", target);
	source.AddInt32("Flags", 1);
	return source;
}

BMessage ChartArchive(int index)
{
	BMessage chart;
	chart.AddString("class", "ChartView");
	chart.AddString("add_on", "application/x-vnd.ovu-Kez");
	chart.AddRect("_frame", BRect(0, 50.0f * index, 299, 50.0f * index + 49));
	chart.AddString("Title", "CPU load");
	chart.AddInt16("Mode", 1);
	chart.AddInt16("ChartType", 2);
	chart.AddFloat("PageSize", 0.25f);
	chart.AddBool("ShowBorder", true);
	chart.AddBool("ShowTitle", true);
	chart.AddPoint("ValueCoord", BPoint(4, 12));
	chart.AddPoint("TitleCoord", BPoint(4, 30));
	char font[152] = {};
	chart.AddData("ValueFont", 'FONt', font, sizeof(font), true);
	for (int i = 0; i < 8; i++)
		AddColour(&chart, "ChartColor", make_color(uint8(30 * i), 200, 40));
	AddColour(&chart, "BackgroundColor", make_color(0, 0, 0));
	BMessage value = ValueSource(index);
	chart.AddMessage("ValueVP", &value);
	for (int i = 0; i < 2; i++) {
		BMessage source = ValueSource(10 * index + i);
		chart.AddMessage("ValueProviders", &source);
	}
	return chart;
}

BMessage SettingsMessage()
{
	BMessage holder;
	holder.AddString("class", "ChartViewHolder");
	for (int i = 0; i < 6; i++) {
		BMessage chart = ChartArchive(i);
		holder.AddMessage("_views", &chart);
	}
	BMessage window;
	window.AddString("class", "MainWindow");
	window.AddString("class", "SmartWindow");
	window.AddRect("_frame", BRect(100, 80, 419, 379));
	window.AddString("_title", "Kez");
	window.AddInt32("_flags", 0x40000);
	window.AddInt32("sw:flags", 0);
	window.AddMessage("Holder", &holder);

	BMessage settings('pref');
	settings.AddString("Version", "0.3.0");
	settings.AddMessage("MainWindow", &window);
	BMessage sampler;
	sampler.AddInt64("Delay", 184650);
	sampler.AddInt16("NodesToKeep", 10);
	settings.AddMessage("Sysinfo", &sampler);
	return settings;
}

void BM_Flatten(benchmark::State& state)
{
	BMessage settings = SettingsMessage();
	std::vector<char> buffer(size_t(settings.FlattenedSize()));
	for (auto _ : state) {
		status_t status = settings.Flatten(buffer.data(), ssize_t(buffer.size()));
		benchmark::DoNotOptimize(status);
		benchmark::ClobberMemory();
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(buffer.size()));
	state.counters["bytes"] = double(buffer.size());
}
BENCHMARK(BM_Flatten)->MinTime(0.1);

void BM_Unflatten(benchmark::State& state)
{
	BMessage settings = SettingsMessage();
	std::vector<char> buffer(size_t(settings.FlattenedSize()));
	settings.Flatten(buffer.data(), ssize_t(buffer.size()));
	BMessage target;
	for (auto _ : state) {
		status_t status = target.Unflatten(buffer.data(), ssize_t(buffer.size()));
		benchmark::DoNotOptimize(status);
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(buffer.size()));
}
BENCHMARK(BM_Unflatten)->MinTime(0.1);

// Reading every chart back out of the unflattened settings, as restoring the window does.
void BM_UnflattenAndFindCharts(benchmark::State& state)
{
	BMessage settings = SettingsMessage();
	std::vector<char> buffer(size_t(settings.FlattenedSize()));
	settings.Flatten(buffer.data(), ssize_t(buffer.size()));
	for (auto _ : state) {
		BMessage target, window, holder, chart;
		target.Unflatten(buffer.data(), ssize_t(buffer.size()));
		target.FindMessage("MainWindow", &window);
		window.FindMessage("Holder", &holder);
		for (int32 i = 0; holder.FindMessage("_views", i, &chart) == B_OK; i++)
			benchmark::DoNotOptimize(chart.GetInt16("Mode", 0));
	}
}
BENCHMARK(BM_UnflattenAndFindCharts)->MinTime(0.1);

}  // namespace

BENCHMARK_MAIN();
