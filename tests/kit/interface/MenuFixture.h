// The fixture of the menu tests: the headless display, a looper that keeps every message it
// gets (the items' target), and helpers to find an open menu's window and click its items the
// way a user would, from the test thread, while the menu is tracked elsewhere.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <future>
#include <mutex>
#include <vector>

#include "kit/interface/Menu.h"
#include "kit/interface/MenuItem.h"
#include "kit/interface/PngWriter.h"
#include "tests/kit/interface/HeadlessFixture.h"

namespace kit::test {

// A running looper that keeps copies of what it receives.
class MenuMessageLog : public BLooper {
public:
	MenuMessageLog() : BLooper("message log") {}

	void MessageReceived(BMessage* message) override
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fMessages.push_back(*message);
		fChanged.notify_all();
	}
	bool WaitFor(size_t count)
	{
		std::unique_lock<std::mutex> guard(fMutex);
		return fChanged.wait_for(guard, kDeadline, [&] { return fMessages.size() >= count; });
	}
	std::vector<BMessage> Messages()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		return fMessages;
	}

private:
	std::mutex fMutex;
	std::condition_variable fChanged;
	std::vector<BMessage> fMessages;
};

class MenuTest : public HeadlessTest {
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		fLog = new MenuMessageLog;   // quits in TearDown
		fLog->Run();
	}

	void TearDown() override
	{
		if (fLog->Lock())
			fLog->Quit();
		HeadlessTest::TearDown();
	}

	// Shown borderless windows (menus), in creation order.
	std::vector<DisplayWindowId> MenuWindows()
	{
		std::vector<DisplayWindowId> menus;
		for (DisplayWindowId id : fDisplay->Windows()) {
			if (!fDisplay->Spec(id).bordered && fDisplay->IsShown(id))
				menus.push_back(id);
		}
		return menus;
	}

	// Waits until `count` menus are open and returns the newest, or kNoDisplayWindow.
	DisplayWindowId WaitForMenus(size_t count)
	{
		std::vector<DisplayWindowId> menus;
		bool ok = WaitUntil([&] {
			menus = MenuWindows();
			return menus.size() == count;
		});
		return ok && count > 0 ? menus.back() : kNoDisplayWindow;
	}

	// The centre of `item` in its menu window's coordinates (the menu fills its window).
	static BPoint Centre(BMenuItem* item)
	{
		BRect frame = item->Frame();
		return BPoint(std::floor((frame.left + frame.right) / 2),
			std::floor((frame.top + frame.bottom) / 2));
	}

	void Click(DisplayWindowId id, BPoint where)
	{
		fDisplay->InjectMouseMoved(id, where);
		fDisplay->InjectMouseDown(id, where, B_PRIMARY_MOUSE_BUTTON);
		fDisplay->InjectMouseUp(id, where);
	}

	// A plain window to click "outside" the menus in.
	DisplayWindowId ShowPlainWindow(BRect frame)
	{
		auto* window = new BWindow(frame, "plain", B_TITLED_WINDOW, 0);
		return Show(window);
	}

	// A column menu: "One" (marked), separator, "Two" (disabled), "More" > ("Deep A",
	// "Deep B"), "Three"; messages 'one_', 'two_', 'dpa_', 'dpb_', 'thr_'.
	void Fill(BMenu* menu)
	{
		auto* one = new BMenuItem("One", new BMessage('one_'));
		one->SetMarked(true);
		menu->AddItem(one);
		menu->AddSeparatorItem();
		auto* two = new BMenuItem("Two", new BMessage('two_'), 'T');
		two->SetEnabled(false);
		menu->AddItem(two);
		auto* more = new BMenu("More");
		more->AddItem(new BMenuItem("Deep A", new BMessage('dpa_')));
		more->AddItem(new BMenuItem("Deep B", new BMessage('dpb_')));
		menu->AddItem(more);
		menu->AddItem(new BMenuItem("Three", new BMessage('thr_'), 'E', B_SHIFT_KEY));
	}

	// Copies the presented pixels of `windows` (in stacking order) over a desktop-coloured
	// rectangle of the screen and writes it as a PNG: a screenshot of menus over windows.
	void SaveScreenArea(BRect area, std::vector<DisplayWindowId> windows, const char* path)
	{
		int32 width = int32(area.Width()) + 1;
		int32 height = int32(area.Height()) + 1;
		std::vector<uint32> pixels(size_t(width) * size_t(height), 0xff336698);
		for (DisplayWindowId id : windows) {
			BRect frame = fDisplay->Frame(id);
			int32 w = 0;
			int32 h = 0;
			std::vector<uint32> source = fDisplay->Pixels(id, &w, &h);
			for (int32 y = 0; y < h; y++) {
				for (int32 x = 0; x < w; x++) {
					int32 sx = int32(frame.left - area.left) + x;
					int32 sy = int32(frame.top - area.top) + y;
					if (sx >= 0 && sy >= 0 && sx < width && sy < height)
						pixels[size_t(sy * width + sx)] = source[size_t(y * w + x)];
				}
			}
		}
		ASSERT_EQ(WritePng(path, PixelBuffer{pixels.data(), width, height, width * 4}), B_OK);
	}

	MenuMessageLog* fLog = nullptr;   // quits itself
};

}  // namespace kit::test
