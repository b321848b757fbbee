// ChartView's model: the defaults of a new chart, archiving and instantiation (in memory and
// through a settings file), and setters called from another thread while the chart's looper
// is busy or going away.
#include "charts/ChartView.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "charts/ChartClasses.h"
#include "kit/app/Looper.h"
#include "kit/interface/Bitmap.h"
#include "kit/support/Archivable.h"
#include "prefs/Preferences.h"
#include "sources/ValueProvider.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

const char* const kKezSignature = "application/x-vnd.ovu-Kez";

bool SameColor(rgb_color a, rgb_color b)
{
	return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

#define EXPECT_COLOR(actual, r, g, b, a) EXPECT_TRUE(SameColor(actual, rgb_color{r, g, b, a}))

std::string Flattened(const BMessage& message)
{
	std::string bytes(size_t(message.FlattenedSize()), '\0');
	EXPECT_EQ(message.Flatten(bytes.data(), ssize_t(bytes.size())), B_OK);
	return bytes;
}

std::string SettingsOf(const ChartView& chart)
{
	BMessage settings;
	EXPECT_EQ(chart.SavePrefsTo(&settings), B_OK);
	return Flattened(settings);
}

BMessage SourceArchive(int32 target, int32 flags)
{
	BMessage archive;
	archive.AddInt32("Flags", flags);
	archive.AddInt32("Target", target);
	return archive;
}

// Settings far from the defaults in every group, so that a key lost on the way shows.
BMessage UnusualSettings()
{
	BMessage message;
	message.AddRect("_frame", BRect(0, 0, 100, 30));
	message.AddInt16("SkipValue", 3);
	message.AddInt16("ValueSkipValue", 4);
	message.AddInt16("ChartType", ChartView::TYPE_POINT);
	message.AddFloat("PageSize", 0.5f);
	message.AddBool("ShowValue", false);
	message.AddBool("ShowTitle", false);
	message.AddBool("ShowBorder", true);
	message.AddPoint("ValueCoord", BPoint(20, 25));
	message.AddPoint("TitleCoord", BPoint(3, 14));
	BMessage window('wind');
	window.AddRect("_frame", BRect(10, 20, 300, 200));
	message.AddMessage("PrefsWindowArchive", &window);
	message.AddString("Title", "Memory");
	message.AddInt16("Mode", ChartView::MODE_GAUGE);
	message.AddBool("Vertical", true);
	message.AddInt16("ValueAATarget", ChartView::AA_TARGET_CHART);
	message.AddInt16("TitleAATarget", ChartView::AA_TARGET_BACKGROUND);
	message.AddFloat("ValueAAValue", 0.5f);
	message.AddFloat("TitleAAValue", 0.75f);
	const uint8 red[4] = {200, 10, 10, 255};
	message.AddData("ChartColor", B_RAW_TYPE, red, 4, true);
	const uint8 teal[4] = {0, 90, 90, 0};
	message.AddData("BackgroundColor", B_RAW_TYPE, teal, 4, true);
	BMessage value = SourceArchive(VPT_USED_MEMORY, 0);
	message.AddMessage("ValueVP", &value);
	for (int32 target : {VPT_USED_MEMORY, VPT_ALLOCATED_PORTS}) {
		BMessage source = SourceArchive(target, VPF_EXP_AVERAGE);
		message.AddMessage("ValueProviders", &source);
	}
	return message;
}

TEST(ChartViewTest, NewChartHasTheDefaults)
{
	ChartView chart;
	EXPECT_EQ(chart.Frame(), BRect(0, 0, 100, 30));
	EXPECT_STREQ(chart.Name(), "ChartView");
	EXPECT_EQ(chart.ResizingMode(), uint32(B_FOLLOW_NONE));
	EXPECT_EQ(chart.Flags(), uint32(B_WILL_DRAW));
	EXPECT_TRUE(SameColor(chart.ViewColor(), B_TRANSPARENT_COLOR));

	EXPECT_STREQ(chart.Title(), "Def. title; d&d a source to the title");
	EXPECT_STREQ(chart.ValueText(), "");
	ASSERT_NE(chart.ValueSource(), nullptr);
	EXPECT_EQ(chart.ValueSource()->Target(), VPT_CPU_LOAD);
	EXPECT_EQ(chart.ValueSource()->Flags(), 0);
	EXPECT_EQ(chart.CountSources(), 0);
	EXPECT_EQ(chart.Owner(), nullptr);
	EXPECT_FLOAT_EQ(chart.PageSize(), 0.75f);
	EXPECT_EQ(chart.CurrentX(), 0);
	EXPECT_FLOAT_EQ(chart.TitleAAValue(), 0.25f);
	EXPECT_FLOAT_EQ(chart.ValueAAValue(), 0.25f);

	const rgb_color slots[8] = {{100, 100, 220, 0}, {108, 108, 228, 255}, {116, 116, 236, 255},
		{124, 124, 244, 255}, {132, 132, 252, 255}, {140, 140, 4, 255}, {148, 148, 12, 255},
		{156, 156, 20, 255}};
	for (int32 i = 0; i < 8; i++)
		EXPECT_TRUE(SameColor(chart.ChartColor(i), slots[i])) << "slot " << i;
	EXPECT_COLOR(chart.BackgroundColor(), 0, 0, 0, 0);
	EXPECT_COLOR(chart.LowColor(), 0, 0, 0, 0);
	EXPECT_COLOR(chart.ValueColor(), 216, 216, 216, 0);
	EXPECT_COLOR(chart.TitleColor(), 216, 216, 216, 0);
	EXPECT_COLOR(chart.BorderColor(), 255, 255, 255, 0);
	// A quarter text colour, three quarters the mean of chart colour and background.
	EXPECT_COLOR(chart.ValueAAColor(), 91, 91, 136, 0);
	EXPECT_COLOR(chart.TitleAAColor(), 91, 91, 136, 0);

	BFont plain(be_plain_font);
	plain.SetSize(15);
	font_height height;
	plain.GetHeight(&height);
	EXPECT_EQ(chart.ValueFont().Size(), 15);
	EXPECT_EQ(chart.TitleFont().Size(), 15);
	EXPECT_EQ(chart.ValuePos(), BPoint(50, height.ascent + height.descent));
	EXPECT_EQ(chart.TitlePos(), BPoint(0, height.ascent + height.descent));
	EXPECT_EQ(chart.ValueRect(), BRect(1, 1, 0, 0));
	EXPECT_EQ(chart.TitleRect(), BRect(1, 1, 0, 0));
	for (int32 i = 0; i < 8; i++) {
		EXPECT_EQ(chart.LastPoint(i), BPoint(0, 30));
		EXPECT_EQ(chart.GaugeEdge(i), 0);
	}
	EXPECT_TRUE(chart.PrefsWindowArchive().IsEmpty());

	EXPECT_EQ(chart.Mode(), ChartView::MODE_CHART);
	EXPECT_EQ(chart.ValueAATarget(), ChartView::AA_TARGET_AVERAGE);
	EXPECT_EQ(chart.TitleAATarget(), ChartView::AA_TARGET_AVERAGE);
	EXPECT_EQ(chart.SkipValue(), 0);
	EXPECT_EQ(chart.SkipCounter(), 0);
	EXPECT_EQ(chart.ValueSkipValue(), 0);
	EXPECT_EQ(chart.ValueSkipCounter(), 0);
	EXPECT_EQ(chart.ChartType(), ChartView::TYPE_SOLID);
	EXPECT_FALSE(chart.IsPaused());
	EXPECT_FALSE(chart.IsReplicant());
	EXPECT_TRUE(chart.ShowValue());
	EXPECT_TRUE(chart.ShowTitle());
	EXPECT_FALSE(chart.ShowBorder());
	EXPECT_FALSE(chart.LockBgColor());
	EXPECT_FALSE(chart.IsTransparent());
	EXPECT_FALSE(chart.IsVertical());

	// The strip chart's image covers the view in the background colour.
	const BBitmap* image = chart.Image();
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(image->Bounds(), BRect(0, 0, 100, 30));
	const auto* words = static_cast<const uint32*>(image->Bits());
	for (int32 i = 0; i < image->BitsLength() / 4; i++)
		ASSERT_EQ(words[i], 0u) << "pixel " << i;
	// The replicant handle at the left-top corner.
	ASSERT_EQ(chart.CountChildren(), 1);
	EXPECT_EQ(chart.ChildAt(0)->Frame(), BRect(0, 0, 7, 7));
}

TEST(ChartViewTest, ArchiveInstantiatesAReplicantWithTheSameSettings)
{
	RegisterChartClasses();
	BMessage unusual = UnusualSettings();
	ChartView original(&unusual);
	original.ResizeTo(150, 40);
	EXPECT_FALSE(original.IsReplicant());

	BMessage archive;
	ASSERT_EQ(original.Archive(&archive), B_OK);
	const char* addOn = nullptr;
	ASSERT_EQ(archive.FindString("add_on", &addOn), B_OK);
	EXPECT_STREQ(addOn, kKezSignature);
	EXPECT_TRUE(validate_instantiation(&archive, "ChartView"));
	EXPECT_FALSE(archive.HasData("_views", B_MESSAGE_TYPE));   // the dragger is not archived

	std::unique_ptr<BArchivable> object(instantiate_object(&archive));
	auto* restored = dynamic_cast<ChartView*>(object.get());
	ASSERT_NE(restored, nullptr);
	EXPECT_TRUE(restored->IsReplicant());
	EXPECT_EQ(restored->Frame(), original.Frame());
	EXPECT_EQ(SettingsOf(*restored), SettingsOf(original));
	EXPECT_EQ(restored->CountSources(), 2);
	EXPECT_EQ(restored->CountChildren(), 1);
	// Restored with a border, the first column lies inside it.
	EXPECT_EQ(restored->CurrentX(), 1);
	EXPECT_EQ(restored->LastPoint(7).x, 1);
}

// The settings file must not change from one run to the next when no setting did, whatever the
// chart happened to draw last (which leaves its pen colours behind).
TEST(ChartViewTest, ArchiveDoesNotDependOnWhatWasDrawnLast)
{
	ChartView chart;
	BMessage before;
	ASSERT_EQ(chart.Archive(&before), B_OK);
	chart.SetHighColor(rgb_color{1, 2, 3, 255});
	chart.SetLowColor(rgb_color{4, 5, 6, 255});
	BMessage after;
	ASSERT_EQ(chart.Archive(&after), B_OK);
	EXPECT_EQ(Flattened(before), Flattened(after));
}

TEST(ChartViewTest, ArchiveSurvivesTheSettingsFile)
{
	RegisterChartClasses();
	TempDir folder;
	ScopedEnv config("XDG_CONFIG_HOME", folder.Path().c_str());
	BMessage unusual = UnusualSettings();
	ChartView original(&unusual);
	{
		Preferences prefs(kKezSignature, false);
		BMessage archive;
		ASSERT_EQ(original.Archive(&archive), B_OK);
		ASSERT_EQ(prefs.SetMessage("Chart", &archive), B_OK);
		ASSERT_EQ(prefs.Sync(), B_OK);
	}
	Preferences prefs(kKezSignature, false);
	BMessage archive;
	ASSERT_EQ(prefs.FindMessage("Chart", &archive), B_OK);
	std::unique_ptr<BArchivable> object(instantiate_object(&archive));
	auto* restored = dynamic_cast<ChartView*>(object.get());
	ASSERT_NE(restored, nullptr);
	EXPECT_EQ(SettingsOf(*restored), SettingsOf(original));
}

TEST(ChartViewTest, InstantiateBuildsOnlyTheLinkedChartAndNeverLoadsCode)
{
	RegisterChartClasses();
	ChartView chart;
	BMessage archive;
	ASSERT_EQ(chart.Archive(&archive), B_OK);

	// An "add_on" naming some library is kept but never used: the chart comes from this
	// program's own code.
	BMessage foreign(archive);
	foreign.RemoveName("add_on");
	foreign.AddString("add_on", "/tmp/not-a-library.so");
	std::unique_ptr<BArchivable> built(instantiate_object(&foreign));
	EXPECT_NE(dynamic_cast<ChartView*>(built.get()), nullptr);

	BMessage view(archive);
	view.RemoveName("class");
	view.AddString("class", "BView");
	EXPECT_EQ(ChartView::Instantiate(&view), nullptr);
	EXPECT_EQ(ChartView::Instantiate(nullptr), nullptr);
	BMessage unknown(archive);
	unknown.RemoveName("class");
	unknown.AddString("class", "EvilChart");
	EXPECT_EQ(instantiate_object(&unknown), nullptr);
}

// A looper that the chart joins as a handler, as it joins its window.
class ChartLooper {
public:
	explicit ChartLooper(ChartView* chart) : fLooper(new BLooper("chart looper"))
	{
		fLooper->AddHandler(chart);
		fLooper->Run();
	}
	~ChartLooper()
	{
		if (fLooper != nullptr && fLooper->Lock())
			fLooper->Quit();
	}
	BLooper* Get() const { return fLooper; }
	// Quits the looper, which the caller holds locked.
	void QuitLocked()
	{
		fLooper->Quit();
		fLooper = nullptr;
	}

private:
	BLooper* fLooper;
};

bool WaitFor(const std::function<bool()>& done)
{
	auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
	while (!done()) {
		if (std::chrono::steady_clock::now() > deadline)
			return false;
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	return true;
}

TEST(ChartViewTest, SetterFromAnotherThreadWaitsForTheLooper)
{
	ChartView chart;
	ChartLooper looper(&chart);
	ASSERT_TRUE(looper.Get()->Lock());
	std::thread settings([&] { chart.SetPageSize(0.5f); });
	ASSERT_TRUE(WaitFor([&] { return looper.Get()->CountLockRequests() == 2; }));
	EXPECT_FLOAT_EQ(chart.PageSize(), 0.75f);   // nothing changed behind the looper's back
	looper.Get()->Unlock();
	settings.join();
	EXPECT_FLOAT_EQ(chart.PageSize(), 0.5f);
}

TEST(ChartViewTest, SetterDoesNothingWhenTheLooperGoesAway)
{
	ChartView chart;
	ChartLooper looper(&chart);
	ASSERT_TRUE(looper.Get()->Lock());
	BMessage unusual = UnusualSettings();
	std::thread settings([&] { chart.LoadPrefsFrom(&unusual); });
	ASSERT_TRUE(WaitFor([&] { return looper.Get()->CountLockRequests() == 2; }));
	looper.QuitLocked();
	settings.join();
	ChartView fresh;
	EXPECT_EQ(SettingsOf(chart), SettingsOf(fresh));
	// Out of every looper, setters work unlocked.
	EXPECT_EQ(chart.Looper(), nullptr);
	chart.SetPageSize(0.25f);
	EXPECT_FLOAT_EQ(chart.PageSize(), 0.25f);
}

}  // namespace
