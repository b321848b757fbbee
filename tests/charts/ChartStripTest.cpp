// The strip chart on the headless display: where each accepted sample's column lands, how a
// full chart scrolls or jumps a page, stacking, the three chart types, the rate limit and
// sample skipping, resizing and mode switches. Expected pixels are worked out by hand from
// the chart's geometry: a chart of bounds (0, 0, 99, 29) without border has 100 columns, its
// bottom row is 29 and one source rises by at most 28 pixels.
#include "charts/ChartView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "kit/interface/Bitmap.h"
#include "kit/interface/Screen.h"
#include "kit/kernel/OS.h"
#include "sources/ValueProvider.h"
#include "tests/kit/interface/HeadlessFixture.h"
#include "tests/support/GhostSample.h"

namespace {

constexpr rgb_color kFirstColor = {200, 40, 40, 255};
constexpr rgb_color kSecondColor = {40, 200, 40, 255};
constexpr uint32 kFirstWord = 0xFFC82828;    // alpha, red, green, blue
constexpr uint32 kSecondWord = 0xFF28C828;
constexpr uint32 kBlackWord = 0x00000000;   // a new chart's black

// A sample built by hand whose semaphore and team tables are filled to chosen fractions:
// sources on "Allocated semaphores" and "Allocated teams" then have exactly these values.
struct StripSample : test::GhostSample {
	StripSample() : GhostSample(Record(), 200000, {100000}) {}

	static system_info Record()
	{
		system_info info{};
		info.cpu_count = 1;
		info.max_sems = 28;
		info.max_teams = 28;
		return info;
	}

	// The first source rises `first` of 28 pixels (on a 30-row chart), the second `second`.
	void Set(int32 first, int32 second = 0)
	{
		node->info.used_sems = first;
		node->info.used_teams = second;
	}
	void SetMax(int32 max)
	{
		node->info.max_sems = max;
		node->info.max_teams = max;
	}
};

BMessage StripSource(vptarget_t target)
{
	BMessage archive;
	archive.AddInt32("Target", target);
	return archive;
}

class ChartStripTest : public kit::test::HeadlessTest {
protected:
	// A chart of bounds (0, 0, width, height) with `sources` sources (semaphores, then
	// teams), no texts, shown alone in a window.
	ChartView* Show(float width, float height, int32 sources = 1, int16 type = ChartView::TYPE_SOLID)
	{
		chart = new ChartView();
		chart->ResizeTo(width, height);
		BMessage settings;
		settings.AddInt16("ChartType", type);
		chart->LoadPrefsFrom(&settings);
		chart->SetShowValue(false);
		chart->SetShowTitle(false);
		chart->SetChartColor(kFirstColor, 0);
		chart->SetChartColor(kSecondColor, 1);
		for (int32 i = 0; i < sources; i++) {
			BMessage source = StripSource(i == 0 ? VPT_ALLOCATED_SEMS : VPT_ALLOCATED_TEAMS);
			chart->AddValueProvider(&source, -1);
		}
		window = new BWindow(BRect(0, 0, 299, 199), "strip", B_TITLED_WINDOW, 0);
		window->AddChild(chart);
		id = HeadlessTest::Show(window);
		Settle(window);
		return chart;
	}

	void TearDown() override
	{
		if (window != nullptr)
			window->Quit();
		HeadlessTest::TearDown();
	}

	// One sample 30 ms after the previous one: past the rate limit.
	void Refresh()
	{
		now += 30000;
		chart->Refresh(sample.sysinfo.get(), sample.node.get(), now);
	}
	void RefreshWith(int32 first, int32 second = 0)
	{
		sample.Set(first, second);
		Refresh();
	}

	uint32 Pixel(int32 x, int32 y) const
	{
		const BBitmap* image = chart->Image();
		EXPECT_NE(image, nullptr);
		if (image == nullptr)
			return 0xDEADBEEF;
		const auto* row = static_cast<const uint8*>(image->Bits()) + y * image->BytesPerRow();
		uint32 word;
		memcpy(&word, row + x * 4, 4);
		return word;
	}

	// Rows of column x, bottom-up from `bottom`, in `word` without a gap: the column's height.
	int32 Height(int32 x, int32 bottom = 29, uint32 word = kFirstWord) const
	{
		int32 rows = 0;
		for (int32 y = bottom; y >= 0 && Pixel(x, y) == word; y--)
			rows++;
		return rows;
	}

	bool ColumnIsBackground(int32 x, int32 bottom = 29) const
	{
		for (int32 y = 0; y <= bottom; y++) {
			if (Pixel(x, y) != kBlackWord)
				return false;
		}
		return true;
	}

public:
	// Columns of `rect` (inside the full part of the chart, rows 1 to 29) where `shows` holds
	// for some pixel.
	template<typename Shows>
	int32 CountColumns(BRect rect, Shows shows)
	{
		int32 columns = 0;
		for (int32 x = int32(rect.left); x <= int32(rect.right); x++) {
			for (int32 y = std::max(int32(rect.top), 1); y <= std::min(int32(rect.bottom), 29); y++) {
				if (shows(x, y)) {
					columns++;
					break;
				}
			}
		}
		return columns;
	}

	bool OnScreen(int32 x, int32 y, rgb_color color)
	{
		rgb_color shown = At(id, x, y);
		return shown.red == color.red && shown.green == color.green && shown.blue == color.blue;
	}

	StripSample sample;
	ChartView* chart = nullptr;   // owned by the window
	BWindow* window = nullptr;    // quits itself
	kit::DisplayWindowId id{};
	// Well after the chart's creation, which counts as its last refresh.
	bigtime_t now = system_time() + 1000000;
};

TEST_F(ChartStripTest, FirstColumnsAndTheirRise)
{
	Show(99, 29);
	RefreshWith(14);   // half: rows 29 - 14 = 15 to 29
	EXPECT_EQ(std::bit_cast<uint32>(chart->CurrentX()), 0x33D6BF95u);
	EXPECT_EQ(Height(0), 15);
	EXPECT_EQ(Pixel(0, 14), kBlackWord);
	EXPECT_TRUE(ColumnIsBackground(1));
	EXPECT_TRUE(OnScreen(0, 29, kFirstColor));
	EXPECT_TRUE(OnScreen(0, 15, kFirstColor));
	EXPECT_TRUE(OnScreen(0, 14, {0, 0, 0, 255}));
	// The value text is the default source's, the processor's load: busy half the period.
	EXPECT_STREQ(chart->ValueText(), "50.0 %");

	// The second sample lands on column 1, not on column 0 again; a full one rises 28.
	RefreshWith(28);
	EXPECT_EQ(chart->CurrentX(), 1);
	EXPECT_EQ(Height(0), 15);
	EXPECT_EQ(Height(1), 29);
	EXPECT_EQ(Pixel(1, 0), kBlackWord);
	EXPECT_TRUE(OnScreen(1, 9, kFirstColor));   // above row 8 lies the dragger
	EXPECT_EQ(chart->LastPoint(0), BPoint(1, 1));
}

TEST_F(ChartStripTest, ValueZeroStillPaintsOnePixel)
{
	for (int16 type : {ChartView::TYPE_SOLID, ChartView::TYPE_POINT, ChartView::TYPE_LINE}) {
		SCOPED_TRACE(type);
		Show(99, 29, 1, type);
		RefreshWith(0);
		RefreshWith(0);
		EXPECT_EQ(Pixel(1, 29), kFirstWord);
		EXPECT_EQ(Pixel(1, 28), kBlackWord);
		window->Quit();
		window = nullptr;
	}
}

TEST_F(ChartStripTest, APartOfAPixelRisesAWholeOne)
{
	// Out of 112, values of 1, 30 and 111 rise 0.25, 7.5 and 27.75 of the 28 pixels: 1, 8
	// and 28 rows above the bottom one.
	Show(99, 29);
	sample.SetMax(112);
	struct Case {
		int32 used;
		int32 rows;
	} cases[] = {{1, 2}, {30, 9}, {111, 29}};
	for (const Case& c : cases)
		RefreshWith(c.used);
	for (int32 x = 0; x < int32(std::size(cases)); x++)
		EXPECT_EQ(Height(x), cases[x].rows) << cases[x].used;
}

TEST_F(ChartStripTest, ASmoothedValueTextCountsTheSamplesBetweenItsTexts)
{
	for (int16 mode : {ChartView::MODE_CHART, ChartView::MODE_GAUGE}) {
		SCOPED_TRACE(mode);
		Show(99, 29);
		chart->SetMode(mode);
		BMessage source = StripSource(VPT_CPU_LOAD);
		source.AddInt32("Flags", VPF_EXP_AVERAGE);
		BMessage settings;
		settings.AddMessage("ValueVP", &source);
		settings.AddInt16("ValueSkipValue", 1);
		chart->LoadPrefsFrom(&settings);
		// Busy the whole first period, idle after: smoothed 1, 1/2, 1/3, 1/4, 1/5, of which
		// every second is shown.
		const char* expected[] = {"100.0 %", "100.0 %", "33.3 %", "33.3 %", "20.0 %"};
		for (int32 i = 0; i < 5; i++) {
			sample.node->perCpuDelta[0] = i == 0 ? 200000 : 0;
			Refresh();
			EXPECT_STREQ(chart->ValueText(), expected[i]) << i;
		}
		window->Quit();
		window = nullptr;
	}
}

TEST_F(ChartStripTest, PointsAndLines)
{
	Show(99, 29, 1, ChartView::TYPE_POINT);
	RefreshWith(14);
	RefreshWith(24);
	// One pixel per column, at the value's row.
	EXPECT_EQ(Pixel(0, 15), kFirstWord);
	EXPECT_EQ(Pixel(0, 16), kBlackWord);
	EXPECT_EQ(Pixel(0, 29), kBlackWord);
	EXPECT_EQ(Pixel(1, 5), kFirstWord);
	EXPECT_EQ(Pixel(1, 6), kBlackWord);
	window->Quit();

	// A line joins each column's point to the previous one: column 0 at row 15, column 1
	// at row 5 (the rows between are crossed), column 2 at row 25.
	Show(99, 29, 1, ChartView::TYPE_LINE);
	RefreshWith(14);
	RefreshWith(24);
	RefreshWith(4);
	EXPECT_EQ(Pixel(0, 15), kFirstWord);
	EXPECT_EQ(Pixel(1, 5), kFirstWord);
	EXPECT_EQ(Pixel(2, 25), kFirstWord);
	for (int32 y = 6; y < 15; y++) {
		SCOPED_TRACE(y);
		EXPECT_TRUE(Pixel(0, y) == kFirstWord || Pixel(1, y) == kFirstWord);
	}
	EXPECT_EQ(Pixel(0, 29), kBlackWord);   // no area below the line
	EXPECT_EQ(Pixel(1, 4), kBlackWord);
	EXPECT_EQ(Pixel(2, 26), kBlackWord);
	EXPECT_TRUE(ColumnIsBackground(3));
}

TEST_F(ChartStripTest, LineAfterAFullChartStartsBesideTheNewColumn)
{
	// The previous point moved with the image to the column left of the new one: a jump
	// keeps 74 columns and draws at 74, scrolling draws at 99. From the old end at row 9
	// (value 20) down to row 29 (value 0), the line's upper half lies in the column before.
	struct Case {
		float pageSize;
		int32 column;
	} cases[] = {{0.75f, 74}, {1.0f, 99}};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.pageSize);
		Show(99, 29, 1, ChartView::TYPE_LINE);
		chart->SetPageSize(c.pageSize);
		for (int32 x = 0; x < 100; x++)
			RefreshWith(20);
		RefreshWith(0);
		EXPECT_EQ(chart->LastPoint(0), BPoint(float(c.column), 29));
		EXPECT_EQ(Pixel(c.column, 29), kFirstWord);
		EXPECT_EQ(Pixel(c.column - 1, 10), kFirstWord);
		EXPECT_EQ(Pixel(c.column, 10), kBlackWord);
		for (int32 x = c.column + 1; x < 100; x++) {
			SCOPED_TRACE(x);
			ASSERT_TRUE(ColumnIsBackground(x));
		}
		window->Quit();
		window = nullptr;
	}
}

TEST_F(ChartStripTest, TwoSourcesStack)
{
	// A drawable height of 100: each of two sources rises by 100 / 2 - 1 = 49 pixels.
	Show(99, 100, 2);
	sample.SetMax(1);
	RefreshWith(1, 1);
	EXPECT_EQ(Height(0, 100, kFirstWord), 50);                 // rows 51 to 100
	EXPECT_EQ(Height(0, 50, kSecondWord), 50);                 // rows 1 to 50
	EXPECT_EQ(Pixel(0, 0), kBlackWord);
	EXPECT_EQ(chart->LastPoint(0), BPoint(0, 51));
	EXPECT_EQ(chart->LastPoint(1), BPoint(0, 1));
	EXPECT_TRUE(OnScreen(0, 51, kFirstColor));
	EXPECT_TRUE(OnScreen(0, 50, kSecondColor));
}

struct FullChart {
	float pageSize;
	int32 kept;          // newest columns kept at the left edge
	int32 drawnColumn;   // where the step that found the chart full drew
};

class ChartPageTest : public ChartStripTest, public ::testing::WithParamInterface<FullChart> {};

TEST_P(ChartPageTest, FullChartKeepsTheNewestColumns)
{
	const FullChart expected = GetParam();
	Show(99, 29);
	chart->SetPageSize(expected.pageSize);
	for (int32 x = 0; x < 100; x++)
		RefreshWith(x % 29);
	ASSERT_EQ(chart->CurrentX(), 99);
	RefreshWith(10);

	// The kept columns are the last `kept` of 0..99, moved to 0..kept-1.
	for (int32 x = 0; x < expected.kept; x++) {
		SCOPED_TRACE(x);
		int32 old = 100 - expected.kept + x;
		ASSERT_EQ(Height(x), old % 29 + 1);
	}
	EXPECT_EQ(Height(expected.drawnColumn), 11);
	EXPECT_EQ(Pixel(expected.drawnColumn, 18), kBlackWord);
	for (int32 x = expected.drawnColumn + 1; x < 100; x++) {
		SCOPED_TRACE(x);
		ASSERT_TRUE(ColumnIsBackground(x));
	}
	EXPECT_EQ(chart->LastPoint(0), BPoint(float(expected.drawnColumn), 19));
	// The screen shows the moved image.
	EXPECT_TRUE(OnScreen(expected.drawnColumn, 19, kFirstColor));
	EXPECT_TRUE(OnScreen(expected.drawnColumn, 18, {0, 0, 0, 255}));
	if (expected.kept > 10) {
		int32 old = 100 - expected.kept + 10;   // column 10, right of the dragger
		EXPECT_TRUE(OnScreen(10, 29 - old % 29, kFirstColor));
		EXPECT_TRUE(OnScreen(10, 28 - old % 29, {0, 0, 0, 255}));
	}
}

INSTANTIATE_TEST_SUITE_P(PageSizes, ChartPageTest,
	::testing::Values(FullChart{0.75f, 74, 74}, FullChart{0.98f, 97, 97}, FullChart{0.0f, 0, 0},
		FullChart{0.99f, 99, 99}, FullChart{1.0f, 99, 99}));

TEST_F(ChartStripTest, ScrollingGoesOnOneColumnPerSample)
{
	Show(99, 29);
	chart->SetPageSize(0.99f);
	for (int32 x = 0; x < 102; x++)
		RefreshWith(x % 29);
	// Samples 0..101: the chart holds 2..101 at columns 0..99.
	EXPECT_EQ(chart->CurrentX(), 99);
	for (int32 x = 0; x < 100; x++) {
		SCOPED_TRACE(x);
		ASSERT_EQ(Height(x), (x + 2) % 29 + 1);
	}
	EXPECT_TRUE(OnScreen(98, 29 - 100 % 29, kFirstColor));
	EXPECT_TRUE(OnScreen(98, 28 - 100 % 29, {0, 0, 0, 255}));
}

TEST_F(ChartStripTest, AFullChartWithBorderStaysInside)
{
	// Drawable columns 1..98 and rows 1..28: the first column lies at 1, the bottom row is
	// 28 and the source rises by at most 27 - 1 = 26 pixels. A jump keeps floor(97 * 0.75)
	// = 72 columns (27..98 move to 1..72) and draws at 73; scrolling moves 2..98 to 1..97
	// and draws at 98.
	struct Case {
		float pageSize;
		int32 newColumn;
	} cases[] = {{0.75f, 73}, {1.0f, 98}};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.pageSize);
		Show(99, 29);
		chart->SetPageSize(c.pageSize);
		chart->SetShowBorder(true);
		// A border shown after the chart was made leaves the first column at 0, under it.
		sample.SetMax(26);
		RefreshWith(26);
		RefreshWith(26);
		EXPECT_EQ(chart->CurrentX(), 1);
		EXPECT_EQ(Height(1, 28), 27);
		for (int32 x = 2; x < 99; x++)
			RefreshWith(x % 26);
		ASSERT_EQ(chart->CurrentX(), 98);
		RefreshWith(10);
		EXPECT_EQ(chart->CurrentX(), c.newColumn);
		for (int32 x = 1; x < c.newColumn; x++) {
			int32 old = x + 99 - c.newColumn;
			ASSERT_EQ(Height(x, 28), old % 26 + 1) << "column " << x << " from " << old;
			ASSERT_EQ(Pixel(x, 29), kBlackWord) << x;
		}
		EXPECT_EQ(Height(c.newColumn, 28), 11);
		EXPECT_EQ(Pixel(c.newColumn, 17), kBlackWord);
		for (int32 x = c.newColumn + 1; x < 99; x++)
			ASSERT_TRUE(ColumnIsBackground(x)) << x;
		window->Quit();
		window = nullptr;
	}
}

TEST_F(ChartStripTest, SkippingAndTheRateLimit)
{
	Show(99, 29);
	BMessage settings;
	settings.AddInt16("SkipValue", 2);
	chart->LoadPrefsFrom(&settings);
	sample.Set(14);
	// Every third sample is drawn, the first one after loading the setting included.
	for (int32 i = 1; i <= 7; i++) {
		Refresh();
		EXPECT_EQ(Height(0) > 0, i >= 1) << i;
		EXPECT_EQ(Height(1) > 0, i >= 4) << i;
		EXPECT_EQ(Height(2) > 0, i >= 7) << i;
	}
	// A sample 10 ms after the last one is dropped and not counted: two more (30 ms apart)
	// are skipped, the third is drawn.
	now += 10000;
	chart->Refresh(sample.sysinfo.get(), sample.node.get(), now);
	Refresh();
	Refresh();
	EXPECT_EQ(Height(3), 0);
	Refresh();
	EXPECT_EQ(Height(3), 15);

	// The limit is 20 ms to the last accepted sample, drawn or not: at exactly 20 ms the
	// sample is dropped, just after it counts.
	settings.ReplaceInt16("SkipValue", 0);
	chart->LoadPrefsFrom(&settings);
	now += 20000;
	chart->Refresh(sample.sysinfo.get(), sample.node.get(), now);
	EXPECT_EQ(Height(4), 0);
	now += 1;
	chart->Refresh(sample.sysinfo.get(), sample.node.get(), now);
	EXPECT_EQ(Height(4), 15);
}

TEST_F(ChartStripTest, ValueTextEveryFewColumns)
{
	Show(99, 29);
	BMessage settings;
	BMessage source = StripSource(VPT_ALLOCATED_SEMS);
	settings.AddMessage("ValueVP", &source);
	settings.AddInt16("ValueSkipValue", 1);
	chart->LoadPrefsFrom(&settings);
	// Every second column takes the text anew, the first one after loading included.
	const char* expected[] = {"14 sems", "14 sems", "18 sems", "18 sems", "22 sems"};
	for (int32 i = 0; i < 5; i++) {
		RefreshWith(14 + 2 * i);
		EXPECT_STREQ(chart->ValueText(), expected[i]) << i;
	}
}

// Columns of a text's rectangle on screen that show something besides the first
// source's colour: where the text lies over a full chart.
int32 ColumnsShowingText(ChartStripTest* test, BRect text);

TEST_F(ChartStripTest, ColumnsThroughATextLeaveItOnTop)
{
	for (bool title : {false, true}) {
		SCOPED_TRACE(title ? "title" : "value");
		Show(99, 29);
		BMessage settings;
		settings.AddPoint(title ? "TitleCoord" : "ValueCoord", BPoint(20, 20));
		settings.AddString("Title", "Load");
		chart->LoadPrefsFrom(&settings);
		if (title)
			chart->SetShowTitle(true);
		else
			chart->SetShowValue(true);
		auto shown = [&] { return title ? chart->TitleRect() : chart->ValueRect(); };
		// Full columns up to the text's right edge: each crossed the text as it was drawn.
		RefreshWith(28);
		const BRect text = shown();
		ASSERT_TRUE(text.IsValid());
		ASSERT_GT(text.left, 10) << text.left;
		ASSERT_LT(text.right, 99) << text.right;
		while (chart->CurrentX() < text.right)
			RefreshWith(28);
		EXPECT_GT(ColumnsShowingText(this, text), int32(text.Width() / 2));

		// After a page jump the text is drawn again over the moved image.
		for (int32 x = int32(chart->CurrentX()); x < 100; x++)
			RefreshWith(28);
		ASSERT_EQ(chart->CurrentX(), 74);
		EXPECT_TRUE(shown().IsValid());
		EXPECT_GT(ColumnsShowingText(this, shown()), int32(text.Width() / 2));
		window->Quit();
		window = nullptr;
	}
}

int32 ColumnsShowingText(ChartStripTest* test, BRect text)
{
	return test->CountColumns(text, [test](int32 x, int32 y) { return !test->OnScreen(x, y, kFirstColor); });
}

TEST_F(ChartStripTest, PausedOrDetachedChartsDrawNothing)
{
	Show(99, 29);
	chart->Pause(true);
	RefreshWith(14);
	EXPECT_TRUE(ColumnIsBackground(0));

	// Even paused, each sample makes a chart locked to the desktop follow its colour, and
	// the background already drawn takes the new colour.
	const rgb_color desktop = {10, 80, 120, 255};
	chart->SetLockBgColor(true);
	BScreen().SetDesktopColor(desktop);
	ASSERT_FALSE(chart->LowColor() == desktop);
	RefreshWith(14);
	EXPECT_TRUE(chart->LowColor() == desktop);
	EXPECT_EQ(Pixel(0, 0), 0xFF0A5078u);
	chart->Pause(false);

	ChartView loose;
	BMessage source = StripSource(VPT_ALLOCATED_SEMS);
	loose.AddValueProvider(&source, -1);
	loose.Refresh(sample.sysinfo.get(), sample.node.get(), now + 100000);
	EXPECT_EQ(loose.CurrentX(), 0);
}

TEST_F(ChartStripTest, ResizeStretchesTheHistory)
{
	Show(99, 29);
	for (int32 x = 0; x <= 50; x++)
		RefreshWith(x % 29);
	ASSERT_EQ(chart->CurrentX(), 50);
	chart->ResizeTo(199, 29);
	// floor(199 * 50 / 99) = 100; each old column now covers two.
	EXPECT_EQ(chart->CurrentX(), 100);
	EXPECT_EQ(chart->Image()->Bounds(), BRect(0, 0, 199, 29));
	EXPECT_EQ(Height(0), 1);
	EXPECT_EQ(Height(1), 1);
	EXPECT_EQ(Height(20), 11);
	EXPECT_EQ(Height(21), 11);
	EXPECT_EQ(Height(100), 50 % 29 + 1);
	EXPECT_TRUE(ColumnIsBackground(102));
	EXPECT_TRUE(OnScreen(150, 20, {0, 0, 0, 255}));
	EXPECT_TRUE(OnScreen(21, 19, kFirstColor));
	// The next column is 101, the second half of old column 50.
	RefreshWith(28);
	EXPECT_EQ(Height(101), 29);
	EXPECT_EQ(Height(100), 50 % 29 + 1);
	EXPECT_TRUE(ColumnIsBackground(102));

	// Squeezed back: floor(99 * 101 / 199) = 50.
	chart->ResizeTo(99, 29);
	EXPECT_EQ(chart->CurrentX(), 50);
	EXPECT_EQ(Height(10), 11);
}

TEST_F(ChartStripTest, ResizeFromNoWidthRestartsAtTheLeft)
{
	Show(99, 29);
	chart->ResizeTo(0, 29);
	RefreshWith(14);
	RefreshWith(14);
	ASSERT_LT(chart->CurrentX(), 1);
	// The one column is stretched over all; the next sample lands on column 0 again.
	chart->ResizeTo(99, 29);
	EXPECT_EQ(chart->CurrentX(), 0);
	EXPECT_EQ(Height(50), 15);
	RefreshWith(28);
	EXPECT_EQ(Height(0), 29);
	EXPECT_EQ(Height(1), 15);
	RefreshWith(28);
	EXPECT_EQ(Height(1), 29);
}

TEST_F(ChartStripTest, ModeSwitchClearsTheHistory)
{
	Show(99, 29);
	RefreshWith(14);
	RefreshWith(14);
	chart->SetMode(ChartView::MODE_GAUGE);
	EXPECT_EQ(chart->Image(), nullptr);
	// A gauge that was drawn starts empty when it comes back: half of 99 - 1 columns, then
	// only column 0.
	RefreshWith(14);
	ASSERT_EQ(chart->GaugeEdge(0), 49);
	chart->SetMode(ChartView::MODE_CHART);
	chart->SetMode(ChartView::MODE_GAUGE);
	EXPECT_EQ(chart->GaugeEdge(0), 0);
	EXPECT_TRUE(OnScreen(20, 20, {0, 0, 0, 255}));
	chart->SetMode(ChartView::MODE_CHART);
	EXPECT_EQ(chart->CurrentX(), 0);
	EXPECT_EQ(chart->LastPoint(0), BPoint(0, 29));
	EXPECT_TRUE(ColumnIsBackground(0));
	EXPECT_TRUE(ColumnIsBackground(1));
	EXPECT_TRUE(OnScreen(1, 20, {0, 0, 0, 255}));
	RefreshWith(4);
	EXPECT_EQ(Height(0), 5);

	// A repaint (the window's update) shows the image.
	ASSERT_TRUE(window->Lock());
	chart->SetHighColor(kit::test::kYellow);
	chart->FillRect(chart->Bounds());
	chart->Invalidate();
	window->Unlock();
	Settle(window);
	EXPECT_TRUE(OnScreen(0, 25, kFirstColor));
	EXPECT_TRUE(OnScreen(0, 24, {0, 0, 0, 255}));
	EXPECT_TRUE(OnScreen(50, 20, {0, 0, 0, 255}));
	// An update reaching past the chart repaints the same pixels, unscaled.
	chart->Draw(BRect(-40, -40, 400, 400));
	EXPECT_TRUE(OnScreen(0, 25, kFirstColor));
	EXPECT_TRUE(OnScreen(0, 24, {0, 0, 0, 255}));
	EXPECT_TRUE(OnScreen(1, 25, {0, 0, 0, 255}));
}

TEST_F(ChartStripTest, HidingTheBorderExtendsTheFirstSource)
{
	Show(99, 29);
	chart->SetShowBorder(true);
	sample.SetMax(26);
	for (int32 i = 0; i < 4; i++)
		RefreshWith(13);
	ASSERT_EQ(chart->CurrentX(), 3);
	EXPECT_EQ(Pixel(2, 29), kBlackWord);
	chart->SetShowBorder(false);
	for (int32 x = 0; x <= 3; x++)
		EXPECT_EQ(Pixel(x, 29), kFirstWord) << x;
	EXPECT_EQ(Pixel(4, 29), kBlackWord);
}

// Drawing leaves the view's high colour at whatever it drew with last; saving must not carry
// that, or every run would write other settings for the same charts.
TEST_F(ChartStripTest, DrawingLeavesTheArchiveAsItWas)
{
	Show(100, 30);
	chart->SetTitleColor(rgb_color{200, 30, 30, 255});
	chart->SetValueColor(rgb_color{30, 200, 30, 255});
	chart->SetShowValue(true);
	chart->SetShowTitle(true);
	auto archived = [this] {
		BMessage archive;
		EXPECT_TRUE(window->Lock());
		EXPECT_EQ(chart->Archive(&archive, false), B_OK);
		window->Unlock();
		rgb_color high{};
		EXPECT_EQ(archive.FindColor("_hcolor", &high), B_OK);
		return high;
	};
	rgb_color before = archived();
	for (int32 value : {14, 20, 3})
		RefreshWith(value);
	ASSERT_TRUE(window->Lock());
	chart->DrawTitle(true);
	window->Unlock();
	EXPECT_EQ(archived(), before);
	ASSERT_TRUE(window->Lock());
	chart->DrawValue(true);
	window->Unlock();
	EXPECT_EQ(archived(), before);
}

TEST_F(ChartStripTest, ChartsWithoutRoomOrImageDrawNothing)
{
	// One row (height 0): no room to rise, nothing drawn.
	Show(99, 0);
	RefreshWith(14);
	EXPECT_EQ(chart->CurrentX(), 0);
	EXPECT_EQ(Pixel(0, 0), kBlackWord);
	// With the border there is not even a drawable row.
	chart->SetShowBorder(true);
	chart->ResizeTo(99, 1);
	RefreshWith(14);
	EXPECT_EQ(chart->CurrentX(), 0);

	// A size no image may have (here over its byte limit; a side past the largest is cut
	// to it) leaves the chart without an image: refreshes and repaints draw nothing.
	chart->ResizeTo(16383, 16383);
	EXPECT_EQ(chart->Bounds(), BRect(0, 0, 16383, 16383));
	EXPECT_EQ(chart->Image(), nullptr);
	RefreshWith(14);
	chart->Draw();
	chart->ResizeTo(1e9f, NAN);
	EXPECT_EQ(chart->Bounds(), BRect(0, 0, 16383, 0));
	chart->ResizeTo(99, 29);
	ASSERT_NE(chart->Image(), nullptr);
	chart->SetShowBorder(false);
	RefreshWith(14);
	EXPECT_EQ(Height(0), 15);
}

// A headless display that counts how often something waited for the screen.
class CountingDisplay : public kit::HeadlessDisplay {
public:
	CountingDisplay() : HeadlessDisplay(800, 600) {}
	void Sync() override
	{
		syncs++;
		HeadlessDisplay::Sync();
	}
	std::atomic<int> syncs = 0;
};

TEST(ChartScreenWaitTest, RefreshesRepaintsAndAttachingNeverWaitForTheScreen)
{
	auto owned = std::make_unique<CountingDisplay>();
	CountingDisplay* display = owned.get();
	kit::Display::SetDefault(std::move(owned));
	auto* window = new BWindow(BRect(0, 0, 199, 99), "waits", B_TITLED_WINDOW, 0);
	auto* strip = new ChartView();
	auto* gauge = new ChartView();
	gauge->MoveTo(0, 50);
	gauge->SetMode(ChartView::MODE_GAUGE);
	for (ChartView* chart : {strip, gauge}) {
		BMessage source = StripSource(VPT_ALLOCATED_SEMS);
		chart->AddValueProvider(&source, -1);
		window->AddChild(chart);
	}
	window->Show();
	BMessage settled;
	BMessenger(window).SendMessage('stl_', &settled);
	display->syncs = 0;

	// With the looper locked, as while a sample is handled: a wait here would hold up the
	// window for as long as the screen takes.
	StripSample sample;
	bigtime_t now = system_time();
	ASSERT_TRUE(window->Lock());
	for (int32 i = 0; i < 3; i++) {
		sample.Set(i * 5);
		now += 30000;
		strip->Refresh(sample.sysinfo.get(), sample.node.get(), now);
		gauge->Refresh(sample.sysinfo.get(), sample.node.get(), now);
	}
	strip->Draw();
	gauge->Draw();
	window->Unlock();
	EXPECT_EQ(display->syncs, 0);
	// What was drawn still reached the screen: the window presented it as the lock went.
	rgb_color shown = display->ColorAt(window->DisplayWindow(), 2, 30);
	rgb_color column = strip->ChartColor(0);
	EXPECT_TRUE(shown.red == column.red && shown.green == column.green && shown.blue == column.blue);

	// Attaching a chart (its title drawn at once) happens with the looper locked too.
	display->syncs = 0;
	ASSERT_TRUE(window->Lock());
	auto* late = new ChartView();
	late->MoveTo(100, 0);
	window->AddChild(late);
	window->Unlock();
	EXPECT_EQ(display->syncs, 0);

	window->Lock();
	window->Quit();
	kit::Display::SetDefault(nullptr);
}

}  // namespace
