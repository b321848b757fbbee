// A chart's own settings window, opened from "Preferences...": its pages and size limits, a
// second "Preferences..." bringing the same window forward, its frame kept by the chart and
// restored, no sampler page for a replicant; and the chart going away while the window is
// busy: "Delete this chart" while the settings window's thread is held never waits for that
// window, and pages still sending to the chart touch nothing once it is gone. Saving the
// chart's settings asks the open window for its archive without waiting for it.
#include <algorithm>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/KezMessages.h"
#include "charts/ChartView.h"
#include "charts/ChartViewHolder.h"
#include "kit/app/Messenger.h"
#include "kit/kernel/OS.h"
#include "settings_ui/ChartGeneralTab.h"
#include "settings_ui/DDTabView.h"
#include "settings_ui/PrefsTab.h"
#include "settings_ui/PrefsWindow.h"
#include "tests/kit/interface/HeadlessFixture.h"
#include "tests/sampler/SysinfoTestSupport.h"

namespace {

class ChartPrefsWindowTest : public kit::test::HeadlessTest {
protected:
	// Kez's arrangement: charts in a holder in a window.
	void OpenHolder()
	{
		window = new BWindow(BRect(100, 100, 400, 300), "charts", B_TITLED_WINDOW, 0);
		holder = new ChartViewHolder(window->Bounds());
		window->AddChild(holder);   // owned by the window
		Show(window);
		Settle(window);
		chart = Chart(0);
	}

	// Waits (bounded) until the chart keeps its settings window's frame as `frame`.
	bool ChartKeepsWindowAt(BRect frame)
	{
		return kit::test::WaitUntil([&] {
			window->Lock();
			BRect stored;
			bool got = chart->PrefsWindowArchive().FindRect("_frame", &stored) == B_OK
				&& stored == frame;
			window->Unlock();
			return got;
		});
	}

	ChartView* Chart(int32 index)
	{
		window->Lock();
		auto* found = dynamic_cast<ChartView*>(holder->ChildAt(index));
		window->Unlock();
		return found;
	}

	// The chart's settings window as the chart sees it (null when closed).
	PrefsWindow* OpenWindow(ChartView* which)
	{
		window->Lock();
		PrefsWindow* open = *which->PrefsWindowSlot();
		window->Unlock();
		return open;
	}

	PrefsWindow* Preferences(ChartView* which)
	{
		window->PostMessage(MSG_OPEN_CHART_PREFS, which);
		Settle(window);
		PrefsWindow* open = OpenWindow(which);
		if (open != nullptr)
			Settle(open);
		return open;
	}

	std::vector<std::string> PageNames(PrefsWindow* prefs)
	{
		std::vector<std::string> names;
		prefs->Lock();
		for (PrefsTab* page : prefs->Pages())
			names.push_back(page->Name());
		prefs->Unlock();
		return names;
	}

	// Whether the chart's window answers within two seconds.
	bool Answers()
	{
		BMessage ping('ping');
		BMessage reply;
		return BMessenger(window).SendMessage(&ping, &reply, 2000000, 2000000) == B_OK;
	}

	test::UserSettings settings;
	BWindow* window = nullptr;
	ChartViewHolder* holder = nullptr;
	ChartView* chart = nullptr;
};

TEST_F(ChartPrefsWindowTest, PreferencesOpensOneWindowWithFourPages)
{
	OpenHolder();
	PrefsWindow* prefs = Preferences(chart);
	ASSERT_NE(prefs, nullptr);
	prefs->Lock();
	EXPECT_STREQ(prefs->Title(), "Chart preferences");
	// At (50, 50) 440 x 280, widened where "Pick Desktop" would be cut, and never narrower.
	const float width = std::max(440.0f, prefs->FittingWidth());
	EXPECT_EQ(prefs->Frame(), BRect(50, 50, 50 + width, 330));
	float minWidth, maxWidth, minHeight, maxHeight;
	prefs->GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight);
	EXPECT_EQ(minWidth, width);
	EXPECT_EQ(minHeight, 280);
	// 100 000 asked; the kit keeps windows within its largest side.
	EXPECT_GE(maxWidth, 16384);
	EXPECT_GE(maxHeight, 16384);
	EXPECT_EQ(prefs->TabView()->Selection(), 0);
	prefs->Unlock();
	EXPECT_EQ(PageNames(prefs), (std::vector<std::string>{"General", "Colors", "Sources",
		"Sysinfo"}));
	// Asked again, the same window comes forward.
	const int32 windows = int32(kit::WindowPrivate::AllWindows().size());
	EXPECT_EQ(Preferences(chart), prefs);
	EXPECT_EQ(int32(kit::WindowPrivate::AllWindows().size()), windows);
}

TEST_F(ChartPrefsWindowTest, TheChartKeepsTheFrameItClosedAtAndReopensThere)
{
	OpenHolder();
	PrefsWindow* prefs = Preferences(chart);
	ASSERT_NE(prefs, nullptr);
	// While it stays open, a move and then a new size each reach the chart by themselves.
	ASSERT_TRUE(prefs->Lock());
	BRect opened = prefs->Frame();
	prefs->Unlock();
	const BRect shifted = opened.OffsetByCopy(70, 40);
	fDisplay->InjectFrame(prefs->DisplayWindow(), shifted);
	EXPECT_TRUE(ChartKeepsWindowAt(shifted)) << "a move";
	const BRect moved(shifted.left, shifted.top, 700, 500);
	fDisplay->InjectFrame(prefs->DisplayWindow(), moved);
	EXPECT_TRUE(ChartKeepsWindowAt(moved)) << "a new size";
	Settle(prefs);
	BMessenger messenger(prefs);
	prefs->PostMessage(B_QUIT_REQUESTED);
	ASSERT_TRUE(kit::test::WaitUntil([&] { return !messenger.IsValid(); }));
	ASSERT_TRUE(kit::test::WaitUntil([&] { return OpenWindow(chart) == nullptr; }));
	window->Lock();
	BRect stored;
	EXPECT_EQ(chart->PrefsWindowArchive().FindRect("_frame", &stored), B_OK);
	window->Unlock();
	EXPECT_EQ(stored, moved);
	PrefsWindow* again = Preferences(chart);
	ASSERT_NE(again, nullptr);
	again->Lock();
	EXPECT_EQ(again->Frame(), moved);
	again->Unlock();
}

TEST_F(ChartPrefsWindowTest, AReplicantsWindowHasNoSamplerPage)
{
	// Kept out of any window: attached, a replicant would look for Kez at once.
	BMessage archive;
	ChartView().Archive(&archive);
	std::unique_ptr<ChartView> replicant(
		static_cast<ChartView*>(ChartView::Instantiate(&archive)));
	ASSERT_TRUE(replicant->IsReplicant());
	BMessage open(MSG_OPEN_CHART_PREFS);
	replicant->MessageReceived(&open);
	PrefsWindow* prefs = *replicant->PrefsWindowSlot();
	ASSERT_NE(prefs, nullptr);
	Settle(prefs);
	EXPECT_EQ(PageNames(prefs), (std::vector<std::string>{"General", "Colors", "Sources"}));
}

TEST_F(ChartPrefsWindowTest, DeletingTheChartNeverWaitsForItsBusySettingsWindow)
{
	OpenHolder();
	PrefsWindow* prefs = Preferences(chart);
	ASSERT_NE(prefs, nullptr);
	BMessenger messenger(prefs);
	// The settings window's thread is busy (a slider held, a key typed): its lock is taken.
	ASSERT_TRUE(prefs->Lock());
	window->PostMessage(MSG_DELETE_CHART, chart);
	EXPECT_TRUE(Answers());
	EXPECT_EQ(Chart(2), nullptr);   // two charts left
	prefs->Unlock();
	// Told to close, it does so once free.
	EXPECT_TRUE(kit::test::WaitUntil([&] { return !messenger.IsValid(); }));
}

TEST_F(ChartPrefsWindowTest, PagesStillSendingToADeletedChartTouchNothing)
{
	OpenHolder();
	for (int round = 0; round < 5; round++) {
		chart = Chart(0);
		PrefsWindow* prefs = Preferences(chart);
		ASSERT_NE(prefs, nullptr);
		BMessenger messenger(prefs);
		prefs->Lock();
		PrefsTab* page = prefs->Pages()[0];
		prefs->Unlock();
		// Keystrokes queued in the settings window, the chart deleted in the middle of them.
		for (int i = 0; i < 200; i++) {
			prefs->PostMessage(MSG_TITLE_EDITED, page);
			prefs->PostMessage(MSG_TOGGLE_BORDER, page);
			if (i == 100)
				window->PostMessage(MSG_DELETE_CHART, chart);
		}
		EXPECT_TRUE(kit::test::WaitUntil([&] { return !messenger.IsValid(); }));
		EXPECT_TRUE(Answers());
		// The holder offers a new chart once the last is gone; keep three.
		window->Lock();
		holder->AddChartView(new ChartView());
		window->Unlock();
	}
}

TEST_F(ChartPrefsWindowTest, SavingTheChartAsksItsWindowForTheArchiveWithoutWaiting)
{
	OpenHolder();
	PrefsWindow* prefs = Preferences(chart);
	ASSERT_NE(prefs, nullptr);
	const BRect moved(60, 70, 560, 470);
	// Moved while its thread is held here: the window cannot have told the chart yet.
	ASSERT_TRUE(prefs->Lock());
	fDisplay->InjectFrame(prefs->DisplayWindow(), moved);
	BMessage saved;
	window->Lock();
	chart->SaveGeneralPrefsTo(&saved);   // must not wait for the locked window
	window->Unlock();
	// What is written is what the chart held: the window as it opened (its pages' snapshots
	// asked for it then), not where it is now.
	BMessage written;
	EXPECT_EQ(saved.FindMessage("PrefsWindowArchive", &written), B_OK);
	BRect frame;
	if (written.FindRect("_frame", &frame) == B_OK) {
		EXPECT_EQ(frame, BRect(50, 50, 50 + std::max(440.0f, prefs->FittingWidth()), 330));
	}
	prefs->Unlock();
	// The window's answer arrives later and the chart keeps it.
	EXPECT_TRUE(ChartKeepsWindowAt(moved));
	// In the window's own thread (a page's drag) the chart asks the window directly.
	BMessage drag;
	prefs->Lock();
	EXPECT_TRUE(prefs->Pages()[0]->SavePrefsForDD(&drag));
	prefs->Unlock();
	EXPECT_TRUE(drag.HasMessage("PrefsWindowArchive"));
}

}  // namespace
