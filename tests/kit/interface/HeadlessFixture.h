// The fixture of the window and view tests: a headless display installed as the process's
// display for each test, helpers to show a window, wait for it (with deadlines), read its
// presented pixels, and views that record what their hooks saw.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include "kit/app/Message.h"
#include "kit/app/Messenger.h"
#include "kit/display/headless/HeadlessDisplay.h"
#include "kit/interface/Painter.h"
#include "kit/interface/View.h"
#include "kit/interface/Window.h"
#include "tests/kit/app/LooperTestSupport.h"

namespace kit::test {

inline constexpr rgb_color kRed = {255, 0, 0, 255};
inline constexpr rgb_color kGreen = {0, 255, 0, 255};
inline constexpr rgb_color kBlue = {0, 0, 255, 255};
inline constexpr rgb_color kYellow = {255, 255, 0, 255};
inline constexpr rgb_color kWhite = {255, 255, 255, 255};

class HeadlessTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		auto display = std::make_unique<HeadlessDisplay>(800, 600);
		fDisplay = display.get();
		Display::SetDefault(std::move(display));
	}

	void TearDown() override
	{
		// Windows quit here may quit others (a chart its settings window) that then delete
		// themselves in their own threads: the display must outlive every one of them.
		EXPECT_TRUE(QuitAllWindows(5000000)) << "windows still there at the end of the test";
		Display::SetDefault(nullptr);
	}

	// Shows `window` (its creator still holds its lock) and returns its display window.
	DisplayWindowId Show(BWindow* window)
	{
		window->Show();
		return window->DisplayWindow();
	}

	// Waits until every message posted to `window` so far, and the update they cause, has
	// been handled and presented.
	static void Settle(BWindow* window)
	{
		BMessenger messenger(window);
		for (int i = 0; i < 3; i++) {
			BMessage reply;
			messenger.SendMessage('stl_', &reply);
		}
	}

	bool WaitForColor(DisplayWindowId id, int32 x, int32 y, rgb_color color)
	{
		return WaitUntil([&] { return fDisplay->ColorAt(id, x, y) == color; });
	}

	rgb_color At(DisplayWindowId id, int32 x, int32 y) { return fDisplay->ColorAt(id, x, y); }

	HeadlessDisplay* fDisplay = nullptr;   // owned by the kit's default display slot
};

// A view that fills with a colour in Draw and records the update rectangles.
class PaintView : public BView {
public:
	PaintView(BRect frame, const char* name, rgb_color fill, uint32 mode = B_FOLLOW_NONE,
		uint32 flags = B_WILL_DRAW)
		: BView(frame, name, mode, flags), fFill(fill) {}

	void Draw(BRect update) override
	{
		{
			std::lock_guard<std::mutex> guard(fMutex);
			fUpdates.push_back(update);
		}
		if (onDraw) {
			onDraw(this, update);
			return;
		}
		SetHighColor(fFill);
		FillRect(Bounds());
	}

	std::vector<BRect> Updates()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		return fUpdates;
	}

	std::function<void(BView*, BRect)> onDraw;   // replaces the fill when set

private:
	rgb_color fFill;
	std::mutex fMutex;
	std::vector<BRect> fUpdates;
};

}  // namespace kit::test
