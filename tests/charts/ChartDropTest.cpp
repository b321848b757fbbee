// Drops onto a chart in a window on the headless display: sources, settings pages, colours,
// fonts and text, posted to the chart as the kit delivers a drop (marked dropped, the point
// in screen coordinates). Expected pixels are B_RGB32 words written out by hand (alpha, red,
// green, blue) from the chart's geometry.
#include "charts/ChartView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "app/KezMessages.h"
#include "kit/app/AppDefs.h"
#include "kit/app/Delivery.h"
#include "kit/app/Looper.h"
#include "kit/interface/Alert.h"
#include "kit/interface/Bitmap.h"
#include "kit/kernel/OS.h"
#include "kit/support/TypeConstants.h"
#include "sources/ValueProvider.h"
#include "tests/charts/DropDelivery.h"
#include "tests/kit/interface/HeadlessFixture.h"
#include "tests/support/ChartSample.h"

namespace {

using kit::DisplayWindowId;

constexpr rgb_color kSlot0 = {200, 10, 10, 255};
constexpr rgb_color kSlot1 = {10, 200, 10, 255};
constexpr rgb_color kBackground = {0, 0, 90, 255};
constexpr rgb_color kNew = {250, 120, 0, 255};
constexpr rgb_color kOther = {33, 66, 99, 255};
constexpr uint32 kSlot0Word = 0xFFC80A0A;
constexpr uint32 kSlot1Word = 0xFF0AC80A;
constexpr uint32 kBackgroundWord = 0xFF00005A;
constexpr uint32 kNewWord = 0xFFFA7800;
constexpr uint32 kOtherWord = 0xFF214263;
const char* const kAlertTitle = "Kez alert";
const char* const kAlertText = "The maximal number of sources\nreached. Mail me if you need "
	"more !\n(Because of your 16-way SMP box or sg. ;)";
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Memory all used (value 1), half the teams (value 0.5).
using Sample = test::FullMemoryHalfTeams;
using test::AddColorSetting;

BMessage Source(int32 target, int32 flags = 0)
{
	BMessage archive;
	archive.AddInt32("Flags", flags);
	archive.AddInt32("Target", target);
	return archive;
}

BMessage Sources(std::initializer_list<int32> targets)
{
	BMessage drop(MSG_DRAG_SOURCE);
	for (int32 target : targets) {
		BMessage source = Source(target);
		drop.AddMessage("ValueProvider", &source);
	}
	return drop;
}

// A chart of `frame` with the test's colours, the given sources and no texts.
BMessage Settings(BRect frame, int16 mode, std::initializer_list<int32> targets)
{
	BMessage message;
	message.AddRect("_frame", frame);
	message.AddInt16("Mode", mode);
	message.AddBool("ShowTitle", false);
	message.AddBool("ShowValue", false);
	AddColorSetting(&message, "ChartColor", kSlot0);
	AddColorSetting(&message, "ChartColor", kSlot1);
	AddColorSetting(&message, "BackgroundColor", kBackground);
	for (int32 target : targets) {
		BMessage source = Source(target);
		message.AddMessage("ValueProviders", &source);
	}
	return message;
}

BMessage ColorDrop(rgb_color color)
{
	BMessage drop(B_PASTE);
	const uint8 bytes[4] = {color.red, color.green, color.blue, color.alpha};
	drop.AddData("RGBColor", B_RGB_COLOR_TYPE, bytes, 4, true);
	return drop;
}

BMessage FontDrop(float size)
{
	BMessage drop('!FNT');
	FFont font(be_plain_font);
	font.SetSize(size);
	AddMessageFont(&drop, "font", &font);
	return drop;
}

BMessage TextDrop(uint32 what, const std::string& text)
{
	BMessage drop(what);
	drop.AddData("text/plain", B_MIME_TYPE, text.data(), ssize_t(text.size()), false);
	return drop;
}

std::string Flat(const BMessage& message)
{
	std::string bytes(size_t(message.FlattenedSize()), '\0');
	EXPECT_EQ(message.Flatten(bytes.data(), ssize_t(bytes.size())), B_OK);
	return bytes;
}

BPoint Centre(BRect rect)
{
	return BPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

class ChartDropTest : public kit::test::HeadlessTest {
protected:
	// Shows a chart built from `settings` (owned by the window from here on) alone in a window.
	ChartView* ShowChart(BMessage settings)
	{
		chart = new ChartView(&settings);
		window = new BWindow(BRect(0, 0, 299, 199), "drops", B_TITLED_WINDOW, 0);
		window->AddChild(chart);
		id = Show(window);
		Settle(window);
		return chart;
	}

	// The strip chart of the colour tests: bounds (0, 0, 99, 29), used memory then half the
	// teams, columns 0 to 9 drawn. Scale 29 / 2 - 1 = 13.5: slot 0 fills rows 15 to 29 (it
	// rises ceil(13.5) = 14 rows above row 29), slot 1 rows 7 to 14 (ceil(6.75) = 7 above
	// row 14); rows 0 to 6 and the columns 10 to 99 show the background.
	ChartView* ShowStrip(BMessage settings)
	{
		ShowChart(settings);
		EXPECT_TRUE(window->Lock());
		bigtime_t now = system_time();
		for (int32 i = 0; i < 10; i++) {
			now += 30000;
			chart->Refresh(sample.sysinfo.get(), sample.node.get(), now);
		}
		window->Unlock();
		Settle(window);
		return chart;
	}
	ChartView* ShowStrip()
	{
		return ShowStrip(Settings(BRect(0, 0, 99, 29), ChartView::MODE_CHART,
			{VPT_USED_MEMORY, VPT_ALLOCATED_TEAMS}));
	}

	// A 200 x 80 strip chart with the default colours, the title "Title" at (5, 20) and the
	// value of the used memory at `value`, after one sample: both texts are on screen.
	ChartView* ShowTexts(const char* text = "Title", BPoint value = BPoint(120, 60))
	{
		BMessage settings;
		settings.AddRect("_frame", BRect(0, 0, 199, 79));
		settings.AddString("Title", text);
		settings.AddPoint("TitleCoord", BPoint(5, 20));
		settings.AddPoint("ValueCoord", value);
		BMessage memory = Source(VPT_USED_MEMORY);
		settings.AddMessage("ValueVP", &memory);
		settings.AddMessage("ValueProviders", &memory);
		ShowChart(settings);
		EXPECT_TRUE(window->Lock());
		chart->Refresh(sample.sysinfo.get(), sample.node.get(), system_time() + 30000);
		window->Unlock();
		Settle(window);
		EXPECT_STREQ(chart->ValueText(), "15.6 MB");
		EXPECT_TRUE(chart->TitleRect().IsValid());
		EXPECT_TRUE(chart->ValueRect().IsValid());
		return chart;
	}

	// The title hidden as a dropped settings page hides it, which leaves its last rectangle.
	void HideTitle()
	{
		BMessage page(MSG_DRAG_PREFS);
		page.AddBool("ShowTitle", false);
		DropOnChart(page, BPoint(150, 70));
		ASSERT_FALSE(chart->ShowTitle());
		ASSERT_TRUE(chart->TitleRect().IsValid());
	}

	// Delivers `message` as the kit delivers a drop at `where` (chart coordinates): to the
	// window, which hands it to the view under the point. Waits until it has been handled.
	void Drop(BMessage message, BPoint where)
	{
		Deliver(message, where, true, kit::LooperPrivate::AddressOf(window));
	}

	// The same straight to the chart, as a peer that knows its address can: the point may
	// then be anywhere, or no number at all.
	void DropOnChart(BMessage message, BPoint where)
	{
		Deliver(message, where, true, kit::LooperPrivate::AddressOf(chart));
	}

	// Posted, not dropped, though it carries a point.
	void Post(BMessage message, BPoint where)
	{
		Deliver(message, where, false, kit::LooperPrivate::AddressOf(chart));
	}

	void Deliver(BMessage& message, BPoint where, bool dropped, const kit::Address& to)
	{
		charts_test::DeliverAsDrop(window, chart, message, where, dropped, to);
		Settle(window);
	}

	uint32 ImageWord(int32 x, int32 y) const
	{
		const BBitmap* image = chart->Image();
		uint32 word = 0;
		memcpy(&word, static_cast<const uint8*>(image->Bits()) + y * image->BytesPerRow() + x * 4, 4);
		return word;
	}

	int64 CountImageWords(uint32 word) const
	{
		int64 count = 0;
		for (int32 y = 0; y < 30; y++)
			for (int32 x = 0; x < 100; x++)
				count += ImageWord(x, y) == word;
		return count;
	}

	std::vector<uint8> ImageBytes() const
	{
		const BBitmap* image = chart->Image();
		const auto* bits = static_cast<const uint8*>(image->Bits());
		return std::vector<uint8>(bits, bits + image->BitsLength());
	}

	uint32 Screen(int32 x, int32 y) { return fDisplay->PixelAt(id, x, y); }

	bool WaitForScreen(int32 x, int32 y, uint32 word)
	{
		return kit::test::WaitUntil([&] { return Screen(x, y) == word; });
	}

	// Shown alerts of the sources limit.
	int32 Alerts() const
	{
		int32 count = 0;
		for (DisplayWindowId window : fDisplay->Windows())
			count += fDisplay->Title(window) == kAlertTitle && fDisplay->IsShown(window);
		return count;
	}

	// What a drop may change, for the cases where nothing must.
	std::string State() const
	{
		EXPECT_TRUE(window->Lock());
		BMessage settings;
		chart->SavePrefsTo(&settings);
		window->Unlock();
		std::string state = Flat(settings);
		if (chart->Image() != nullptr) {
			std::vector<uint8> bytes = ImageBytes();
			state.append(bytes.begin(), bytes.end());
		}
		return state;
	}

	ChartView* chart = nullptr;
	BWindow* window = nullptr;
	DisplayWindowId id = kit::kNoDisplayWindow;
	Sample sample;
};

}  // namespace

TEST_F(ChartDropTest, ColourOnALineRecoloursExactlyThatSource)
{
	ShowStrip();
	ASSERT_EQ(ImageWord(5, 20), kSlot0Word);
	ASSERT_EQ(ImageWord(5, 10), kSlot1Word);
	ASSERT_EQ(ImageWord(5, 3), kBackgroundWord);

	Drop(ColorDrop(kNew), BPoint(5, 10));
	EXPECT_EQ(chart->ChartColor(1), kNew);
	EXPECT_EQ(chart->ChartColor(0), kSlot0);
	// Slot 1's 10 columns of 8 rows, and nothing else.
	EXPECT_EQ(CountImageWords(kNewWord), 80);
	EXPECT_EQ(CountImageWords(kSlot1Word), 0);
	EXPECT_EQ(CountImageWords(kSlot0Word), 150);
	EXPECT_EQ(CountImageWords(kBackgroundWord), 3000 - 80 - 150);
	EXPECT_TRUE(WaitForScreen(9, 7, kNewWord));
	EXPECT_EQ(Screen(9, 6), kBackgroundWord);
	EXPECT_EQ(Screen(9, 15), kSlot0Word);
	EXPECT_EQ(Screen(10, 10), kBackgroundWord);
	EXPECT_EQ(fDisplay->BeepCount(), 0);
}

TEST_F(ChartDropTest, ColourOnTheBackgroundRecoloursTheBackground)
{
	ShowStrip();
	Drop(ColorDrop(kOther), BPoint(50, 15));
	EXPECT_EQ(chart->BackgroundColor(), kOther);
	EXPECT_EQ(chart->LowColor(), kOther);
	EXPECT_EQ(CountImageWords(kOtherWord), 3000 - 80 - 150);
	EXPECT_EQ(CountImageWords(kBackgroundWord), 0);
	EXPECT_EQ(CountImageWords(kSlot0Word), 150);
	EXPECT_EQ(CountImageWords(kSlot1Word), 80);
	EXPECT_TRUE(WaitForScreen(12, 3, kOtherWord));
	EXPECT_EQ(Screen(99, 29), kOtherWord);
	EXPECT_EQ(Screen(5, 10), kSlot1Word);
	EXPECT_EQ(fDisplay->BeepCount(), 0);
}

TEST_F(ChartDropTest, ATakenColourBeepsAndChangesNothing)
{
	ShowStrip();
	struct Case {
		const char* what;
		rgb_color color;
		BPoint where;
	};
	const Case cases[] = {
		{"another slot's colour on a line", kSlot0, BPoint(5, 10)},
		{"the background's colour on a line", kBackground, BPoint(5, 20)},
		{"a slot's colour on the background", kSlot1, BPoint(50, 2)},
	};
	int32 beeps = 0;
	for (const Case& test : cases) {
		SCOPED_TRACE(test.what);
		const std::string before = State();
		Drop(ColorDrop(test.color), test.where);
		EXPECT_EQ(fDisplay->BeepCount(), ++beeps);
		EXPECT_EQ(State(), before);
	}
	// A slot's own colour dropped on its line is no clash.
	Drop(ColorDrop(kSlot0), BPoint(5, 20));
	EXPECT_EQ(fDisplay->BeepCount(), beeps);
}

TEST_F(ChartDropTest, TheColourIsReadFromThePixelUnderEachCoordinate)
{
	ShowStrip();
	// x and y each on their own pixel: (0.5, 10.75) is pixel (0, 10), slot 1's. Read as one
	// index of 10.75 rows, it would be (75, 10), the background.
	Drop(ColorDrop(kNew), BPoint(0.5f, 10.75f));
	EXPECT_EQ(chart->ChartColor(1), kNew);
	EXPECT_EQ(chart->BackgroundColor(), kBackground);
	// The last pixel of the image.
	DropOnChart(ColorDrop(kOther), BPoint(99.9f, 29.9f));
	EXPECT_EQ(chart->BackgroundColor(), kOther);

	// Outside the image nothing happens, even where an index would land on a pixel.
	const BPoint outside[] = {BPoint(-0.5f, 1), BPoint(-1, 10), BPoint(100, 0), BPoint(5, 30),
		BPoint(5, -0.01f), BPoint(1e9f, 1e9f), BPoint(kNaN, 5), BPoint(5, kNaN),
		BPoint(kInfinity, 5), BPoint(5, -kInfinity)};
	const std::string before = State();
	for (BPoint where : outside) {
		SCOPED_TRACE(testing::Message() << where.x << ", " << where.y);
		DropOnChart(ColorDrop(rgb_color{1, 2, 3, 255}), where);
		EXPECT_EQ(State(), before);
	}
	EXPECT_EQ(fDisplay->BeepCount(), 0);
}

TEST_F(ChartDropTest, ABackgroundColourEndsFollowingTheDesktopOnAStripChartOnly)
{
	const rgb_color desktop = {30, 60, 90, 255};
	const uint32 desktopWord = 0xFF1E3C5A;
	fDisplay->SetDesktopColor(desktop);
	BMessage settings = Settings(BRect(0, 0, 99, 29), ChartView::MODE_CHART,
		{VPT_USED_MEMORY, VPT_ALLOCATED_TEAMS});
	settings.AddBool("LockBgColor", true);
	ShowStrip(settings);
	ASSERT_EQ(CountImageWords(desktopWord), 3000 - 80 - 150);

	Drop(ColorDrop(kOther), BPoint(50, 15));
	EXPECT_FALSE(chart->LockBgColor());
	EXPECT_EQ(chart->BackgroundColor(), kOther);
	EXPECT_EQ(chart->LowColor(), kOther);
	EXPECT_EQ(CountImageWords(desktopWord), 0);
	EXPECT_EQ(CountImageWords(kOtherWord), 3000 - 80 - 150);
	EXPECT_TRUE(WaitForScreen(50, 15, kOtherWord));
	ASSERT_TRUE(window->Lock());
	window->Quit();

	// A gauge only stores the colour and goes on showing the desktop's.
	settings = Settings(BRect(0, 0, 59, 100), ChartView::MODE_GAUGE,
		{VPT_USED_MEMORY, VPT_ALLOCATED_TEAMS});
	settings.AddBool("Vertical", true);
	settings.AddBool("LockBgColor", true);
	ShowChart(settings);
	ASSERT_TRUE(window->Lock());
	chart->RefreshGauge(sample.sysinfo.get(), sample.node.get());
	window->Unlock();
	Drop(ColorDrop(kOther), BPoint(30, 10));
	EXPECT_TRUE(chart->LockBgColor());
	EXPECT_EQ(chart->BackgroundColor(), kOther);
	EXPECT_EQ(chart->LowColor(), desktop);
	EXPECT_TRUE(WaitForScreen(30, 10, desktopWord));
	EXPECT_EQ(fDisplay->BeepCount(), 0);
}

TEST_F(ChartDropTest, ColourOnTheTextsRecoloursThatTextOnly)
{
	// Default colours: the antialiasing target is the mean of (100, 100, 220) and black,
	// (50, 50, 110); a quarter of (250, 120, 0) and three quarters of it give
	// 250 - 0.75 * 200 = 100, 120 - 0.75 * 70 = 67.5, 0 + 0.75 * 110 = 82.5.
	ShowTexts();
	const BRect title = chart->TitleRect();
	ASSERT_TRUE(title.IsValid());

	Drop(ColorDrop(kNew), Centre(title));
	EXPECT_EQ(chart->TitleColor(), kNew);
	EXPECT_EQ(chart->TitleAAColor(), (rgb_color{100, 67, 82, 0}));
	EXPECT_EQ(chart->ValueColor(), (rgb_color{216, 216, 216, 0}));
	// The title's glyphs show the colour.
	EXPECT_TRUE(kit::test::WaitUntil([&] {
		for (int32 y = int32(title.top); y <= int32(title.bottom); y++)
			for (int32 x = int32(title.left); x <= int32(title.right); x++)
				if ((Screen(x, y) & 0xFFFFFF) == (kNewWord & 0xFFFFFF))
					return true;
		return false;
	}));

	Drop(ColorDrop(kOther), Centre(chart->ValueRect()));
	EXPECT_EQ(chart->ValueColor(), kOther);
	EXPECT_EQ(chart->TitleColor(), kNew);
	EXPECT_EQ(chart->ChartColor(0), (rgb_color{100, 100, 220, 0}));
	EXPECT_EQ(chart->BackgroundColor(), (rgb_color{0, 0, 0, 0}));
}

TEST_F(ChartDropTest, ColourOnAGaugeFindsTheSegmentUnderThePoint)
{
	// Vertical, drawable height 100: edges 50 (slot 0, rows 50 to 100) and 24.5 (slot 1,
	// rows 25 to 49). Horizontal, drawable width 199: scale 98.5, edges 98.5 and
	// 99.5 + 49.25 = 148.75.
	struct Case {
		bool vertical;
		BPoint where;
		int32 slot;   // -1: the background
		BPoint shows;   // a pixel of that area
	};
	const Case cases[] = {
		{true, BPoint(30, 100), 0, BPoint(30, 75)},
		{true, BPoint(30, 50), 0, BPoint(30, 75)},
		{true, BPoint(30, 49.5f), 1, BPoint(30, 40)},
		{true, BPoint(30, 24.5f), 1, BPoint(30, 40)},
		{true, BPoint(30, 24), -1, BPoint(30, 10)},
		{true, BPoint(30, 0), -1, BPoint(30, 10)},
		{false, BPoint(0, 30), 0, BPoint(50, 30)},
		{false, BPoint(98.5f, 30), 0, BPoint(50, 30)},
		{false, BPoint(99, 30), 1, BPoint(120, 30)},
		{false, BPoint(148.75f, 30), 1, BPoint(120, 30)},
		{false, BPoint(149, 30), -1, BPoint(170, 30)},
		{false, BPoint(199, 60), -1, BPoint(170, 30)},
	};
	int32 beeps = 0;
	for (const Case& test : cases) {
		SCOPED_TRACE(testing::Message() << (test.vertical ? "vertical " : "horizontal ")
			<< test.where.x << ", " << test.where.y);
		BMessage settings = Settings(test.vertical ? BRect(0, 0, 59, 100) : BRect(0, 0, 199, 60),
			ChartView::MODE_GAUGE, {VPT_USED_MEMORY, VPT_ALLOCATED_TEAMS});
		settings.AddBool("Vertical", test.vertical);
		ShowChart(settings);
		ASSERT_TRUE(window->Lock());
		chart->RefreshGauge(sample.sysinfo.get(), sample.node.get());
		window->Unlock();

		Drop(ColorDrop(kNew), test.where);
		EXPECT_EQ(chart->ChartColor(0), test.slot == 0 ? kNew : kSlot0);
		EXPECT_EQ(chart->ChartColor(1), test.slot == 1 ? kNew : kSlot1);
		EXPECT_EQ(chart->BackgroundColor(), test.slot == -1 ? kNew : kBackground);
		EXPECT_TRUE(WaitForScreen(int32(test.shows.x), int32(test.shows.y), kNewWord));

		// Now taken, or the background's: refused on the other areas.
		const BPoint elsewhere = test.slot == -1 ? test.where
			: test.vertical ? BPoint(30, test.slot == 0 ? 40 : 75)
			: BPoint(test.slot == 0 ? 120 : 50, 30);
		const rgb_color clash = test.slot == -1 ? kSlot0 : kNew;
		const std::string before = State();
		Drop(ColorDrop(clash), elsewhere);
		EXPECT_EQ(State(), before);
		EXPECT_EQ(fDisplay->BeepCount(), ++beeps);
		ASSERT_TRUE(window->Lock());
		window->Quit();
	}

	// The background's colour on a segment is refused too. Off the gauge, the point is beyond
	// no segment: nothing changes.
	BMessage settings = Settings(BRect(0, 0, 199, 60), ChartView::MODE_GAUGE,
		{VPT_USED_MEMORY, VPT_ALLOCATED_TEAMS});
	ShowChart(settings);
	ASSERT_TRUE(window->Lock());
	chart->RefreshGauge(sample.sysinfo.get(), sample.node.get());
	window->Unlock();
	const std::string before = State();
	Drop(ColorDrop(kBackground), BPoint(50, 30));
	EXPECT_EQ(fDisplay->BeepCount(), ++beeps);
	for (BPoint where : {BPoint(200, 30), BPoint(-1, 30), BPoint(50, 61), BPoint(kNaN, 30)})
		DropOnChart(ColorDrop(kNew), where);
	EXPECT_EQ(State(), before);
	EXPECT_EQ(fDisplay->BeepCount(), beeps);
}

TEST_F(ChartDropTest, MalformedColourDropsAreIgnored)
{
	ShowStrip();
	const std::string before = State();
	BMessage shortColour(B_PASTE);
	const uint8 three[3] = {1, 2, 3};
	shortColour.AddData("RGBColor", B_RGB_COLOR_TYPE, three, 3, true);
	BMessage rawColour(B_PASTE);
	AddColorSetting(&rawColour, "RGBColor", kNew);
	BMessage otherName = ColorDrop(kNew);
	otherName.RemoveName("RGBColor");
	AddColorSetting(&otherName, "RGBColour", kNew);
	for (const BMessage& drop : {shortColour, rawColour, otherName})
		Drop(drop, BPoint(50, 2));
	EXPECT_EQ(State(), before);
}

TEST_F(ChartDropTest, SourcesOnTheTitleOrTheValueAddNoSource)
{
	ShowTexts();
	const BRect oldTitle = chart->TitleRect();

	BMessage ports = Sources({});
	BMessage source = Source(VPT_ALLOCATED_PORTS, VPF_EXP_AVERAGE);
	ports.AddMessage("ValueProvider", &source);
	Drop(ports, Centre(oldTitle));
	EXPECT_STREQ(chart->Title(), "Allocated ports (exp. averaged)");
	EXPECT_EQ(chart->CountSources(), 1);
	EXPECT_EQ(chart->ValueSource()->Target(), VPT_USED_MEMORY);
	// Drawn anew: the rectangle is that of the longer text.
	EXPECT_GT(chart->TitleRect().Width(), oldTitle.Width());

	Drop(Sources({VPT_FREE_MEMORY}), Centre(chart->ValueRect()));
	EXPECT_EQ(chart->ValueSource()->Target(), VPT_FREE_MEMORY);
	EXPECT_EQ(chart->CountSources(), 1);
	EXPECT_STREQ(chart->Title(), "Allocated ports (exp. averaged)");

	// A hidden title is not hit, even where a settings page hid it and it was drawn last: the
	// source goes to the chart.
	const BRect title = chart->TitleRect();
	HideTitle();
	Drop(Sources({VPT_USED_MEMORY}), Centre(title));
	EXPECT_EQ(chart->CountSources(), 2);
	EXPECT_STREQ(chart->Title(), "Allocated ports (exp. averaged)");
}

TEST_F(ChartDropTest, SourcesOnTheChartAreAddedAndANoneValueTakesTheFirst)
{
	BMessage settings = Settings(BRect(0, 0, 99, 29), ChartView::MODE_CHART, {});
	BMessage none = Source(VPT_NONE);
	settings.AddMessage("ValueVP", &none);
	ShowChart(settings);

	Drop(Sources({VPT_USED_MEMORY, VPT_ALLOCATED_TEAMS}), BPoint(50, 15));
	ASSERT_EQ(chart->CountSources(), 2);
	EXPECT_EQ(chart->SourceAt(0)->Target(), VPT_USED_MEMORY);
	EXPECT_EQ(chart->SourceAt(1)->Target(), VPT_ALLOCATED_TEAMS);
	EXPECT_EQ(chart->ValueSource()->Target(), VPT_USED_MEMORY);

	// A value source that shows something stays.
	Drop(Sources({VPT_FREE_MEMORY}), BPoint(50, 15));
	EXPECT_EQ(chart->CountSources(), 3);
	EXPECT_EQ(chart->ValueSource()->Target(), VPT_USED_MEMORY);
	EXPECT_EQ(Alerts(), 0);
}

TEST_F(ChartDropTest, ANewLineStartsAtTheBottomOrWhereThePreviousEnded)
{
	// Bounds (0, 0, 99, 29): the bottom row is 29, or 28 inside a border.
	for (bool border : {false, true}) {
		SCOPED_TRACE(border ? "border" : "no border");
		BMessage settings = Settings(BRect(0, 0, 99, 29), ChartView::MODE_CHART, {});
		settings.AddBool("ShowBorder", border);
		settings.AddInt16("ChartType", ChartView::TYPE_LINE);
		ShowChart(settings);
		const float start = border ? 1 : 0;
		ASSERT_EQ(chart->CurrentX(), start);

		Drop(Sources({VPT_USED_MEMORY}), BPoint(50, 15));
		EXPECT_EQ(chart->LastPoint(0), BPoint(start, border ? 28 : 29));

		ASSERT_TRUE(window->Lock());
		bigtime_t now = system_time();
		for (int32 i = 0; i < 3; i++)
			chart->Refresh(sample.sysinfo.get(), sample.node.get(), now += 30000);
		window->Unlock();
		const BPoint end = chart->LastPoint(0);
		ASSERT_EQ(end.x, chart->CurrentX());
		if (border) {
			// The first segment ran from the bottom row at column 1.
			EXPECT_EQ(ImageWord(1, 28), kSlot0Word);
		}

		Drop(Sources({VPT_ALLOCATED_TEAMS}), BPoint(50, 15));
		EXPECT_EQ(chart->LastPoint(1), BPoint(end.x, end.y));
		ASSERT_TRUE(window->Lock());
		window->Quit();
	}
}

TEST_F(ChartDropTest, AFullChartTakesWhatFitsAndAlertsOncePerDrop)
{
	ShowChart(Settings(BRect(0, 0, 99, 29), ChartView::MODE_CHART,
		{VPT_USED_MEMORY, VPT_USED_MEMORY, VPT_USED_MEMORY, VPT_USED_MEMORY, VPT_USED_MEMORY,
			VPT_USED_MEMORY, VPT_USED_MEMORY}));
	ASSERT_EQ(chart->CountSources(), 7);

	Drop(Sources({VPT_FREE_MEMORY, VPT_ALLOCATED_TEAMS, VPT_ALLOCATED_PORTS}), BPoint(50, 15));
	EXPECT_EQ(chart->CountSources(), 8);
	EXPECT_EQ(chart->SourceAt(7)->Target(), VPT_FREE_MEMORY);
	ASSERT_TRUE(kit::test::WaitUntil([&] { return Alerts() == 1; }));
	const DisplayWindowId alert = fDisplay->FindWindow(kAlertTitle);
	BMessenger box;
	for (const BMessenger& messenger : kit::WindowPrivate::WindowMessengers()) {
		BLooper* looper = nullptr;
		if (!messenger.LockTarget())
			continue;
		messenger.Target(&looper);
		if (auto* found = dynamic_cast<BAlert*>(looper)) {
			EXPECT_STREQ(found->Text(), kAlertText);
			EXPECT_EQ(found->Type(), B_WARNING_ALERT);
			EXPECT_EQ(found->CountButtons(), 1);
			box = messenger;
		}
		looper->Unlock();
	}
	ASSERT_TRUE(box.IsValid());

	// While it is open, further refusals add no window.
	Drop(Sources({VPT_FREE_MEMORY}), BPoint(50, 15));
	EXPECT_EQ(Alerts(), 1);
	fDisplay->InjectKey(alert, "\n");
	// Its window goes from the screen before the alert itself is gone, which is what the
	// chart looks at.
	ASSERT_TRUE(kit::test::WaitUntil([&] { return Alerts() == 0 && !box.IsValid(); }));
	Drop(Sources({VPT_FREE_MEMORY, VPT_FREE_MEMORY}), BPoint(50, 15));
	EXPECT_TRUE(kit::test::WaitUntil([&] { return Alerts() == 1; }));
	EXPECT_EQ(chart->CountSources(), 8);
}

TEST_F(ChartDropTest, ASettingsPageIsLoadedAsSettings)
{
	ChartView other;
	other.SetChartColor(kNew, 0);
	other.SetBackgroundColor(kOther);
	BMessage page(MSG_DRAG_PREFS);
	other.SaveColorPrefsTo(&page);
	// Damaged entries are refused as in a settings file.
	page.AddPoint("TitleCoord", BPoint(kNaN, 5));
	page.AddFloat("PageSize", kInfinity);
	ShowStrip();
	DropOnChart(page, BPoint(kNaN, kNaN));
	EXPECT_EQ(chart->ChartColor(0), kNew);
	EXPECT_EQ(chart->BackgroundColor(), kOther);
	EXPECT_EQ(CountImageWords(kNewWord), 150);
	EXPECT_EQ(CountImageWords(kOtherWord), 3000 - 80 - 150);
	EXPECT_TRUE(WaitForScreen(50, 15, kOtherWord));
	EXPECT_TRUE(std::isfinite(chart->TitlePos().x));
	EXPECT_LE(chart->PageSize(), 1);
	EXPECT_EQ(chart->CountSources(), 2);
}

TEST_F(ChartDropTest, AFontChangesTheTextsItLandsOn)
{
	struct Case {
		const char* where;
		float valueSize;
		float titleSize;
	};
	// "both": the value moved onto the title, the point on both.
	const Case cases[] = {{"value", 30, 15}, {"title", 15, 30}, {"elsewhere", 30, 30},
		{"both", 30, 15}};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.where);
		const bool both = test.where[0] == 'b';
		ShowTexts("Title", both ? BPoint(10, 20) : BPoint(120, 60));
		const BPoint where = test.where[0] == 'v' ? Centre(chart->ValueRect())
			: test.where[0] == 't' ? Centre(chart->TitleRect())
			: both ? Centre(chart->TitleRect() & chart->ValueRect()) : BPoint(80, 40);
		if (both) {
			ASSERT_TRUE(chart->TitleRect().Contains(where));
			ASSERT_TRUE(chart->ValueRect().Contains(where));
		}
		Drop(FontDrop(30), where);
		EXPECT_EQ(chart->ValueFont().Size(), test.valueSize);
		EXPECT_EQ(chart->TitleFont().Size(), test.titleSize);
		ASSERT_TRUE(window->Lock());
		window->Quit();
	}
}

TEST_F(ChartDropTest, MalformedFontRecordsChangeNothingOrStayInRange)
{
	ShowTexts();
	BMessage shortRecord('!FNT');
	const std::vector<uint8> bytes(151, 0);
	shortRecord.AddData("font", B_FONT_TYPE, bytes.data(), 151, true);
	BMessage rawRecord('!FNT');
	rawRecord.AddData("font", B_RAW_TYPE, bytes.data(), 151, true);
	for (const BMessage& drop : {shortRecord, rawRecord, BMessage('!FNT')}) {
		Drop(drop, BPoint(80, 40));
		EXPECT_EQ(chart->ValueFont().Size(), 15);
		EXPECT_EQ(chart->TitleFont().Size(), 15);
	}
	// Every byte 0xFF: NaN numbers and no names. The fonts stay drawable.
	BMessage hostile('!FNT');
	const std::vector<uint8> ones(152, 0xFF);
	hostile.AddData("font", B_FONT_TYPE, ones.data(), 152, true);
	Drop(hostile, BPoint(80, 40));
	for (const FFont* font : {&chart->ValueFont(), &chart->TitleFont()}) {
		EXPECT_GE(font->Size(), 1);
		EXPECT_LE(font->Size(), 1000);
	}
	// Still drawing.
	Drop(ColorDrop(kNew), BPoint(150, 5));
	EXPECT_EQ(chart->BackgroundColor(), kNew);
}

TEST_F(ChartDropTest, TextOnTheTitleOfAtMost999BytesBecomesTheTitle)
{
	struct Case {
		const char* what;
		uint32 code;
		std::string text;
		bool onTitle;
		std::string title;   // expected
	};
	const std::string kept = "Title";
	const Case cases[] = {
		{"999 bytes", B_MIME_TYPE, std::string(999, 'a'), true, std::string(999, 'a')},
		{"1000 bytes", B_MIME_TYPE, std::string(1000, 'b'), true, kept},
		{"simple data", B_SIMPLE_DATA, "Disks", true, "Disks"},
		{"up to a NUL", B_SIMPLE_DATA, std::string("ab\0cd", 5), true, "ab"},
		{"beside the title", B_MIME_TYPE, "Disks", false, kept},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.what);
		ShowTexts(kept.c_str());
		const BRect title = chart->TitleRect();
		Drop(TextDrop(test.code, test.text), test.onTitle ? Centre(title) : BPoint(150, 70));
		EXPECT_EQ(chart->Title(), test.title);
		// Drawn anew: the rectangle follows the text.
		if (test.title != kept) {
			EXPECT_NE(chart->TitleRect().Width(), title.Width());
		}
		ASSERT_TRUE(window->Lock());
		window->Quit();
	}
}

TEST_F(ChartDropTest, TextOfAnotherTypeOrOnAHiddenTitleIsIgnored)
{
	ShowTexts();
	const BPoint where = Centre(chart->TitleRect());
	BMessage asString(B_MIME_TYPE);
	asString.AddString("text/plain", "Disks");
	Drop(asString, where);
	BMessage otherName(B_MIME_TYPE);
	otherName.AddData("text/html", B_MIME_TYPE, "Disks", 5, false);
	Drop(otherName, where);
	EXPECT_STREQ(chart->Title(), "Title");

	HideTitle();
	Drop(TextDrop(B_MIME_TYPE, "Disks"), where);
	EXPECT_STREQ(chart->Title(), "Title");
}

TEST_F(ChartDropTest, MessagesThatWereNotDroppedChangeNothing)
{
	BMessage settings = Settings(BRect(0, 0, 199, 79), ChartView::MODE_CHART,
		{VPT_USED_MEMORY, VPT_USED_MEMORY, VPT_USED_MEMORY, VPT_USED_MEMORY, VPT_USED_MEMORY,
			VPT_USED_MEMORY, VPT_USED_MEMORY, VPT_USED_MEMORY});
	settings.ReplaceBool("ShowTitle", true);
	settings.AddPoint("TitleCoord", BPoint(5, 20));
	ShowChart(settings);
	const BPoint title = Centre(chart->TitleRect());
	BMessage page(MSG_DRAG_PREFS);
	page.AddString("Title", "Page");
	AddColorSetting(&page, "BackgroundColor", kNew);
	const std::string before = State();
	for (BMessage message : {Sources({VPT_FREE_MEMORY}), page, ColorDrop(kNew), FontDrop(30),
			 TextDrop(B_MIME_TYPE, "Disks"), TextDrop(B_SIMPLE_DATA, "Disks")}) {
		SCOPED_TRACE(std::string(reinterpret_cast<const char*>(&message.what), 4));
		Post(message, title);
		EXPECT_EQ(State(), before);
	}
	EXPECT_EQ(fDisplay->BeepCount(), 0);
	EXPECT_EQ(Alerts(), 0);
}

TEST_F(ChartDropTest, ADropIsReadForAtMost2048Sources)
{
	// As many as the largest group the source list drags (two rows for each of 1024
	// processors) are taken; what follows is ignored.
	for (int32 count : {2048, 2049}) {
		SCOPED_TRACE(count);
		ShowTexts();
		BMessage drop(MSG_DRAG_SOURCE);
		for (int32 i = 0; i < count; i++) {
			BMessage source = Source(i == count - 1 ? VPT_FREE_MEMORY : VPT_ALLOCATED_TEAMS);
			drop.AddMessage("ValueProvider", &source);
		}
		Drop(drop, Centre(chart->ValueRect()));
		EXPECT_EQ(chart->ValueSource()->Target(),
			count == 2048 ? VPT_FREE_MEMORY : VPT_ALLOCATED_TEAMS);
		ASSERT_TRUE(window->Lock());
		window->Quit();
	}
}
