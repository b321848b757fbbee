// The fixture of the chart command and pointer tests: charts shown alone or in a holder on the
// headless display, their menus opened and chosen from as a user would, samples fed by hand
// (a source on semaphores rising a chosen number of pixels), the image's columns read back,
// and a stand-in Kez running for the tests that need one (subscriptions, replicants, About).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/KezMessages.h"
#include "charts/ChartView.h"
#include "charts/ChartViewHolder.h"
#include "kit/interface/Bitmap.h"
#include "kit/interface/MenuItem.h"
#include "kit/interface/PopUpMenu.h"
#include "kit/interface/SeparatorItem.h"
#include "sources/ValueProvider.h"
#include "tests/kit/interface/MenuFixture.h"
#include "tests/support/FakeKez.h"
#include "tests/support/GhostSample.h"

namespace charts_test {

using kit::test::WaitUntil;

inline constexpr rgb_color kFirst = {200, 40, 40, 255};
inline constexpr uint32 kFirstWord = 0xFFC82828;
inline constexpr uint32 kBackgroundWord = 0x00000000;
inline constexpr rgb_color kBlack = {0, 0, 0, 255};

inline bool SameRgb(rgb_color a, rgb_color b)
{
	return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

inline BMessage Source(vptarget_t target, int32 flags = 0)
{
	BMessage archive;
	archive.AddInt32("Target", target);
	archive.AddInt32("Flags", flags);
	return archive;
}

// Each item as "label", with " [x]" when marked, its code in hex and " >" for a submenu; a
// separator as "-".
inline std::vector<std::string> Describe(const BMenu* menu)
{
	std::vector<std::string> lines;
	for (int32 i = 0; menu != nullptr && i < menu->CountItems(); i++) {
		BMenuItem* item = menu->ItemAt(i);
		if (dynamic_cast<BSeparatorItem*>(item) != nullptr) {
			lines.push_back("-");
			continue;
		}
		std::string line = item->Label();
		if (item->IsMarked())
			line += " [x]";
		if (item->Message() != nullptr) {
			char code[16];
			snprintf(code, sizeof(code), " %08X", unsigned(item->Message()->what));
			line += code;
		}
		if (item->Submenu() != nullptr)
			line += " >";
		lines.push_back(line);
	}
	return lines;
}

// A sample in which "Allocated semaphores" is `used` of 28: on a chart 30 rows high its
// column rises `used` pixels above the bottom row.
struct Sample : test::GhostSample {
	explicit Sample(int32 used) : GhostSample(Record(used), 200000, {100000}) {}

	static system_info Record(int32 used)
	{
		system_info info{};
		info.cpu_count = 1;
		info.max_sems = 28;
		info.used_sems = used;
		return info;
	}
};

class ChartWindowTest : public kit::test::MenuTest {
protected:
	void TearDown() override
	{
		if (window != nullptr && window->Lock())
			window->Quit();
		MenuTest::TearDown();
	}

	// A holder of `count` charts of `rows` rows over 300 columns, each with one source
	// (semaphores), in a window at (50, 50) of the screen.
	void ShowHolder(int32 count, int32 rows = 30)
	{
		auto* built = new ChartViewHolder(BRect(0, 0, 299, rows * count - 1));
		while (built->CountCharts() < count)
			built->AddChartView(new ChartView());
		while (built->CountCharts() > count) {
			ChartView* chart = built->ChartAt(0);
			built->RemoveChartView(chart);
			delete chart;
		}
		built->Rerender();
		for (int32 i = 0; i < count; i++) {
			BMessage source = Source(VPT_ALLOCATED_SEMS);
			built->ChartAt(i)->AddValueProvider(&source, -1);
		}
		holder = built;
		ShowInWindow(holder);
	}

	// `chart` alone, at (0, 0) of a window at (50, 50).
	void ShowChart(ChartView* shown)
	{
		chart = shown;
		ShowInWindow(chart);
	}

	// A strip chart of bounds (0, 0, right, 29) without texts, its source in kFirst.
	void ShowStrip(float right)
	{
		auto* shown = new ChartView();
		shown->ResizeTo(right, 29);
		shown->SetShowTitle(false);
		shown->SetShowValue(false);
		shown->SetChartColor(kFirst, 0);
		BMessage source = Source(VPT_ALLOCATED_SEMS);
		shown->AddValueProvider(&source, -1);
		ShowChart(shown);
	}

	void ShowInWindow(BView* view)
	{
		BRect frame = view->Frame().OffsetToCopy(50, 50);
		window = new BWindow(frame, "charts", B_TITLED_WINDOW, 0);
		window->AddChild(view);
		id = Show(window);
		Settle(window);
	}

	// A click with `buttons` at `where` of the window, then the menu it opened, or
	// kNoDisplayWindow.
	kit::DisplayWindowId OpenMenu(BPoint where, uint32 buttons = B_SECONDARY_MOUSE_BUTTON,
		kit::DisplayWindowId in = kit::kNoDisplayWindow)
	{
		in = in != kit::kNoDisplayWindow ? in : id;
		fDisplay->InjectMouseMoved(in, where);
		fDisplay->InjectMouseDown(in, where, buttons);
		fDisplay->InjectMouseUp(in, where);
		return WaitForMenus(1);
	}

	void CloseMenu(kit::DisplayWindowId menu)
	{
		const char escape[] = {char(B_ESCAPE), 0};
		fDisplay->InjectKey(menu, escape);
		ASSERT_EQ(WaitForMenus(0), kit::kNoDisplayWindow);
	}

	// Chooses the item labelled `label` of the open `menu` of `chart`.
	void Choose(ChartView* of, kit::DisplayWindowId menu, const char* label)
	{
		ASSERT_TRUE(window->Lock());
		BMenuItem* item = of->PopUpMenu()->FindItem(label);
		ASSERT_NE(item, nullptr) << label;
		BPoint centre = Centre(item);
		window->Unlock();
		Click(menu, centre);
		ASSERT_EQ(WaitForMenus(0), kit::kNoDisplayWindow);
		Settle(window);
	}

	// Waits until `condition`, checked with the window locked, holds: a chosen item's message
	// leaves the menu's thread after the menu has closed.
	bool Until(const std::function<bool()>& condition)
	{
		return WaitUntil([&] {
			if (!window->Lock())
				return false;
			bool holds = condition();
			window->Unlock();
			return holds;
		});
	}

	std::vector<std::string> MenuOf(ChartView* of)
	{
		if (!window->Lock())
			return {};
		std::vector<std::string> lines = Describe(of->PopUpMenu());
		window->Unlock();
		return lines;
	}

	// Sends `message` to `to` in the window and waits until it was handled.
	void Deliver(ChartView* to, BMessage message)
	{
		ASSERT_EQ(BMessenger(to, window).SendMessage(&message), B_OK);
		Settle(window);
	}

	// One column per call, `used` pixels above the bottom row, 30 ms after the previous one.
	void Feed(ChartView* to, int32 used)
	{
		Sample sample(used);
		now += 30000;
		ASSERT_TRUE(window->Lock());
		to->Refresh(sample.sysinfo.get(), sample.node.get(), now);
		window->Unlock();
	}

	static uint32 Pixel(const ChartView* of, int32 x, int32 y)
	{
		const BBitmap* image = of->Image();
		if (image == nullptr)
			return 0xDEADBEEF;
		uint32 word;
		memcpy(&word, static_cast<const uint8*>(image->Bits()) + y * image->BytesPerRow() + x * 4, 4);
		return word;
	}

	// The rows of column x in the first source's colour, from the bottom row (29) up without a
	// gap; -1 if anything but the background lies above them.
	static int32 Column(const ChartView* of, int32 x)
	{
		int32 y = 29;
		while (y >= 0 && Pixel(of, x, y) == kFirstWord)
			y--;
		for (int32 above = y; above >= 0; above--) {
			if (Pixel(of, x, above) != kBackgroundWord)
				return -1;
		}
		return 29 - y;
	}

	void RunWithKez(const std::function<void()>& script)
	{
		kez = std::make_unique<test::FakeKez>();
		ASSERT_EQ(kez->InitCheck(), B_OK);
		std::thread driver([&] {
			script();
			// The charts go before the application: their last requests are for this one.
			if (window != nullptr && window->Lock())
				window->Quit();
			window = nullptr;
			be_app_messenger.SendMessage(B_QUIT_REQUESTED);
		});
		kez->Run();
		driver.join();
		kez.reset();
	}

	std::set<BMessenger> Charts()
	{
		std::set<BMessenger> charts;
		if (!window->Lock())
			return charts;
		for (int32 i = 0; i < holder->CountCharts(); i++)
			charts.insert(BMessenger(holder->ChartAt(i), window));
		window->Unlock();
		return charts;
	}

	ChartViewHolder* holder = nullptr;   // owned by the window
	ChartView* chart = nullptr;          // owned by the window
	BWindow* window = nullptr;           // quits itself
	kit::DisplayWindowId id{};
	bigtime_t now = system_time() + 1000000;
	// For RunWithKez; the roster before the application that registers in it.
	test::PrivateRoster roster;
	std::unique_ptr<test::FakeKez> kez;
};

}  // namespace charts_test
