// A chart tells its observer (the desktop shelf) when its settings may have changed, by every
// way they change: a setter from a settings window's thread, a dropped settings page, a
// position command, a title drag's step, the resizer's step, a new settings-window archive.
// A setter that calls others tells once, and samples, posted drops and the archive the chart
// already holds tell nothing, so an idle observer stays asleep.
#include "charts/ChartView.h"

#include <functional>
#include <string>
#include <thread>

#include "app/KezMessages.h"
#include "tests/charts/ChartWindowFixture.h"
#include "tests/charts/DropDelivery.h"
#include "tests/kit/app/LooperTestSupport.h"

namespace {

using namespace charts_test;

constexpr uint32 kNotice = 'ntc_';
constexpr uint32 kMark = 'mrk_';

class ChartSettingsNoticeTest : public ChartWindowTest {
protected:
	void SetUp() override
	{
		ChartWindowTest::SetUp();
		observer = new kit::test::RecordingLooper(recorder);   // quits in TearDown
		observer->Run();
		auto* shown = new ChartView();
		shown->ResizeTo(199, 59);
		BMessage source = Source(VPT_ALLOCATED_SEMS);
		shown->AddValueProvider(&source, -1);
		shown->SetSettingsObserver(BMessenger(observer), BMessage(kNotice));
		ShowChart(shown);
	}

	void TearDown() override
	{
		ChartWindowTest::TearDown();
		if (observer->Lock())
			observer->Quit();
	}

	// The notices that reached the observer so far: a mark posted after everything the chart
	// did has been handled comes after all of them.
	int32 Notices()
	{
		Settle(window);
		size_t before = recorder.Deliveries().size();
		observer->PostMessage(kMark);
		EXPECT_TRUE(recorder.WaitFor(before + 1));
		int32 count = 0;
		for (const kit::test::Delivery& delivery : recorder.Deliveries())
			count += delivery.what == kNotice;
		return count;
	}

	// `message` as the kit hands a drop to the chart (or, not dropped, as a plain post).
	void DeliverToChart(BMessage message, bool dropped, BPoint where = BPoint(150, 40))
	{
		DeliverAsDrop(window, chart, message, where, dropped, kit::LooperPrivate::AddressOf(chart));
	}

	void Locked(const std::function<void()>& work)
	{
		ASSERT_TRUE(window->Lock());
		work();
		window->Unlock();
	}

	BMessage PrefsWindowArchive(float left)
	{
		BMessage archive;
		archive.AddRect("frame", BRect(left, 50, left + 440, 330));
		BMessage stored(MSG_STORE_ARCHIVE);
		stored.AddPointer("Container", const_cast<PrefsWindow**>(chart->PrefsWindowSlot()));
		stored.AddMessage("Archive", &archive);
		return stored;
	}

	kit::test::Recorder recorder;
	kit::test::RecordingLooper* observer = nullptr;   // quits itself
};

TEST_F(ChartSettingsNoticeTest, EveryWayOfChangingTheSettingsTellsTheObserver)
{
	struct Case {
		const char* what;
		std::function<void()> change;
	};
	BMessage page(MSG_DRAG_PREFS);
	page.AddBool("ShowTitle", false);
	// Text dropped on the title ("Load" by then, at the left-top) replaces it
	// without a setter.
	const std::string text = "Dropped";
	BMessage textDrop(B_SIMPLE_DATA);
	textDrop.AddData("text/plain", B_MIME_TYPE, text.data(), ssize_t(text.size()), false);
	BMessage position(MSG_SET_TITLE_POS);
	position.AddPoint("Coord", BPoint(60, 40));
	const Case cases[] = {
		// A settings page calls the setter from its window's thread.
		{"setter from another thread", [&] { std::thread([&] { chart->SetTitle("Load", 0); }).join(); }},
		{"text dropped on the title", [&] { DeliverToChart(textDrop, true, BPoint(20, 10)); }},
		{"dropped settings page", [&] { DeliverToChart(page, true); }},
		{"position command", [&] { Deliver(chart, position); }},
		{"title drag step", [&] { Locked([&] { BPoint to(30, 45); chart->TrackTitle(to); }); }},
		{"value drag step", [&] { Locked([&] { BPoint to(90, 45); chart->TrackValue(to); }); }},
		{"resizer step", [&] { Locked([&] { BPoint to(150, 50); chart->ResizeToPointer(to); }); }},
		{"settings window's new archive", [&] { Deliver(chart, PrefsWindowArchive(80)); }},
	};
	for (const Case& each : cases) {
		SCOPED_TRACE(each.what);
		int32 before = Notices();
		each.change();
		// Bounded: on a loaded machine a notice may come after the first mark.
		EXPECT_TRUE(kit::test::WaitUntil([&] { return Notices() >= before + 1; }))
			<< "no notice";
	}
	ASSERT_TRUE(window->Lock());
	EXPECT_STREQ(chart->Title(), "Dropped");
	window->Unlock();
}

TEST_F(ChartSettingsNoticeTest, ASetterCallingOthersTellsOnceAndNothingElseTellsAtAll)
{
	int32 start = Notices();
	// A settings page's snapshot applied at once: fonts, colours, texts, mode, one notice.
	BMessage settings;
	ASSERT_TRUE(window->Lock());
	ASSERT_EQ(chart->SavePrefsTo(&settings), B_OK);
	window->Unlock();
	settings.ReplaceString("Title", "Memory");
	settings.ReplaceBool("ShowBorder", true);
	std::thread([&] { chart->LoadPrefsFrom(&settings); }).join();
	EXPECT_EQ(Notices(), start + 1);

	// Samples, a drop that was only posted, and the settings window's archive the chart
	// already keeps (what a save asks the window for) change nothing.
	for (int32 used = 0; used < 20; used++)
		Feed(chart, used % 28);
	BMessage page(MSG_DRAG_PREFS);
	page.AddBool("ShowTitle", false);
	DeliverToChart(page, false);
	Deliver(chart, PrefsWindowArchive(120));
	int32 afterNew = Notices();
	EXPECT_EQ(afterNew, start + 2) << "only the new archive told";
	Deliver(chart, PrefsWindowArchive(120));
	EXPECT_EQ(Notices(), afterNew);
}

}  // namespace
