// libFuzzer target: drops onto a chart, which any kit process can send and X clients fill.
// Input: a byte choosing the chart (mode, orientation, border, texts, sources, desktop
// colour), a byte choosing the message code among those a chart takes from others (the drops
// and the positions other charts send), a byte of flags (bit 0 dropped, bit 1 the point as
// the message's header gives it, any float, bits 2 and 3 a repeat count), the drop point in
// quarter pixels (two little-endian int16), then a flattened message. The chart, in a window
// on a headless display, handles it; it must keep sound values and still draw what its image
// holds. Seeds: fuzz/corpus/chart_drops/.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/KezMessages.h"
#include "charts/ChartView.h"
#include "kit/app/AppDefs.h"
#include "kit/app/Message.h"
#include "kit/app/MessageAddress.h"
#include "kit/display/headless/HeadlessDisplay.h"
#include "kit/interface/Bitmap.h"
#include "kit/interface/Window.h"
#include "kit/kernel/OS.h"
#include "kit/support/TypeConstants.h"
#include "sources/ValueProvider.h"
#include "tests/support/ChartSample.h"

namespace {

const uint32 kCodes[] = {MSG_DRAG_SOURCE, MSG_DRAG_PREFS, B_PASTE, '!FNT', B_MIME_TYPE,
	B_SIMPLE_DATA, MSG_SET_VALUE_POS, MSG_SET_TITLE_POS, MSG_SET_SCROLL_POS};
constexpr int32 kCodeCount = int32(sizeof(kCodes) / sizeof(kCodes[0]));

void Check(bool condition)
{
	if (!condition)
		abort();
}

bool Within(float value, float low, float high)
{
	return value >= low && value <= high;
}

// A 120 x 40 chart: byte bits 0 gauge, 1 vertical, 2 border, 3 texts shown; the high nibble
// gives 0 to 8 sources, and 9 and above 8 sources following the desktop colour.
BMessage ChartSettings(uint8 kind)
{
	BMessage settings;
	settings.AddRect("_frame", BRect(0, 0, 119, 39));
	settings.AddInt16("Mode", (kind & 1) ? ChartView::MODE_GAUGE : ChartView::MODE_CHART);
	settings.AddBool("Vertical", (kind & 2) != 0);
	settings.AddBool("ShowBorder", (kind & 4) != 0);
	settings.AddBool("ShowTitle", (kind & 8) != 0);
	settings.AddBool("ShowValue", (kind & 8) != 0);
	settings.AddString("Title", "Title");
	settings.AddPoint("TitleCoord", BPoint(5, 20));
	settings.AddPoint("ValueCoord", BPoint(70, 35));
	const int32 sources = kind >> 4 > 8 ? 8 : kind >> 4;
	for (int32 i = 0; i < 8; i++)
		test::AddColorSetting(&settings, "ChartColor",
			rgb_color{uint8(30 * i), uint8(200 - 20 * i), 100, 255});
	test::AddColorSetting(&settings, "BackgroundColor", rgb_color{0, 0, 90, 255});
	for (int32 i = 0; i < sources; i++) {
		BMessage source;
		source.AddInt32("Target", i % 2 == 0 ? VPT_USED_MEMORY : VPT_ALLOCATED_TEAMS);
		settings.AddMessage("ValueProviders", &source);
	}
	settings.AddBool("LockBgColor", kind >> 4 > 8);
	return settings;
}

BWindow* gWindow = nullptr;
kit::HeadlessDisplay* gDisplay = nullptr;
// Memory all used, half the teams: sources of value 1 and 0.5.
test::FullMemoryHalfTeams* gSample = nullptr;
bigtime_t gNow = 0;

// Past the rate limit, whatever time went by since the last input.
void Refresh(ChartView* chart)
{
	gNow = std::max(gNow, system_time()) + 30000;
	chart->Refresh(gSample->sysinfo.get(), gSample->node.get(), gNow);
}

void CheckChart(const ChartView& chart)
{
	const BRect bounds = chart.Bounds();
	Check(chart.CountSources() <= ChartView::kMaxSources);
	Check(Within(chart.ValueAAValue(), 0, 1) && Within(chart.TitleAAValue(), 0, 1));
	Check(Within(chart.PageSize(), 0, 1));
	Check(Within(chart.CurrentX(), 0, bounds.Width() + 1));
	for (BPoint point : {chart.ValuePos(), chart.TitlePos()})
		Check(std::isfinite(point.x) && std::isfinite(point.y));
	for (const FFont* font : {&chart.ValueFont(), &chart.TitleFont()})
		Check(Within(font->Size(), 1, 1000));
	if (chart.Mode() == ChartView::MODE_CHART) {
		Check(chart.Image() != nullptr);
		Check(chart.Image()->Bounds() == bounds);
	}
}

uint32 ImageWord(const BBitmap* image, int32 x, int32 y)
{
	uint32 word = 0;
	memcpy(&word, static_cast<const uint8*>(image->Bits()) + y * image->BytesPerRow() + x * 4, 4);
	return word;
}

// The chart still draws: repainted, a pixel beside its texts, border and handle shows what
// the strip chart's image holds there.
void CheckDraws(ChartView* chart)
{
	const BBitmap* image = chart->Image();
	if (chart->Mode() != ChartView::MODE_CHART || chart->IsTransparent() || image == nullptr)
		return;
	const BRect bounds = chart->Bounds();
	for (int32 y = int32(bounds.bottom) - 1; y > 8; y--) {
		for (int32 x = int32(bounds.right) - 1; x > 8; x--) {
			BRect pixel(x - 1, y - 1, x + 1, y + 1);
			if (pixel.Intersects(chart->TitleRect()) || pixel.Intersects(chart->ValueRect()))
				continue;
			Check(gDisplay->PixelAt(gWindow->DisplayWindow(), x, y) == ImageWord(image, x, y));
			return;
		}
	}
}

// Alerts the drops opened go, so that the next input starts alone.
void CloseOtherWindows()
{
	for (const BMessenger& messenger : kit::WindowPrivate::WindowMessengers()) {
		BLooper* looper = nullptr;
		if (!messenger.LockTarget())
			continue;
		messenger.Target(&looper);
		if (looper != gWindow)
			looper->Quit();
		else
			looper->Unlock();
	}
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	auto display = std::make_unique<kit::HeadlessDisplay>(800, 600);
	gDisplay = display.get();
	kit::Display::SetDefault(std::move(display));
	gSample = new test::FullMemoryHalfTeams();
	gWindow = new BWindow(BRect(0, 0, 199, 99), "drops", B_TITLED_WINDOW, 0);
	gWindow->Show();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	constexpr size_t kPrefix = 7;
	if (size < kPrefix)
		return 0;
	BMessage message;
	if (message.Unflatten(reinterpret_cast<const char*>(data + kPrefix), ssize_t(size - kPrefix))
		!= B_OK)
		return 0;
	message.what = kCodes[data[1] % kCodeCount];
	const uint8 flags = data[2];
	const int32 repeats = 1 + (flags >> 2) % 3;

	BMessage settings = ChartSettings(data[0]);
	Check(gWindow->Lock());
	auto* chart = new ChartView(&settings);
	gWindow->AddChild(chart);
	kit::MessageHeader& header = kit::MessagePrivate::Header(message);
	header.wasDropped = (flags & 1) != 0;
	if ((flags & 2) == 0) {
		int16 x = 0;
		int16 y = 0;
		memcpy(&x, data + 3, 2);
		memcpy(&y, data + 5, 2);
		header.dropPoint = chart->ConvertToScreen(BPoint(x / 4.0f, y / 4.0f));
	}
	for (int32 i = 0; i < 3; i++)
		Refresh(chart);
	for (int32 i = 0; i < repeats; i++) {
		BMessage copy(message);
		chart->MessageReceived(&copy);
		CheckChart(*chart);
	}
	Refresh(chart);
	chart->Draw(chart->Bounds());
	CheckChart(*chart);
	gWindow->Unlock();
	// Presented as the lock went.
	Check(gWindow->Lock());
	CheckDraws(chart);
	gWindow->RemoveChild(chart);
	delete chart;
	gWindow->Unlock();
	CloseOtherWindows();
	return 0;
}
