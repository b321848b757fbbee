// libFuzzer target: drops onto a chart, which any kit process can send and X clients fill.
// Input: a byte choosing the chart (mode, orientation, border, texts, sources, desktop
// colour), a byte choosing the message code among those a chart takes from others (the drops
// and the positions other charts send), a repeat count, then a flattened message whose own
// header says whether it was dropped and where (any float). The chart, in a window on a
// headless display, handles it; it must keep sound values and still draw what its image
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
#include "kit/display/headless/HeadlessDisplay.h"
#include "kit/interface/Bitmap.h"
#include "kit/interface/Window.h"
#include "kit/kernel/OS.h"
#include "kit/support/TypeConstants.h"
#include "sampler/SampleLayout.h"
#include "sampler/Sysinfo.h"
#include "sampler/SysinfoNode.h"
#include "sources/ValueProvider.h"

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

void AddColor(BMessage* message, const char* name, uint8 red, uint8 green, uint8 blue)
{
	const uint8 bytes[4] = {red, green, blue, 255};
	message->AddData(name, B_RAW_TYPE, bytes, 4, true);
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
		AddColor(&settings, "ChartColor", uint8(30 * i), uint8(200 - 20 * i), 100);
	AddColor(&settings, "BackgroundColor", 0, 0, 90);
	for (int32 i = 0; i < sources; i++) {
		BMessage source;
		source.AddInt32("Target", i % 2 == 0 ? VPT_USED_MEMORY : VPT_ALLOCATED_TEAMS);
		settings.AddMessage("ValueProviders", &source);
	}
	settings.AddBool("LockBgColor", kind >> 4 > 8);
	return settings;
}

// Memory all used, half the teams: sources of value 1 and 0.5.
struct Sample {
	Sample()
	{
		system_info info{};
		info.max_pages = 4000;
		info.used_pages = 4000;
		info.max_teams = 100;
		info.used_teams = 50;
		uint8 sampler[SampleLayout::kSysinfoBodySize] = {};
		uint8 body[SampleLayout::kNodeBodySize] = {};
		memcpy(sampler + SampleLayout::kSamplerInfo, &info, sizeof(info));
		memcpy(body + SampleLayout::kNodeInfo, &info, sizeof(info));
		message.AddData("si:Body", B_RAW_TYPE, sampler, sizeof(sampler));
		message.AddData("sn:Body", B_RAW_TYPE, body, sizeof(body));
		sysinfo = std::make_unique<Sysinfo>(&message);
		node = std::make_unique<SysinfoNode>(&message);
	}

	BMessage message;
	std::unique_ptr<Sysinfo> sysinfo;
	std::unique_ptr<SysinfoNode> node;
};

BWindow* gWindow = nullptr;
kit::HeadlessDisplay* gDisplay = nullptr;
Sample* gSample = nullptr;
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
	Check(std::isfinite(chart.CurrentX()));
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
	gSample = new Sample();
	gWindow = new BWindow(BRect(0, 0, 199, 99), "drops", B_TITLED_WINDOW, 0);
	gWindow->Show();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size < 3)
		return 0;
	BMessage message;
	if (message.Unflatten(reinterpret_cast<const char*>(data + 3), ssize_t(size - 3)) != B_OK)
		return 0;
	message.what = kCodes[data[1] % kCodeCount];
	const int32 repeats = 1 + data[2] % 3;

	BMessage settings = ChartSettings(data[0]);
	Check(gWindow->Lock());
	auto* chart = new ChartView(&settings);
	gWindow->AddChild(chart);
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
