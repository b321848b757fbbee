// The built-in defaults. Every value a first start shows is in the tables below; the helpers
// only lay them out as the archives of the windows and charts that read them, key for key,
// so a first start and a start from saved settings take the same paths.
#include "app/defaults/BuiltInDefaults.h"

#include <array>
#include <vector>

#include "app/Globals.h"
#include "charts/ChartView.h"
#include "kit/app/Message.h"
#include "kit/interface/InterfaceDefs.h"
#include "kit/support/Archivable.h"
#include "kit/support/TypeConstants.h"
#include "prefs/FFont.h"
#include "sources/ValueProvider.h"

namespace {

// Colours as their four stored bytes: 0xRRGGBBAA.
using Color = uint32;

struct Source {
	vptarget_t target;
	int32 flags;
};

constexpr int32 kAveraged = VPF_AVERAGE;
constexpr int32 kExponential = VPF_EXP_AVERAGE;

// The slot colours of a new chart, for the slots a chart below does not colour itself.
constexpr Color kSlot1 = 0x6C6CE4FF, kSlot2 = 0x7474ECFF, kSlot3 = 0x7C7CF4FF,
	kSlot4 = 0x8484FCFF, kSlot5 = 0x8C8C04FF, kSlot6 = 0x94940CFF, kSlot7 = 0x9C9C14FF;

struct Chart {
	const char* title;
	int16 chartType;
	int16 mode;
	float pageSize;
	int16 skipValue;
	int16 valueSkipValue;
	bool showValue;
	bool showBorder;
	std::vector<Source> sources;
	Source value;
	std::array<Color, ChartView::kMaxSources> slotColors;
	Color valueColor;
	Color titleColor;
	Color borderColor;
	int16 valueAATarget;
	float valueAAValue;
	int16 titleAATarget;
	float titleAAValue;
	BPoint titleCoord;
	BRect frame;              // where the holder lays it out
	BRect prefsWindowFrame;   // its settings window, closed
};

constexpr int16 kSolid = ChartView::TYPE_SOLID;
constexpr int16 kLine = ChartView::TYPE_LINE;
constexpr int16 kStrip = ChartView::MODE_CHART;
constexpr int16 kGauge = ChartView::MODE_GAUGE;
constexpr int16 kAABackground = ChartView::AA_TARGET_BACKGROUND;
constexpr int16 kAAAverage = ChartView::AA_TARGET_AVERAGE;

// Top to bottom.
const Chart kCharts[] = {
	{
		.title = "CPUs peek", .chartType = kLine, .mode = kStrip, .pageSize = 0.75f,
		.skipValue = 0, .valueSkipValue = 3, .showValue = true, .showBorder = true,
		.sources = {{VPT_ALL_CPUS_LOAD, 0}},
		.value = {VPT_ALL_CPUS_LOAD, 0},
		.slotColors = {0x00FFFF00, kSlot1, kSlot2, kSlot3, kSlot4, kSlot5, kSlot6, kSlot7},
		.valueColor = 0xD8D8D800, .titleColor = 0xD8D8D800, .borderColor = 0x5E5F5F00,
		.valueAATarget = kAABackground, .valueAAValue = 0.25f,
		.titleAATarget = kAABackground, .titleAAValue = 0.25f,
		.titleCoord = BPoint(40, 15.443359f),
		.frame = BRect(0, 0, 376, 26),
		.prefsWindowFrame = BRect(457, 154, 897, 434),
	},
	{
		.title = "CPUs (exp) + CPUs peek", .chartType = kSolid, .mode = kGauge, .pageSize = 0.75f,
		.skipValue = 0, .valueSkipValue = 3, .showValue = true, .showBorder = false,
		.sources = {{VPT_ALL_CPUS_LOAD, kExponential}, {VPT_ALL_CPUS_LOAD, 0}},
		.value = {VPT_ALL_CPUS_LOAD, kAveraged | kExponential},
		.slotColors = {0x0098C500, 0x6F74AE00, kSlot2, kSlot3, kSlot4, kSlot5, kSlot6, kSlot7},
		.valueColor = 0xEED2FF00, .titleColor = 0x70E3E600, .borderColor = 0xFFFFFF00,
		.valueAATarget = kAAAverage, .valueAAValue = 0.29f,
		.titleAATarget = kAABackground, .titleAAValue = 0.44f,
		.titleCoord = BPoint(63, 15.443359f),
		.frame = BRect(0, 27, 376, 53),
		.prefsWindowFrame = BRect(141, 250, 581, 530),
	},
	{
		.title = "CPUs (exp)", .chartType = kLine, .mode = kStrip, .pageSize = 0.75f,
		.skipValue = 0, .valueSkipValue = 3, .showValue = true, .showBorder = true,
		.sources = {{VPT_ALL_CPUS_LOAD, kExponential}},
		.value = {VPT_ALL_CPUS_LOAD, kExponential},
		.slotColors = {0xF7F9C600, kSlot1, kSlot2, kSlot3, kSlot4, kSlot5, kSlot6, kSlot7},
		.valueColor = 0x00E2EF00, .titleColor = 0x00E2C400, .borderColor = 0x63636400,
		.valueAATarget = kAABackground, .valueAAValue = 0.25f,
		.titleAATarget = kAABackground, .titleAAValue = 0.25f,
		.titleCoord = BPoint(91, 15.443359f),
		.frame = BRect(0, 54, 376, 80),
		.prefsWindowFrame = BRect(467, 28, 907, 308),
	},
	{
		.title = "Used memory", .chartType = kLine, .mode = kStrip, .pageSize = 1.0f,
		.skipValue = 5, .valueSkipValue = 0, .showValue = true, .showBorder = false,
		.sources = {{VPT_USED_MEMORY, 0}},
		.value = {VPT_USED_MEMORY, 0},
		.slotColors = {0x64FFDC00, kSlot1, kSlot2, kSlot3, kSlot4, kSlot5, kSlot6, kSlot7},
		.valueColor = 0xAC99F100, .titleColor = 0x96C5CF00, .borderColor = 0xFFFFFF00,
		.valueAATarget = kAABackground, .valueAAValue = 0.25f,
		.titleAATarget = kAABackground, .titleAAValue = 0.25f,
		.titleCoord = BPoint(122, 15.443359f),
		.frame = BRect(0, 81, 376, 107),
		.prefsWindowFrame = BRect(297, 23, 737, 303),
	},
	{
		.title = "Free horsepower", .chartType = kSolid, .mode = kStrip, .pageSize = 1.0f,
		.skipValue = 5, .valueSkipValue = 0, .showValue = false, .showBorder = true,
		.sources = {{VPT_FREE_MEMORY, 0}, {VPT_ALL_CPUS_IDLE, kExponential}},
		.value = {VPT_ALLOCATED_THREADS, 0},
		.slotColors = {0x9A948000, 0xDDACBD00, 0x7C618B00, 0x727B3200, 0x72919400, 0x9B616000,
			kSlot6, kSlot7},
		.valueColor = 0xBCE39F00, .titleColor = 0xDDEE9700, .borderColor = 0x65656500,
		.valueAATarget = kAAAverage, .valueAAValue = 0.42f,
		.titleAATarget = kAAAverage, .titleAAValue = 0.38f,
		.titleCoord = BPoint(151, 15.443359f),
		.frame = BRect(0, 108, 376, 134),
		.prefsWindowFrame = BRect(234, 272, 674, 552),
	},
	{
		.title = "Global resources", .chartType = kSolid, .mode = kStrip, .pageSize = 1.0f,
		.skipValue = 10, .valueSkipValue = 0, .showValue = false, .showBorder = false,
		.sources = {{VPT_FREE_MEMORY, 0}, {VPT_AVAILABLE_TEAMS, 0}, {VPT_AVAILABLE_THREADS, 0},
			{VPT_AVAILABLE_SEMS, 0}, {VPT_AVAILABLE_PORTS, 0}, {VPT_ALL_CPUS_IDLE, kExponential}},
		.value = {VPT_ALLOCATED_THREADS, 0},
		.slotColors = {0x838CB500, 0x4D8A6500, 0x7C618B00, 0x727B3200, 0x72919400, 0x919F9100,
			kSlot6, kSlot7},
		.valueColor = 0xBCE39F00, .titleColor = 0xFFFFFF00, .borderColor = 0x65656500,
		.valueAATarget = kAAAverage, .valueAAValue = 0.42f,
		.titleAATarget = kAAAverage, .titleAAValue = 0.38f,
		.titleCoord = BPoint(174, 15.443359f),
		.frame = BRect(0, 135, 376, 159),
		.prefsWindowFrame = BRect(449, 249, 889, 529),
	},
};

// What every chart shares.
constexpr Color kBackground = 0x00000000;
const BPoint kValueCoord(290, 18.462402f);
const char* const kFontFamily = "Swis721 BT";
const char* const kFontStyle = "Roman";
constexpr float kFontSize = 15;

// The sampler.
constexpr bigtime_t kSamplingDelay = 184650;
constexpr int16 kNodesToKeep = 10;

// The main window: its frame on the Charts page, the frames each page remembers, the page.
const BRect kMainWindowFrame(38, 222, 422, 429);
const BRect kMainWindowFrameWithCharts(110, 195, 494, 402);
const BRect kMainWindowFrameWithoutCharts(117, 103, 460, 345);
constexpr int32 kChartsPage = 1;
const BRect kHolderBounds(0, 0, 376, 159);

const BRect kGlobalPrefsWindowFrame(50, 50, 450, 290);

// Kept from the settings the defaults were first taken from; nothing reads it.
constexpr int64 kUpTimeSum = 54792931;

struct SizeLimits {
	float minWidth, maxWidth, minHeight, maxHeight;
};

constexpr SizeLimits kMainWindowLimits = {100, 4000, 100, 4000};
constexpr SizeLimits kGlobalPrefsLimits = {400, 100000, 240, 100000};
constexpr SizeLimits kChartPrefsLimits = {440, 100000, 280, 100000};

void AddColor(BMessage* message, const char* name, Color color)
{
	const uint8 bytes[4] = {uint8(color >> 24), uint8(color >> 16), uint8(color >> 8),
		uint8(color)};
	message->AddData(name, B_RAW_TYPE, bytes, sizeof bytes, true);
}

// A closed window's archive as the kit writes it, with the self-archiving window's
// "sw:flags"; its workspaces are left out, so it opens on the current one.
void AddWindowArchive(BMessage* archive, const char* className, BRect frame, const char* title,
	const SizeLimits& limits)
{
	archive->AddString(B_CLASS_FIELD, className);
	archive->AddString(B_CLASS_FIELD, "SmartWindow");
	archive->AddString("_name", title);
	archive->AddRect("_frame", frame);
	archive->AddString("_title", title);
	archive->AddInt32("_wlook", B_TITLED_WINDOW_LOOK);
	archive->AddInt32("_wfeel", B_NORMAL_WINDOW_FEEL);
	archive->AddInt32("_flags", int32(B_ASYNCHRONOUS_CONTROLS));
	archive->AddFloat("_sizel", limits.minWidth);
	archive->AddFloat("_sizel", limits.maxWidth);
	archive->AddFloat("_sizel", limits.minHeight);
	archive->AddFloat("_sizel", limits.maxHeight);
	archive->AddInt64("_pulse", 500000);
	archive->AddInt32("sw:flags", 0);
}

void AddSource(BMessage* message, const char* name, const Source& source)
{
	BMessage archive;
	archive.AddInt32("Flags", source.flags);
	archive.AddInt32("Target", source.target);
	message->AddMessage(name, &archive);
}

void AddFont(BMessage* message, const char* name)
{
	FFont font;
	// The family need not be installed: the name is kept and the closest one draws it.
	(void)font.SetFamilyAndStyle(kFontFamily, kFontStyle);
	font.SetSize(kFontSize);
	font.SetFace(B_REGULAR_FACE);
	AddMessageFont(message, name, &font);
}

// A chart's archive: its view entries, then its settings in the order the chart writes them.
void AddChart(BMessage* holder, const Chart& chart)
{
	BMessage archive;
	archive.AddString(B_CLASS_FIELD, "ChartView");
	archive.AddString("_name", "ChartView");
	archive.AddRect("_frame", chart.frame);
	archive.AddInt32("_resize_mode", int32(B_FOLLOW_NONE));
	archive.AddInt32("_flags", int32(B_WILL_DRAW));
	archive.AddString(B_ADD_ON_FIELD, signature);

	archive.AddInt16("SkipValue", chart.skipValue);
	archive.AddInt16("ValueSkipValue", chart.valueSkipValue);
	archive.AddInt16("ChartType", chart.chartType);
	archive.AddFloat("PageSize", chart.pageSize);
	archive.AddBool("ShowValue", chart.showValue);
	archive.AddBool("ShowTitle", true);
	archive.AddBool("ShowBorder", chart.showBorder);
	archive.AddPoint("ValueCoord", kValueCoord);
	archive.AddPoint("TitleCoord", chart.titleCoord);
	BMessage prefsWindow;
	AddWindowArchive(&prefsWindow, "PrefsWindow", chart.prefsWindowFrame, "Chart preferences",
		kChartPrefsLimits);
	archive.AddMessage("PrefsWindowArchive", &prefsWindow);
	archive.AddBool("LockBgColor", false);
	archive.AddString("Title", chart.title);
	archive.AddInt16("Mode", chart.mode);
	archive.AddBool("Transparent", false);
	archive.AddBool("Vertical", false);
	AddFont(&archive, "ValueFont");
	AddFont(&archive, "TitleFont");

	archive.AddInt16("ValueAATarget", chart.valueAATarget);
	archive.AddInt16("TitleAATarget", chart.titleAATarget);
	archive.AddFloat("ValueAAValue", chart.valueAAValue);
	archive.AddFloat("TitleAAValue", chart.titleAAValue);
	for (Color color : chart.slotColors)
		AddColor(&archive, "ChartColor", color);
	AddColor(&archive, "BackgroundColor", kBackground);
	AddColor(&archive, "ValueColor", chart.valueColor);
	AddColor(&archive, "TitleColor", chart.titleColor);
	AddColor(&archive, "BorderColor", chart.borderColor);

	AddSource(&archive, "ValueVP", chart.value);
	for (const Source& source : chart.sources)
		AddSource(&archive, "ValueProviders", source);
	holder->AddMessage("Chart", &archive);
}

void AddMainWindow(BMessage* defaults)
{
	BMessage window;
	AddWindowArchive(&window, "MainWindow", kMainWindowFrame, "Kez", kMainWindowLimits);
	BMessage holder;
	holder.AddRect("Rect", kHolderBounds);
	for (const Chart& chart : kCharts)
		AddChart(&holder, chart);
	window.AddMessage("ChartViewHolder", &holder);
	window.AddRect("WindowFrameWithCharts", kMainWindowFrameWithCharts);
	window.AddRect("WindowFrame", kMainWindowFrameWithoutCharts);
	window.AddInt32("Selection", kChartsPage);
	defaults->AddMessage("MainWindow", &window);
}

}  // namespace

void BuildDefaults(BMessage* defaults)
{
	defaults->what = 'pref';
	BMessage sampler;
	sampler.AddInt64("Delay", kSamplingDelay);
	sampler.AddInt16("NodesToKeep", kNodesToKeep);
	defaults->AddMessage("Sysinfo", &sampler);
	AddMainWindow(defaults);
	defaults->AddString("Version", kKezVersion);
	BMessage globalPrefs;
	AddWindowArchive(&globalPrefs, "PrefsWindow", kGlobalPrefsWindowFrame, "Global preferences",
		kGlobalPrefsLimits);
	defaults->AddMessage("GlobalPrefsWindow", &globalPrefs);
	defaults->AddInt64("UpTimeSum", kUpTimeSum);
}
