// ChartView's gauge, title and value drawing on the headless display, the antialiasing
// colour, and the colour setters that recolour the strip-chart image in place. Expected
// pixels are B_RGB32 words written out by hand (alpha, red, green, blue).
#include "charts/ChartView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kit/interface/Bitmap.h"
#include "sources/ValueProvider.h"
#include "tests/kit/interface/HeadlessFixture.h"
#include "tests/support/ChartSample.h"

namespace {

using kit::DisplayWindowId;

constexpr rgb_color kGaugeSlot0 = {200, 10, 10, 255};
constexpr rgb_color kGaugeSlot1 = {10, 200, 10, 255};
constexpr rgb_color kGaugeBackground = {0, 0, 90, 255};
constexpr rgb_color kBorder = {250, 250, 0, 255};
constexpr uint32 kGaugeSlot0Word = 0xFFC80A0A;
constexpr uint32 kGaugeSlot1Word = 0xFF0AC80A;
constexpr uint32 kGaugeBackgroundWord = 0xFF00005A;
constexpr uint32 kBorderWord = 0xFFFAFA00;
constexpr uint32 kMagicWord = 0x00777477;

// A remote sample with memory all used (value 1) and half the teams (value 0.5).
using Sample = test::FullMemoryHalfTeams;
using test::AddColorSetting;

// A chart of `frame` with the test's colours and, as sources, the given targets.
BMessage ChartSettings(BRect frame, int16 mode, std::initializer_list<int32> targets)
{
	BMessage message;
	message.AddRect("_frame", frame);
	message.AddInt16("Mode", mode);
	AddColorSetting(&message, "ChartColor", kGaugeSlot0);
	AddColorSetting(&message, "ChartColor", kGaugeSlot1);
	AddColorSetting(&message, "BackgroundColor", kGaugeBackground);
	AddColorSetting(&message, "BorderColor", kBorder);
	for (int32 target : targets) {
		BMessage source;
		source.AddInt32("Flags", 0);
		source.AddInt32("Target", target);
		message.AddMessage("ValueProviders", &source);
	}
	return message;
}

// A gauge of `frame` without texts: its bars alone.
BMessage BarsOnly(BRect frame, std::initializer_list<int32> targets, bool vertical, bool border)
{
	BMessage settings = ChartSettings(frame, ChartView::MODE_GAUGE, targets);
	settings.AddBool("Vertical", vertical);
	settings.AddBool("ShowBorder", border);
	settings.AddBool("ShowTitle", false);
	settings.AddBool("ShowValue", false);
	return settings;
}

// A 200 x 61 gauge of the used memory, the value too, with the value text at `value`.
BMessage UsedMemoryGauge(BPoint value)
{
	BMessage settings = ChartSettings(BRect(0, 0, 199, 60), ChartView::MODE_GAUGE,
		{VPT_USED_MEMORY});
	BMessage valueSource;
	valueSource.AddInt32("Target", VPT_USED_MEMORY);
	settings.AddMessage("ValueVP", &valueSource);
	settings.AddPoint("ValueCoord", value);
	return settings;
}

int64 CountWords(const BBitmap* image, uint32 word)
{
	int64 count = 0;
	const int32 width = image->Bounds().IntegerWidth() + 1;
	for (int32 y = 0; y <= image->Bounds().IntegerHeight(); y++) {
		const auto* row = reinterpret_cast<const uint32*>(
			static_cast<const uint8*>(image->Bits()) + y * image->BytesPerRow());
		for (int32 x = 0; x < width; x++)
			count += row[x] == word;
	}
	return count;
}

uint32 WordAt(const BBitmap* image, int32 x, int32 y)
{
	return reinterpret_cast<const uint32*>(
		static_cast<const uint8*>(image->Bits()) + y * image->BytesPerRow())[x];
}

// Draws into the chart's image as the strip chart would: columns 20..29 in slot 0's colour,
// 30..34 in slot 1's, one pixel of text-like grey and one of slot 0's colour but transparent.
void PaintHistory(const ChartView& chart)
{
	BBitmap* image = const_cast<BBitmap*>(chart.Image());
	ASSERT_NE(image, nullptr);
	ASSERT_TRUE(image->Lock());
	BView* view = image->ChildAt(0);
	view->SetHighColor(chart.ChartColor(0));
	view->FillRect(BRect(20, 0, 29, 9));
	view->SetHighColor(chart.ChartColor(1));
	view->FillRect(BRect(30, 0, 34, 9));
	view->SetHighColor(rgb_color{128, 128, 128, 255});
	view->FillRect(BRect(40, 5, 40, 5));
	view->SetHighColor(rgb_color{200, 10, 10, 0});
	view->FillRect(BRect(41, 5, 41, 5));
	view->Sync();
	image->Unlock();
}

class ChartGaugeTest : public kit::test::HeadlessTest {
protected:
	// Puts `chart` (owned by the window from here on) into a window and shows it.
	DisplayWindowId ShowChart(ChartView* chart)
	{
		window = new BWindow(BRect(0, 0, 299, 199), "chart", B_TITLED_WINDOW, 0);
		window->AddChild(chart);
		DisplayWindowId id = Show(window);
		Settle(window);
		return id;
	}

	uint32 Word(DisplayWindowId id, int32 x, int32 y) { return fDisplay->PixelAt(id, x, y); }

	// Waits until the window shows `count` pixels of `word` inside `area`.
	bool WaitForCount(DisplayWindowId id, BRect area, uint32 word, int64 count)
	{
		return kit::test::WaitUntil([&] {
			int64 seen = 0;
			for (int32 y = int32(area.top); y <= int32(area.bottom); y++)
				for (int32 x = int32(area.left); x <= int32(area.right); x++)
					seen += Word(id, x, y) == word;
			return seen == count;
		});
	}

	BWindow* window = nullptr;
	Sample sample;
};

}  // namespace

TEST_F(ChartGaugeTest, VerticalGaugeStacksBottomUp)
{
	// Drawable height 100 with or without the border: scale 49, edges 50 and 24.5.
	for (bool border : {false, true}) {
		SCOPED_TRACE(border ? "border" : "no border");
		BRect frame = border ? BRect(0, 0, 61, 102) : BRect(0, 0, 59, 100);
		BMessage settings = BarsOnly(frame, {VPT_USED_MEMORY, VPT_ALLOCATED_TEAMS}, true, border);
		auto* chart = new ChartView(&settings);
		DisplayWindowId id = ShowChart(chart);

		ASSERT_TRUE(chart->LockLooper());
		chart->DrawBorder();
		// Twice: a refresh keeps the border it did not draw.
		chart->RefreshGauge(sample.sysinfo.get(), sample.node.get());
		chart->RefreshGauge(sample.sysinfo.get(), sample.node.get());
		EXPECT_FLOAT_EQ(chart->GaugeEdge(0), 50);
		EXPECT_FLOAT_EQ(chart->GaugeEdge(1), 24.5f);
		chart->UnlockLooper();

		const int32 top = border ? 1 : 0;
		const int32 bottom = border ? 101 : 100;
		const int32 x = 30;
		EXPECT_EQ(Word(id, x, top), kGaugeBackgroundWord);
		EXPECT_EQ(Word(id, x, 24), kGaugeBackgroundWord);
		EXPECT_EQ(Word(id, x, 25), kGaugeSlot1Word);   // row 24.5 belongs to the row below
		EXPECT_EQ(Word(id, x, 49), kGaugeSlot1Word);
		EXPECT_EQ(Word(id, x, 50), kGaugeSlot0Word);
		EXPECT_EQ(Word(id, x, bottom), kGaugeSlot0Word);
		if (border) {
			EXPECT_EQ(Word(id, x, 0), kBorderWord);
			EXPECT_EQ(Word(id, x, 102), kBorderWord);
			EXPECT_EQ(Word(id, 0, 60), kBorderWord);
			EXPECT_EQ(Word(id, 61, 60), kBorderWord);
			EXPECT_EQ(Word(id, 1, 60), kGaugeSlot0Word);
			EXPECT_EQ(Word(id, 60, 60), kGaugeSlot0Word);
		} else {
			EXPECT_EQ(Word(id, 59, 60), kGaugeSlot0Word);
		}
		ASSERT_TRUE(window->Lock());
		window->Quit();
	}
}

TEST_F(ChartGaugeTest, HorizontalGaugeStacksLeftToRightOnUnroundedEdges)
{
	// Drawable width 100, three sources: scale 100 / 3 - 1; each edge starts one pixel after
	// the unrounded previous one.
	BMessage settings = BarsOnly(BRect(0, 0, 100, 40),
		{VPT_ALLOCATED_TEAMS, VPT_ALLOCATED_TEAMS, VPT_USED_MEMORY}, false, false);
	auto* chart = new ChartView(&settings);
	DisplayWindowId id = ShowChart(chart);

	ASSERT_TRUE(chart->LockLooper());
	chart->RefreshGauge(sample.sysinfo.get(), sample.node.get());
	EXPECT_NEAR(chart->GaugeEdge(0), 16.16667, 1e-4);
	EXPECT_NEAR(chart->GaugeEdge(1), 33.33333, 1e-4);
	EXPECT_NEAR(chart->GaugeEdge(2), 66.66667, 1e-4);
	chart->UnlockLooper();

	const uint32 kSlot2Word = 0xFF7474EC;   // the default third colour, (116, 116, 236)
	const int32 y = 20;
	struct {
		int32 x;
		uint32 word;
	} columns[] = {{8, kGaugeSlot0Word}, {16, kGaugeSlot0Word}, {17, kGaugeSlot1Word}, {33, kGaugeSlot1Word},
		{34, kSlot2Word}, {67, kSlot2Word}, {68, kGaugeBackgroundWord}, {100, kGaugeBackgroundWord}};
	for (const auto& column : columns)
		EXPECT_EQ(Word(id, column.x, y), column.word) << "column " << column.x;
	EXPECT_EQ(Word(id, 17, 40), kGaugeSlot1Word);
	EXPECT_EQ(Word(id, 101, y), Word(id, 150, y)) << "nothing drawn past the chart";

	// A new background repaints the gauge's rest at once (columns 68..100 of 41 rows).
	chart->SetBackgroundColor(rgb_color{9, 9, 9, 255});
	EXPECT_TRUE(WaitForCount(id, BRect(0, 0, 100, 40), kGaugeBackgroundWord, 0));
	EXPECT_TRUE(WaitForCount(id, BRect(8, 0, 100, 40), 0xFF090909, 33 * 41));
}

TEST_F(ChartGaugeTest, HorizontalGaugeWithBorderStacksFromItsLeftEdge)
{
	// Drawable columns 1..101 (right - left = 100), two sources at 1 and 0.5: scale 49, edges
	// 0 + 49 = 49 and 49 + 1 + 24.5 = 74.5, which belongs to the column to its right.
	BMessage settings = BarsOnly(BRect(0, 0, 102, 40), {VPT_USED_MEMORY, VPT_ALLOCATED_TEAMS},
		false, true);
	auto* chart = new ChartView(&settings);
	DisplayWindowId id = ShowChart(chart);
	ASSERT_TRUE(chart->LockLooper());
	chart->RefreshGauge(sample.sysinfo.get(), sample.node.get());
	chart->UnlockLooper();
	EXPECT_FLOAT_EQ(chart->GaugeEdge(0), 49);
	EXPECT_FLOAT_EQ(chart->GaugeEdge(1), 74.5f);
	struct {
		int32 x;
		uint32 word;
	} columns[] = {{0, kBorderWord}, {1, kGaugeSlot0Word}, {49, kGaugeSlot0Word},
		{50, kGaugeSlot1Word}, {75, kGaugeSlot1Word}, {76, kGaugeBackgroundWord},
		{101, kGaugeBackgroundWord}, {102, kBorderWord}};
	for (const auto& column : columns)
		EXPECT_EQ(Word(id, column.x, 20), column.word) << "column " << column.x;
}

// A refresh repaints only around the edges that moved and the value text that changed; what
// it leaves on screen must be what a whole repaint of the same state draws, step after step,
// with the value and title overlapping each other and the moving edges, in both directions.
TEST_F(ChartGaugeTest, ARefreshLeavesWhatAWholeRepaintDraws)
{
	struct Layout {
		bool vertical;
		BPoint value, title;   // overlapping, or apart
	};
	for (Layout layout : {Layout{false, BPoint(60, 34), BPoint(30, 40)},
			 Layout{false, BPoint(60, 57), BPoint(10, 20)},
			 Layout{true, BPoint(10, 34), BPoint(2, 40)},
			 Layout{true, BPoint(2, 140), BPoint(2, 30)}}) {
		const bool vertical = layout.vertical;
		SCOPED_TRACE(testing::Message() << (vertical ? "vertical" : "horizontal") << ", value at "
			<< layout.value.y << ", title at " << layout.title.y);
		BMessage settings = UsedMemoryGauge(layout.value);
		settings.ReplaceRect("_frame", vertical ? BRect(0, 0, 79, 150) : BRect(0, 0, 199, 60));
		BMessage teams;
		teams.AddInt32("Flags", 0);
		teams.AddInt32("Target", VPT_ALLOCATED_TEAMS);
		settings.AddMessage("ValueProviders", &teams);
		settings.AddBool("Vertical", vertical);
		settings.AddString("Title", "Memory and teams");
		settings.AddPoint("TitleCoord", layout.title);
		auto* chart = new ChartView(&settings);
		// A value leaning far right: its glyphs reach past the rectangle the pen spans.
		FFont leaning;
		leaning.SetSize(16);
		leaning.SetShear(50);
		chart->SetValueFont(&leaning);
		DisplayWindowId id = ShowChart(chart);
		const BRect bounds = chart->Bounds();
		auto pixels = [&] {
			std::vector<uint32> words;
			for (int32 y = 0; y <= int32(bounds.bottom); y++)
				for (int32 x = 0; x <= int32(bounds.right); x++)
					words.push_back(Word(id, x, y));
			return words;
		};
		uint32 seed = 12345;
		auto next = [&seed](uint32 range) {
			seed = seed * 1103515245u + 12345u;
			return (seed >> 8) % range;
		};
		int32 usedPages = 0;
		for (int step = 0; step < 40; step++) {
			SCOPED_TRACE(step);
			system_info info{};
			info.max_pages = 4000;
			// Runs of steps keep the value text (and its edge) and move only the teams' edge.
			if (step % 8 < 4)
				usedPages = int32(next(4001));
			info.max_teams = 100;
			info.used_teams = int32(next(101));
			if (step == 34)
				usedPages = info.used_teams = 0;   // the edges where the empty face has them
			info.used_pages = usedPages;
			test::GhostSample stepSample(info, 0, {});
			ASSERT_TRUE(chart->LockLooper());
			// The look changes now and then: a refresh after it repaints the gauge whole.
			if (step == 12)
				chart->RemoveValueProvider(1);
			if (step == 20)
				chart->AddValueProvider(&teams, -1);
			if (step == 28)
				chart->SetChartColor(rgb_color{30, 140, 220, 255}, 0);
			// To a strip chart and back: the gauge starts again from an empty face, and a
			// refresh where no edge moves must leave it as a whole repaint would draw it.
			if (step == 34) {
				chart->SetMode(ChartView::MODE_CHART);
				chart->SetMode(ChartView::MODE_GAUGE);
			}
			chart->RefreshGauge(stepSample.sysinfo.get(), stepSample.node.get());
			chart->UnlockLooper();
			std::vector<uint32> refreshed = pixels();
			ASSERT_TRUE(chart->LockLooper());
			chart->Draw(bounds);
			chart->UnlockLooper();
			ASSERT_EQ(refreshed, pixels());
		}
		ASSERT_TRUE(window->Lock());
		window->Quit();
	}
}

TEST_F(ChartGaugeTest, GaugeWithoutSourcesOrHeightDrawsNothing)
{
	struct Case {
		const char* name;
		BRect frame;
		std::initializer_list<int32> targets;
		bool border;
	} cases[] = {
		{"no sources", BRect(0, 0, 99, 40), {}, false},
		{"height 0", BRect(0, 0, 99, 0), {VPT_USED_MEMORY}, true},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		BMessage settings = ChartSettings(c.frame, ChartView::MODE_GAUGE, c.targets);
		settings.AddBool("ShowBorder", c.border);
		auto* chart = new ChartView(&settings);
		DisplayWindowId id = ShowChart(chart);
		uint32 before = Word(id, 50, 0);
		ASSERT_TRUE(chart->LockLooper());
		// The title drawn at attachment stays as it was.
		BRect titleBefore = chart->TitleRect();
		chart->RefreshGauge(sample.sysinfo.get(), sample.node.get());
		chart->DrawBorder();
		EXPECT_FALSE(chart->ValueRect().IsValid()) << "no text either";
		EXPECT_EQ(chart->TitleRect(), titleBefore);
		chart->UnlockLooper();
		EXPECT_EQ(Word(id, 50, 0), before);
		ASSERT_TRUE(window->Lock());
		window->Quit();
	}
}

TEST(ChartTextTest, TextPositionsStayInsideTheView)
{
	BMessage settings;
	settings.AddRect("_frame", BRect(0, 0, 99, 39));
	ChartView chart(&settings);
	const font_height height = {10, 3, 0};
	const font_height tall = {50, 3, 0};   // taller than the view
	struct Case {
		BPoint from;
		float width;
		BPoint to;
		const font_height& height;
	} cases[] = {
		{BPoint(0, 20), 30, BPoint(1, 20), height},      // the title at x = 0
		{BPoint(80, 20), 40, BPoint(58, 20), height},    // 99 - 40 - 1
		{BPoint(-5, 2), 10, BPoint(1, 11), height},      // above: ascent + 1
		{BPoint(10, 39), 10, BPoint(10, 35), height},    // below: 39 - descent - 1
		// Wider or taller than the view, a text keeps its start and its top inside, wherever
		// it came from: every relayout clamps again, and the text must not jump between ends.
		{BPoint(0, 20), 150, BPoint(1, 20), height},
		{BPoint(5, 20), 150, BPoint(1, 20), height},
		{BPoint(-60, 20), 150, BPoint(1, 20), height},
		{BPoint(10, 2), 10, BPoint(10, 51), tall},       // ascent + 1, from above
		{BPoint(10, 60), 10, BPoint(10, 51), tall},      // ... and from below
	};
	for (const Case& c : cases) {
		BPoint point = c.from;
		chart.ModerateStringCoord(point, c.width, &c.height);
		EXPECT_EQ(point, c.to) << c.from.x << ", " << c.from.y << " width " << c.width
							   << " ascent " << c.height.ascent;
		chart.ModerateStringCoord(point, c.width, &c.height);
		EXPECT_EQ(point, c.to) << "clamped again: " << c.from.x << ", " << c.from.y;
	}
	// A text taller than a view of 9 rows, from above, inside or below it.
	BMessage low;
	low.AddRect("_frame", BRect(0, 0, 99, 8));
	ChartView flat(&low);
	for (float y : {-5.0f, 4.0f, 7.5f, 30.0f}) {
		BPoint point(10, y);
		flat.ModerateStringCoord(point, 10, &height);
		EXPECT_EQ(point, BPoint(10, 11)) << "from " << y;
		flat.ModerateStringCoord(point, 10, &height);
		EXPECT_EQ(point, BPoint(10, 11)) << "clamped again, from " << y;
	}
}

TEST_F(ChartGaugeTest, ValueIsDrawnErasedAndRedrawn)
{
	for (int16 mode : {ChartView::MODE_CHART, ChartView::MODE_GAUGE}) {
		SCOPED_TRACE(mode == ChartView::MODE_CHART ? "strip chart" : "gauge");
		// A gauge whose one source fills it all: what lies under the text is slot 0's colour.
		BMessage settings = UsedMemoryGauge(BPoint(20, 40));
		settings.AddBool("Vertical", true);
		settings.AddBool("ShowTitle", false);
		const uint32 under = mode == ChartView::MODE_CHART ? kGaugeBackgroundWord : kGaugeSlot0Word;
		auto* chart = new ChartView(&settings);
		DisplayWindowId id = ShowChart(chart);

		ASSERT_TRUE(chart->LockLooper());
		chart->RefreshGauge(sample.sysinfo.get(), sample.node.get());
		if (mode == ChartView::MODE_CHART) {
			// The text stays; the image is new, all background.
			chart->SetMode(ChartView::MODE_CHART);
			chart->DrawValue(false);
		}
		BRect rect = chart->ValueRect();
		chart->UnlockLooper();
		ASSERT_TRUE(rect.IsValid());
		EXPECT_EQ(rect.left, 20);
		EXPECT_EQ(rect.right, 20 + chart->ValueFont().StringWidth(chart->ValueText()));
		font_height height;
		chart->ValueFont().GetHeight(&height);
		EXPECT_EQ(rect.top, 40 - height.ascent);
		EXPECT_EQ(rect.bottom, 40 + height.descent);

		auto textPixels = [&] {
			int count = 0;
			for (int32 y = int32(rect.top); y <= int32(rect.bottom); y++)
				for (int32 x = int32(rect.left); x <= int32(rect.right); x++)
					count += Word(id, x, y) != under;
			return count;
		};
		EXPECT_GT(textPixels(), 20);

		chart->SetShowValue(false);
		EXPECT_EQ(textPixels(), 0) << "hiding erases the text";
		EXPECT_FALSE(chart->ValueRect().IsValid());

		chart->SetShowValue(true);
		EXPECT_EQ(chart->ValueRect(), rect);
		EXPECT_GT(textPixels(), 20);
		ASSERT_TRUE(window->Lock());
		window->Quit();
	}
}

// Texts that overlap: erasing one to draw it again, or to hide it, must not wipe the other.
// The title's two glyphs lie left and right of the value, so neither covers the other's.
TEST_F(ChartGaugeTest, OverlappingTextsSurviveEachOthersRedraw)
{
	constexpr uint32 kValueWord = 0xFFFF00FF;
	constexpr uint32 kTitleWord = 0xFF00FFFF;
	for (int16 mode : {ChartView::MODE_CHART, ChartView::MODE_GAUGE}) {
		SCOPED_TRACE(mode == ChartView::MODE_CHART ? "strip chart" : "gauge");
		BMessage settings = UsedMemoryGauge(BPoint(40, 30));
		settings.AddPoint("TitleCoord", BPoint(1, 30));
		settings.AddString("Title", ("I" + std::string(40, ' ') + "I").c_str());
		auto* chart = new ChartView(&settings);
		chart->SetValueAAValue(0);
		chart->SetTitleAAValue(0);
		chart->SetValueColor(rgb_color{255, 0, 255, 255});
		chart->SetTitleColor(rgb_color{0, 255, 255, 255});
		DisplayWindowId id = ShowChart(chart);

		ASSERT_TRUE(chart->LockLooper());
		chart->RefreshGauge(sample.sysinfo.get(), sample.node.get());
		if (mode == ChartView::MODE_CHART)
			chart->SetMode(ChartView::MODE_CHART);   // both texts drawn again on the new image
		chart->UnlockLooper();
		const BRect value = chart->ValueRect();
		const BRect title = chart->TitleRect();
		ASSERT_TRUE(value.IsValid() && title.IsValid());
		ASSERT_TRUE(value.left > title.left + 5 && value.right < title.right - 5);

		auto count = [&](uint32 word) {
			int64 seen = 0;
			for (int32 y = 0; y <= 60; y++)
				for (int32 x = 0; x <= 199; x++)
					seen += Word(id, x, y) == word;
			return seen;
		};
		const int64 valuePixels = count(kValueWord);
		const int64 titlePixels = count(kTitleWord);
		ASSERT_GT(valuePixels, 20);
		ASSERT_GT(titlePixels, 10);

		ASSERT_TRUE(chart->LockLooper());
		chart->DrawTitle(true);
		chart->UnlockLooper();
		EXPECT_EQ(count(kValueWord), valuePixels) << "the title's redraw wiped the value";
		EXPECT_EQ(count(kTitleWord), titlePixels);

		ASSERT_TRUE(chart->LockLooper());
		chart->DrawValue(true);
		chart->UnlockLooper();
		EXPECT_EQ(count(kTitleWord), titlePixels) << "the value's redraw wiped the title";
		EXPECT_EQ(count(kValueWord), valuePixels);

		chart->SetShowValue(false);
		EXPECT_EQ(count(kValueWord), 0);
		EXPECT_EQ(count(kTitleWord), titlePixels) << "hiding the value wiped the title";
		ASSERT_TRUE(window->Lock());
		window->Quit();
	}
}

// Glyphs that cross (the value written over a title of capitals): redrawing or hiding the
// value brings back the part of the title inside the value's rectangle.
TEST_F(ChartGaugeTest, TheValueErasedLeavesTheTitleUnderIt)
{
	constexpr uint32 kTitleWord = 0xFF00FFFF;
	BMessage settings = UsedMemoryGauge(BPoint(40, 30));
	settings.AddPoint("TitleCoord", BPoint(1, 30));
	settings.AddString("Title", "MMMMMMMMMMMMMMMMMMMM");
	auto* chart = new ChartView(&settings);
	chart->SetTitleAAValue(0);
	chart->SetTitleColor(rgb_color{0, 255, 255, 255});
	DisplayWindowId id = ShowChart(chart);
	ASSERT_TRUE(chart->LockLooper());
	chart->RefreshGauge(sample.sysinfo.get(), sample.node.get());
	chart->UnlockLooper();
	const BRect value = chart->ValueRect();
	ASSERT_TRUE(value.IsValid());
	auto titleInValue = [&] {
		int64 seen = 0;
		for (int32 y = int32(value.top); y <= int32(value.bottom); y++)
			for (int32 x = int32(value.left); x <= int32(value.right); x++)
				seen += Word(id, x, y) == kTitleWord;
		return seen;
	};

	ASSERT_TRUE(chart->LockLooper());
	chart->DrawValue(true);
	chart->UnlockLooper();
	EXPECT_GT(titleInValue(), 0) << "the value's redraw wiped the title";
	chart->SetShowValue(false);
	const int64 afterHiding = titleInValue();
	// The title alone, drawn anew, is what hiding the value must have left.
	ASSERT_TRUE(chart->LockLooper());
	chart->DrawTitle(true);
	chart->UnlockLooper();
	EXPECT_GT(afterHiding, 20);
	EXPECT_EQ(afterHiding, titleInValue()) << "hiding the value wiped the title";
	ASSERT_TRUE(window->Lock());
	window->Quit();
}

TEST_F(ChartGaugeTest, TitleMovesInsideAndWeightZeroDrawsWithoutBlending)
{
	BMessage settings = ChartSettings(BRect(0, 0, 199, 60), ChartView::MODE_CHART, {});
	settings.AddBool("ShowValue", false);
	settings.AddPoint("TitleCoord", BPoint(0, 40));
	auto* chart = new ChartView(&settings);
	chart->SetTitle("Loading", 4);
	EXPECT_STREQ(chart->Title(), "Load");
	DisplayWindowId id = ShowChart(chart);

	// x = 0 is moved in by a new font.
	FFont font(chart->TitleFont());
	font.SetSize(20);
	chart->SetTitleFont(&font);
	EXPECT_EQ(chart->TitlePos().x, 1);
	chart->SetTitleColor(rgb_color{255, 255, 255, 255});
	BRect rect = chart->TitleRect();
	ASSERT_TRUE(rect.IsValid());
	EXPECT_EQ(rect.left, 1);

	auto colours = [&] {
		std::set<uint32> seen;
		for (int32 y = int32(rect.top); y <= int32(rect.bottom); y++)
			for (int32 x = int32(rect.left); x <= int32(rect.right); x++)
				seen.insert(Word(id, x, y));
		return seen;
	};
	EXPECT_GT(colours().size(), 2u) << "antialiased edges";

	chart->SetTitleAAValue(0);
	EXPECT_TRUE(chart->TitleFont().Flags() & B_DISABLE_ANTIALIASING);
	EXPECT_EQ(colours(), (std::set<uint32>{kGaugeBackgroundWord, 0xFFFFFFFF}));
	chart->SetTitleAAValue(0.5f);
	EXPECT_FALSE(chart->TitleFont().Flags() & B_DISABLE_ANTIALIASING);
	EXPECT_GT(colours().size(), 2u);

	chart->SetShowTitle(false);
	EXPECT_EQ(colours(), std::set<uint32>{kGaugeBackgroundWord});
	EXPECT_FALSE(chart->TitleRect().IsValid()) << "a hidden title is nowhere to drop on";
}

TEST_F(ChartGaugeTest, AFontThatMakesATextStickOutKeepsTheBorder)
{
	// Letters of 40 points in a chart 31 rows high: their strokes cross the bottom row.
	for (bool title : {true, false}) {
		SCOPED_TRACE(title ? "title" : "value");
		BMessage settings = UsedMemoryGauge(BPoint(1, 20));
		settings.ReplaceRect("_frame", BRect(0, 0, 199, 30));
		settings.AddBool("ShowBorder", true);
		settings.AddBool(title ? "ShowValue" : "ShowTitle", false);
		settings.AddString("Title", "MMMMMMMM");
		settings.AddPoint("TitleCoord", BPoint(1, 20));
		auto* chart = new ChartView(&settings);
		DisplayWindowId id = ShowChart(chart);
		ASSERT_TRUE(chart->LockLooper());
		chart->RefreshGauge(sample.sysinfo.get(), sample.node.get());
		chart->UnlockLooper();
		FFont large(title ? chart->TitleFont() : chart->ValueFont());
		large.SetSize(40);
		if (title)
			chart->SetTitleFont(&large);
		else
			chart->SetValueFont(&large);
		const BRect text = title ? chart->TitleRect() : chart->ValueRect();
		ASSERT_GT(text.bottom, 30);
		EXPECT_TRUE(WaitForCount(id, BRect(0, 30, 199, 30), kBorderWord, 200));
		ASSERT_TRUE(window->Lock());
		window->Quit();
	}
}

TEST(ChartColorTest, AntialiasingColour)
{
	BMessage settings;
	AddColorSetting(&settings, "ChartColor", {100, 100, 220, 255});
	AddColorSetting(&settings, "BackgroundColor", {0, 0, 0, 255});
	ChartView chart(&settings);
	const rgb_color text = {216, 216, 216, 255};
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const float inf = std::numeric_limits<float>::infinity();
	struct Case {
		int16 target;
		float weight;
		rgb_color expected;
	} cases[] = {
		// 216 - 0.75 * 166 = 91.5 and 216 - 0.75 * 106 = 136.5, truncated.
		{ChartView::AA_TARGET_AVERAGE, 0.25f, {91, 91, 136, 0}},
		{ChartView::AA_TARGET_AVERAGE, 0, {50, 50, 110, 0}},
		{ChartView::AA_TARGET_CHART, 0, {100, 100, 220, 0}},
		{ChartView::AA_TARGET_BACKGROUND, 0, {0, 0, 0, 0}},
		{ChartView::AA_TARGET_CHART, 1, {216, 216, 216, 0}},
		// 216 - 0.5 * (216 - 220) = 218
		{ChartView::AA_TARGET_CHART, 0.5f, {158, 158, 218, 0}},
		{7, 0.25f, {91, 91, 136, 0}},            // an unknown target: the average
		{0, 0, {50, 50, 110, 0}},
		{ChartView::AA_TARGET_CHART, 3, {216, 216, 216, 0}},       // clamped
		{ChartView::AA_TARGET_CHART, -1e30f, {100, 100, 220, 0}},
		{ChartView::AA_TARGET_CHART, inf, {216, 216, 216, 0}},
		{ChartView::AA_TARGET_CHART, nan, {100, 100, 220, 0}},
	};
	for (const Case& c : cases) {
		rgb_color got = chart.CalcAA(text, c.target, c.weight);
		EXPECT_EQ(got, c.expected) << "target " << c.target << " weight " << c.weight << ": "
								   << int(got.red) << ", " << int(got.green) << ", "
								   << int(got.blue);
	}

	// The average drops the remainders: (101 + 0) / 2 and (255 + 0) / 2.
	chart.SetChartColor(rgb_color{101, 0, 255, 255}, 0);
	EXPECT_EQ(chart.CalcAA(rgb_color{0, 0, 0, 255}, ChartView::AA_TARGET_AVERAGE, 0),
		(rgb_color{50, 0, 127, 0}));

	// A stored unknown target is kept and saved back, and draws as the average.
	settings.AddInt16("ValueAATarget", 9);
	ChartView stored(&settings);
	EXPECT_EQ(stored.ValueAATarget(), 9);
	EXPECT_EQ(stored.ValueAAColor(), stored.CalcAA(stored.ValueColor(), 3, 0.25f));
	BMessage saved;
	stored.SavePrefsTo(&saved);
	EXPECT_EQ(saved.GetInt16("ValueAATarget", 0), 9);

	// Each text blends toward its own target, when its colour is set and after the chart
	// colour changed: the value toward the black background, 216 - 0.75 * 216 = 54; the
	// title toward (0, 200, 0), 54 and 216 - 0.75 * 16 = 204.
	settings.ReplaceInt16("ValueAATarget", ChartView::AA_TARGET_BACKGROUND);
	settings.AddInt16("TitleAATarget", ChartView::AA_TARGET_CHART);
	ChartView apart(&settings);
	apart.SetValueColor(rgb_color{216, 216, 216, 255});
	EXPECT_EQ(apart.ValueAAColor(), (rgb_color{54, 54, 54, 0}));
	apart.SetChartColor(rgb_color{0, 200, 0, 255}, 0);
	EXPECT_EQ(apart.TitleAAColor(), (rgb_color{54, 204, 54, 0}));
	EXPECT_EQ(apart.ValueAAColor(), (rgb_color{54, 54, 54, 0}));
}

TEST(ChartColorTest, ChartColourRecoloursTheSlotsHistoryOnly)
{
	BMessage settings = ChartSettings(BRect(0, 0, 99, 29), ChartView::MODE_CHART, {});
	ChartView chart(&settings);
	PaintHistory(chart);
	const BBitmap* image = chart.Image();
	ASSERT_EQ(CountWords(image, kGaugeSlot0Word), 100);

	chart.SetChartColor(rgb_color{1, 2, 3, 255}, 0);
	EXPECT_EQ(CountWords(image, kGaugeSlot0Word), 0);
	EXPECT_EQ(CountWords(image, 0xFF010203), 100);
	EXPECT_EQ(CountWords(image, kGaugeSlot1Word), 50);
	EXPECT_EQ(WordAt(image, 40, 5), 0xFF808080u);
	EXPECT_EQ(WordAt(image, 41, 5), 0x00C80A0Au);
	EXPECT_EQ(CountWords(image, kGaugeBackgroundWord), 100 * 30 - 152);
	EXPECT_EQ(chart.ChartColor(0), (rgb_color{1, 2, 3, 255}));

	// A colour that differs only in alpha is another pixel value.
	chart.SetChartColor(rgb_color{1, 2, 3, 0}, 0);
	EXPECT_EQ(CountWords(image, 0x00010203), 100);
	chart.SetChartColor(rgb_color{1, 2, 3, 0}, 0);
	EXPECT_EQ(CountWords(image, 0x00010203), 100);
	chart.SetChartColor(kGaugeSlot0, 8);   // no such slot
	EXPECT_EQ(CountWords(image, kGaugeSlot0Word), 0);
}

TEST(ChartColorTest, BackgroundColourFollowsTransparencyAndTheLock)
{
	BMessage settings = ChartSettings(BRect(0, 0, 99, 29), ChartView::MODE_CHART, {});
	ChartView chart(&settings);
	PaintHistory(chart);
	const BBitmap* image = chart.Image();
	const int64 background = 100 * 30 - 152;
	ASSERT_EQ(CountWords(image, kGaugeBackgroundWord), background);

	chart.SetBackgroundColor(rgb_color{9, 9, 9, 255});
	EXPECT_EQ(CountWords(image, kGaugeBackgroundWord), 0);
	EXPECT_EQ(CountWords(image, 0xFF090909), background);
	EXPECT_EQ(chart.LowColor(), (rgb_color{9, 9, 9, 255}));

	chart.SetTransparent(true);
	EXPECT_EQ(CountWords(image, 0xFF090909), 0);
	EXPECT_EQ(CountWords(image, kMagicWord), background);
	EXPECT_EQ(chart.LowColor(), B_TRANSPARENT_COLOR);
	// While transparent, a new background is stored but the image keeps its holes.
	chart.SetBackgroundColor(kGaugeBackground);
	EXPECT_EQ(CountWords(image, kMagicWord), background);
	chart.SetLockBgColor(true);
	EXPECT_FALSE(chart.LockBgColor()) << "a transparent chart never follows the desktop";
	chart.SetTransparent(false);
	EXPECT_EQ(CountWords(image, kMagicWord), 0);
	EXPECT_EQ(CountWords(image, kGaugeBackgroundWord), background);
	EXPECT_EQ(CountWords(image, kGaugeSlot0Word), 100);

	// Following the desktop (no display here: the kit's fallback colour) shows it instead.
	chart.SetLockBgColor(true);
	const rgb_color desktop = chart.LowColor();
	const uint32 desktopWord = uint32(desktop.alpha) << 24 | uint32(desktop.red) << 16
		| uint32(desktop.green) << 8 | desktop.blue;
	EXPECT_EQ(CountWords(image, desktopWord), background);
	chart.SetBackgroundColor(rgb_color{9, 9, 9, 255});
	EXPECT_EQ(CountWords(image, desktopWord), background) << "the desktop colour stays";
	EXPECT_EQ(chart.ChildAt(0)->ViewColor(), desktop) << "and the dragger shows it too";
	EXPECT_EQ(chart.BackgroundColor(), (rgb_color{9, 9, 9, 255}));
	// Even where the image holds the background's own words, the lock keeps it whole.
	chart.SetBackgroundColor(desktop);
	chart.SetTransparent(true);
	EXPECT_EQ(CountWords(image, kMagicWord), 0) << "the lock keeps the image";
	chart.SetTransparent(false);
	EXPECT_EQ(CountWords(image, desktopWord), background);
}

TEST_F(ChartGaugeTest, LowColourRecoloursTheImageAndFollowsTheDesktop)
{
	fDisplay->SetDesktopColor(rgb_color{30, 60, 90, 255});
	BMessage settings = ChartSettings(BRect(0, 0, 99, 29), ChartView::MODE_CHART, {});
	settings.AddBool("ShowTitle", false);
	settings.AddBool("ShowValue", false);
	auto* chart = new ChartView(&settings);
	PaintHistory(*chart);
	DisplayWindowId id = ShowChart(chart);
	const BBitmap* image = chart->Image();
	const int64 background = 100 * 30 - 152;
	const BRect area(0, 0, 99, 29);

	// On screen as well, no pixel of the old colour is left.
	chart->SetChartColor(rgb_color{1, 2, 3, 255}, 0);
	EXPECT_TRUE(WaitForCount(id, area, kGaugeSlot0Word, 0));
	EXPECT_TRUE(WaitForCount(id, area, 0xFF010203, 100));
	chart->SetChartColor(kGaugeSlot0, 0);

	chart->SetLockBgColor(true);
	EXPECT_EQ(chart->LowColor(), (rgb_color{30, 60, 90, 255}));
	EXPECT_EQ(CountWords(image, kGaugeBackgroundWord), 0);
	EXPECT_EQ(CountWords(image, 0xFF1E3C5A), background);
	EXPECT_EQ(chart->BackgroundColor(), kGaugeBackground);
	EXPECT_TRUE(WaitForCount(id, area, kGaugeBackgroundWord, 0));

	chart->MySetLowColor(rgb_color{1, 1, 1, 255});
	EXPECT_EQ(CountWords(image, 0xFF1E3C5A), 0);
	EXPECT_EQ(CountWords(image, 0xFF010101), background);
	EXPECT_EQ(CountWords(image, kGaugeSlot0Word), 100);

	chart->SetLockBgColor(false);
	EXPECT_EQ(CountWords(image, kGaugeBackgroundWord), background);
	EXPECT_EQ(chart->LowColor(), kGaugeBackground);

	// A transparent image keeps its holes.
	chart->SetTransparent(true);
	chart->MySetLowColor(rgb_color{1, 1, 1, 255});
	EXPECT_EQ(CountWords(image, kMagicWord), background);
}
