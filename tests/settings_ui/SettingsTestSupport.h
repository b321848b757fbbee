// The fixture of the settings window tests: a headless display, a chart shown alone in a
// window of its own (as charts live in the main window), and a settings window for it, each
// window in its own thread as in Kez. Helpers post to a page and wait until both windows
// have handled everything, or run code with a window locked.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "charts/ChartView.h"
#include "kit/interface/Bitmap.h"
#include "kit/interface/Window.h"
#include "settings_ui/PrefsTab.h"
#include "settings_ui/PrefsWindow.h"
#include "tests/kit/interface/HeadlessFixture.h"

namespace test {

class SettingsTest : public kit::test::HeadlessTest {
protected:
	// A chart of bounds (0, 0, width, height) in a window of its own, shown.
	ChartView* OpenChart(float width = 99, float height = 29)
	{
		chart = new ChartView();
		chart->ResizeTo(width, height);
		chartWindow = new BWindow(BRect(500, 300, 700, 400), "chart", B_TITLED_WINDOW, 0);
		chartWindow->AddChild(chart);   // owned by the window
		chartId = Show(chartWindow);
		Settle(chartWindow);
		return chart;
	}

	// A settings window for the chart, its owner pointer in `slot`, with the pages `make`
	// builds (called with the chart's window locked, as the chart's own thread would).
	template <typename Make> PrefsWindow* OpenPrefs(BRect frame, Make make)
	{
		chartWindow->Lock();
		prefs = new PrefsWindow(frame, "Chart preferences", chart, &slot);
		slot = prefs;
		make(prefs);
		chartWindow->Unlock();
		prefsId = Show(prefs);
		SettleAll();
		return prefs;
	}

	// Every message so far handled by both windows (twice over, for what they post on).
	void SettleAll()
	{
		for (int i = 0; i < 2; i++) {
			if (prefs != nullptr && BMessenger(prefs).IsValid())
				Settle(prefs);
			if (chartWindow != nullptr)
				Settle(chartWindow);
		}
	}

	void Post(PrefsTab* page, uint32 what)
	{
		BMessage message(what);
		Post(page, &message);
	}
	void Post(PrefsTab* page, BMessage* message)
	{
		prefs->PostMessage(message, page);
		SettleAll();
	}

	template <typename Run> auto InPrefs(Run run)
	{
		prefs->Lock();
		auto result = run();
		prefs->Unlock();
		return result;
	}
	template <typename Run> auto InChart(Run run)
	{
		chartWindow->Lock();
		auto result = run();
		chartWindow->Unlock();
		return result;
	}

	// A pixel of the chart's strip-chart image: alpha, red, green, blue.
	uint32 ImagePixel(int32 x, int32 y)
	{
		return InChart([&] {
			const BBitmap* image = chart->Image();
			if (image == nullptr)
				return uint32(0xDEADBEEF);
			uint32 word;
			memcpy(&word, static_cast<const uint8*>(image->Bits()) + y * image->BytesPerRow()
				+ x * 4, 4);
			return word;
		});
	}

	ChartView* chart = nullptr;          // owned by chartWindow
	BWindow* chartWindow = nullptr;      // quit by the fixture's tear-down
	kit::DisplayWindowId chartId = kit::kNoDisplayWindow;
	PrefsWindow* prefs = nullptr;        // quits itself, or with the tear-down
	PrefsWindow* slot = nullptr;         // the owner's pointer the window names
	kit::DisplayWindowId prefsId = kit::kNoDisplayWindow;
};

inline std::string Flat(const BMessage& message)
{
	std::string bytes(size_t(message.FlattenedSize()), '\0');
	message.Flatten(bytes.data(), ssize_t(bytes.size()));
	return bytes;
}

inline bool SameColor(rgb_color a, rgb_color b)
{
	return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

}  // namespace test
