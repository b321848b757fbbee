// The main window on the headless display: the menu, the two pages with a window size each,
// where the Charts page puts the holder, the archive and the window restored from it, and
// damaged archives that must still give a usable window on a monitor.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "app/KezMessages.h"
#include "charts/ChartViewHolder.h"
#include "kit/app/Application.h"
#include "kit/display/headless/HeadlessDisplay.h"
#include "kit/interface/Menu.h"
#include "kit/interface/MenuBar.h"
#include "kit/interface/MenuItem.h"
#include "kit/interface/TabView.h"
#include "tests/windows/WindowTestSupport.h"
#include "windows/ChartTab.h"
#include "windows/MainWindow.h"

namespace {

using kit::test::WaitUntil;

// The main window's archive as the built-in defaults carry it (frames, limits, page), with a
// holder of two charts.
BMessage DefaultsLikeArchive()
{
	BMessage archive;
	archive.AddString("class", "MainWindow");
	archive.AddString("class", "SmartWindow");
	archive.AddRect("_frame", BRect(38, 222, 422, 429));
	archive.AddString("_title", "Kez");
	for (float limit : {100.0f, 4000.0f, 100.0f, 4000.0f})
		archive.AddFloat("_sizel", limit);
	archive.AddInt32("sw:flags", 0);
	archive.AddRect("WindowFrameWithCharts", BRect(110, 195, 494, 402));
	archive.AddRect("WindowFrame", BRect(117, 103, 460, 345));
	archive.AddInt32("Selection", 1);
	BMessage holder, chart;
	holder.AddRect("Rect", BRect(0, 0, 376, 159));
	holder.AddMessage("Chart", &chart);
	holder.AddMessage("Chart", &chart);
	archive.AddMessage("ChartViewHolder", &holder);
	return archive;
}

class MainWindowTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		auto display = std::make_unique<kit::HeadlessDisplay>(1280, 1024);
		fDisplay = display.get();
		kit::Display::SetDefault(std::move(display));
	}

	void TearDown() override
	{
		Close();
		kit::Display::SetDefault(nullptr);
	}

	// Shows the window (its thread runs from here on); later calls go through Locked.
	void Open(MainWindow* window)
	{
		fWindow = window;
		fMessenger = BMessenger(window);
		window->Show();
	}

	void Close()
	{
		if (fWindow != nullptr && fMessenger.LockTarget())
			fWindow->Quit();
		fWindow = nullptr;
	}

	// Runs `action` with the window locked, after every message posted to it so far (the
	// resize hooks among them) has been handled.
	template <class Action>
	auto Locked(Action action)
	{
		BMessage reply;
		fMessenger.SendMessage('sync', &reply);
		EXPECT_TRUE(fMessenger.LockTarget());
		auto result = action();
		fWindow->Unlock();
		return result;
	}

	void SelectPage(int32 page)
	{
		Locked([&] {
			fWindow->Tabs()->Select(page);
			return 0;
		});
	}

	BPoint Size()
	{
		return Locked([&] { return BPoint(fWindow->Frame().Width(), fWindow->Frame().Height()); });
	}

	BMessage ArchiveNow()
	{
		return Locked([&] {
			BMessage archive;
			EXPECT_EQ(fWindow->Archive(&archive, true), B_OK);
			return archive;
		});
	}

	// The user drags the window's border to this size.
	void UserResizes(float width, float height)
	{
		BRect frame = Locked([&] { return fWindow->Frame(); });
		frame.right = frame.left + width;
		frame.bottom = frame.top + height;
		fDisplay->InjectFrame(fWindow->DisplayWindow(), frame);
		ASSERT_TRUE(WaitUntil([&] { return Size() == BPoint(width, height); }));
	}

	kit::HeadlessDisplay* fDisplay = nullptr;   // owned by the kit's display slot
	MainWindow* fWindow = nullptr;              // owned by its thread
	BMessenger fMessenger;
	MainWindow* fOwnerPointer = nullptr;
};

TEST_F(MainWindowTest, TheFileMenuAsksTheApplicationForPreferencesAboutAndQuit)
{
	Open(new MainWindow(BRect(50, 50, 400, 200), &fOwnerPointer));
	Locked([&] {
		EXPECT_STREQ(fWindow->Title(), "Kez");
		auto* bar = dynamic_cast<BMenuBar*>(fWindow->ChildAt(1));
		EXPECT_NE(bar, nullptr) << "the tab view first, then the menu bar";
		if (bar == nullptr)
			return 0;
		EXPECT_EQ(bar->CountItems(), 1);
		BMenu* file = bar->SubmenuAt(0);
		EXPECT_STREQ(file->Name(), "File");
		struct Item {
			const char* label;
			uint32 what;
			char shortcut;
		} items[] = {{"Preferences", MSG_OPEN_GLOBAL_PREFS, 'P'}, {nullptr, 0, 0},
			{"About", B_ABOUT_REQUESTED, 'A'}, {nullptr, 0, 0}, {"Quit", B_QUIT_REQUESTED, 'Q'}};
		EXPECT_EQ(file->CountItems(), 5);
		for (int32 i = 0; i < 5 && i < file->CountItems(); i++) {
			BMenuItem* item = file->ItemAt(i);
			SCOPED_TRACE(i);
			if (items[i].label == nullptr) {
				EXPECT_EQ(item->Message(), nullptr) << "a separator";
				continue;
			}
			EXPECT_STREQ(item->Label(), items[i].label);
			EXPECT_NE(item->Message(), nullptr);
			if (item->Message() == nullptr)
				continue;
			EXPECT_EQ(item->Message()->what, items[i].what);
			uint32 modifiers = 0;
			EXPECT_EQ(item->Shortcut(&modifiers), items[i].shortcut);
			EXPECT_EQ(item->Messenger(), be_app_messenger) << "the application, not the window";
		}
		return 0;
	});
}

TEST_F(MainWindowTest, ANewWindowShowsUptimeAndEachPageKeepsItsOwnSize)
{
	Open(new MainWindow(BRect(50, 50, 400, 200), &fOwnerPointer));
	EXPECT_EQ(Locked([&] { return fWindow->Tabs()->Selection(); }), MainWindow::kUptimePage);
	EXPECT_EQ(Locked([&] { return fWindow->Holder()->CountCharts(); }), 3);
	BMessage archive = ArchiveNow();
	EXPECT_EQ(archive.GetInt32("Selection", -1), 0);
	EXPECT_EQ(test::RectIn(archive, "WindowFrame"), BRect(50, 50, 400, 200));
	EXPECT_EQ(test::RectIn(archive, "WindowFrameWithCharts"), BRect(0, 0, 300, 150));

	SelectPage(MainWindow::kChartsPage);
	EXPECT_EQ(Size(), BPoint(300, 150));
	UserResizes(320, 180);
	SelectPage(MainWindow::kUptimePage);
	EXPECT_EQ(Size(), BPoint(350, 150));
	UserResizes(330, 260);
	SelectPage(MainWindow::kChartsPage);
	EXPECT_EQ(Size(), BPoint(320, 180));
	SelectPage(MainWindow::kUptimePage);
	EXPECT_EQ(Size(), BPoint(330, 260)) << "the Uptime size is the one the user gave it";
}

TEST_F(MainWindowTest, TheHolderLiesThreePixelsInsideTheAreaBelowTheTabs)
{
	BMessage stored = DefaultsLikeArchive();
	Open(new MainWindow(&stored, &fOwnerPointer));
	for (BPoint size : {BPoint(384, 207), BPoint(500, 420)}) {
		if (size.x != 384)
			UserResizes(size.x, size.y);
		Locked([&] {
			BTabView* tabs = fWindow->Tabs();
			ChartViewHolder* holder = fWindow->Holder();
			BRect inWindow = holder->ConvertToScreen(holder->Bounds())
				.OffsetByCopy(-fWindow->Frame().left, -fWindow->Frame().top);
			BRect tabsInWindow = tabs->Frame();
			EXPECT_EQ(tabsInWindow.right, size.x);
			EXPECT_EQ(tabsInWindow.bottom, size.y);
			EXPECT_EQ(inWindow, BRect(3, tabsInWindow.top + tabs->TabHeight() + 3, size.x - 3,
				size.y - 3));
			return 0;
		});
	}
}

TEST_F(MainWindowTest, TheArchiveRestoresFramePageAndChartsAndTheSizesOfBothPages)
{
	BMessage stored = DefaultsLikeArchive();
	Open(new MainWindow(&stored, &fOwnerPointer));
	Locked([&] {
		EXPECT_EQ(fWindow->Frame(), BRect(38, 222, 422, 429));
		EXPECT_EQ(fWindow->Tabs()->Selection(), MainWindow::kChartsPage);
		EXPECT_EQ(fWindow->Holder()->CountCharts(), 2);
		return 0;
	});
	SelectPage(MainWindow::kUptimePage);
	EXPECT_EQ(Size(), BPoint(343, 242));
	SelectPage(MainWindow::kChartsPage);
	EXPECT_EQ(Size(), BPoint(384, 207));

	UserResizes(400, 300);
	BMessage archive = ArchiveNow();
	EXPECT_EQ(archive.GetInt32("Selection", -1), 1);
	EXPECT_EQ(test::RectIn(archive, "WindowFrameWithCharts"), BRect(38, 222, 438, 522));
	BRect uptime = test::RectIn(archive, "WindowFrame");
	EXPECT_EQ(BPoint(uptime.Width(), uptime.Height()), BPoint(343, 242));
	EXPECT_EQ(test::RectIn(archive, "_frame"), BRect(38, 222, 438, 522));
	BMessage holder;
	ASSERT_EQ(archive.FindMessage("ChartViewHolder", &holder), B_OK);
	int32 charts = 0;
	type_code type;
	holder.GetInfo("Chart", &type, &charts);
	EXPECT_EQ(charts, 2);
	const char* last = nullptr;
	for (int32 i = 0; archive.FindString("class", i, &last) == B_OK; i++) {
	}
	EXPECT_STREQ(last, "SmartWindow");
	EXPECT_FALSE(archive.HasMessage("_views")) << "the window's archive is never deep";

	// A resize whose hook has not run yet (the quit archives right after it) is stored too.
	BMessage early = Locked([&] {
		fWindow->ResizeTo(410, 310);
		BMessage archive;
		fWindow->Archive(&archive, false);
		return archive;
	});
	EXPECT_EQ(test::RectIn(early, "WindowFrameWithCharts"), BRect(38, 222, 448, 532));

	// What the archive holds comes back.
	Close();
	Open(new MainWindow(&archive, &fOwnerPointer));
	EXPECT_EQ(Locked([&] { return fWindow->Frame(); }), BRect(38, 222, 438, 522));
	SelectPage(MainWindow::kUptimePage);
	EXPECT_EQ(Size(), BPoint(343, 242));
}

TEST_F(MainWindowTest, DamagedArchivesStillOpenAUsableWindowOnAMonitor)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	fDisplay->SetMonitorFrames({BRect(0, 0, 1279, 1023)});
	struct Case {
		const char* what;
		std::function<void(BMessage&)> damage;
		int32 page;
	} cases[] = {
		{"nothing at all", [](BMessage& a) { a.MakeEmpty(); }, 0},
		{"a wrong class", [](BMessage& a) {
			a.RemoveName("class");
			a.AddString("class", "BAlert");
		}, 1},
		{"a frame off every monitor", [](BMessage& a) {
			a.ReplaceRect("_frame", BRect(-9000, 9000, -8616, 9207));
		}, 1},
		{"negative page sizes", [](BMessage& a) {
			a.ReplaceRect("WindowFrameWithCharts", BRect(10, 10, -500, -500));
			a.ReplaceRect("WindowFrame", BRect(0, 0, -1, -1));
		}, 1},
		{"huge page sizes", [](BMessage& a) {
			a.ReplaceRect("WindowFrameWithCharts", BRect(0, 0, 1e30f, 1e30f));
			a.ReplaceRect("WindowFrame", BRect(0, 0, 90000, 90000));
		}, 1},
		{"not numbers", [nan](BMessage& a) {
			a.ReplaceRect("_frame", BRect(nan, nan, nan, nan));
			a.ReplaceRect("WindowFrameWithCharts", BRect(nan, 0, 5, nan));
		}, 1},
		{"a page that does not exist", [](BMessage& a) { a.ReplaceInt32("Selection", 7); }, 0},
		{"a negative page", [](BMessage& a) { a.ReplaceInt32("Selection", -1); }, 0},
		{"fields of the wrong type", [](BMessage& a) {
			a.RemoveName("WindowFrame");
			a.AddString("WindowFrame", "wide");
			a.RemoveName("ChartViewHolder");
			a.AddInt32("ChartViewHolder", 3);
		}, 1},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		BMessage archive = DefaultsLikeArchive();
		c.damage(archive);
		Open(new MainWindow(&archive, &fOwnerPointer));
		for (int32 page : {c.page, 1 - c.page}) {
			if (page != c.page)
				SelectPage(page);
			Locked([&] {
				BRect frame = fWindow->Frame();
				EXPECT_EQ(fWindow->Tabs()->Selection(), page);
				EXPECT_TRUE(BRect(0, 0, 1279, 1023).Contains(frame)) << frame.left << ","
					<< frame.top << " " << frame.Width() << "x" << frame.Height();
				EXPECT_GE(frame.Width(), 100);
				EXPECT_GE(frame.Height(), 100);
				EXPECT_NE(fWindow->Holder(), nullptr);
				EXPECT_EQ(fWindow->Tabs()->CountTabs(), 2);
				return 0;
			});
		}
		BMessage again = ArchiveNow();
		EXPECT_TRUE(again.HasMessage("ChartViewHolder"));
		Close();
	}
}

}  // namespace
