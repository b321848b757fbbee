// libFuzzer target: charts rebuilt from untrusted archives (the user settings hold one per
// chart, replicant hosts and drops hand them over). The bytes are unflattened into a message
// whose "class" is made "ChartView"; the chart built from it must hold sound values, archive
// again, load its own settings back, and go away cleanly. Seeds: fuzz/corpus/chart_archive/.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "charts/ChartClasses.h"
#include "charts/ChartView.h"
#include "kit/app/Message.h"
#include "kit/display/Display.h"
#include "kit/interface/Bitmap.h"
#include "kit/support/Archivable.h"

namespace {

void Check(bool condition)
{
	if (!condition)
		abort();
}

bool Within(float value, float low, float high)
{
	return value >= low && value <= high;
}

void CheckChart(const ChartView& chart)
{
	BRect bounds = chart.Bounds();
	Check(Within(bounds.Width(), 0, 16384) && Within(bounds.Height(), 0, 16384));
	Check(chart.CountSources() <= ChartView::kMaxSources);
	Check(Within(chart.ValueAAValue(), 0, 1) && Within(chart.TitleAAValue(), 0, 1));
	Check(Within(chart.PageSize(), 0, 1));
	for (BPoint point : {chart.ValuePos(), chart.TitlePos()})
		Check(Within(point.x, 0, bounds.Width()) && Within(point.y, 0, bounds.Height()));
	Check(chart.SkipValue() >= 0 && chart.ValueSkipValue() >= 0);
	if (const BBitmap* image = chart.Image())
		Check(int64(image->BitsLength()) <= ChartView::kMaxImageBytes);
	Check(chart.CountChildren() == 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	kit::Display::SetDefault(nullptr);
	RegisterChartClasses();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	BMessage archive;
	if (archive.Unflatten(reinterpret_cast<const char*>(data), ssize_t(size)) != B_OK)
		return 0;
	archive.RemoveName("class");
	archive.AddString("class", "ChartView");
	std::unique_ptr<BArchivable> object(instantiate_object(&archive));
	auto* chart = dynamic_cast<ChartView*>(object.get());
	Check(chart != nullptr);
	CheckChart(*chart);
	BMessage again;
	chart->Archive(&again);
	// A settings page's revert: the chart's own settings applied to it again.
	chart->LoadPrefsFrom(&again);
	CheckChart(*chart);
	return 0;
}
