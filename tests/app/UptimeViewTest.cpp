// The Uptime page on the headless display, fed by a KezApp with a fake clock: the columns its
// padding and tabs make on screen, its once-a-second refresh and its text rectangle following
// the view.
#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <memory>
#include <string>

#include "app/Globals.h"
#include "app/KezApp.h"
#include "app/UptimeView.h"
#include "prefs/Preferences.h"
#include "tests/kit/interface/HeadlessFixture.h"
#include "tests/support/Microseconds.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace kit::test {
namespace {

constexpr bigtime_t kBoot = 1700000000LL * kSecond;

std::atomic<bigtime_t> sFakeSinceBoot{0};

UptimeClock FakeClock()
{
	return UptimeClock{sFakeSinceBoot.load(), kBoot};
}

class UptimeViewTest : public HeadlessTest {
protected:
	UptimeViewTest() : config("XDG_CONFIG_HOME", folder.Path().c_str()), tz("TZ", "UTC")
	{
		tzset();
	}

	void SetUp() override
	{
		HeadlessTest::SetUp();
		common = std::make_unique<Preferences>(signature, true);
		prefs_common = common.get();
		app = std::make_unique<KezApp>();
		app->readUptimeClock = FakeClock;
		sFakeSinceBoot = 90061 * kSecond;
		// Two earlier boots: one long, one short, so their rows' texts differ in length.
		app->uptimes[0] = UptimeEntry{1209605 * kSecond, kBoot - 2000000 * kSecond};
		app->uptimes[1] = UptimeEntry{5 * kSecond, kBoot - 100000 * kSecond};
		window = new BWindow(BRect(50, 50, 649, 349), "Uptime", B_TITLED_WINDOW, 0);
		view = new UptimeView(window->Bounds());
		window->AddChild(view);   // the window owns it
		id = Show(window);
		Settle(window);
	}

	void TearDown() override
	{
		HeadlessTest::TearDown();
		app.reset();
		prefs_common = nullptr;
		tzset();
	}

	template <typename Call> auto Locked(Call call)
	{
		EXPECT_TRUE(window->Lock());
		auto result = call();
		window->Unlock();
		return result;
	}

	std::string Text()
	{
		return Locked([&] { return std::string(view->Text()); });
	}

	bool DarkIn(int32 x, int32 top, int32 bottom)
	{
		for (int32 y = top; y <= bottom; y++) {
			if (At(id, x, y).red < 128)
				return true;
		}
		return false;
	}

	// The first column from `from` on with ink in text line `line`, or -1.
	int32 FirstInk(int32 line, int32 from, int32 to)
	{
		float height = Locked([&] { return view->LineHeight(); });
		int32 top = int32(line * height), bottom = int32((line + 1) * height) - 1;
		for (int32 x = from; x <= to; x++) {
			if (DarkIn(x, top, bottom))
				return x;
		}
		return -1;
	}

	TempDir folder;
	ScopedEnv config;
	ScopedEnv tz;
	std::unique_ptr<Preferences> common;
	std::unique_ptr<KezApp> app;
	BWindow* window = nullptr;
	UptimeView* view = nullptr;
	DisplayWindowId id = kNoDisplayWindow;
};

TEST_F(UptimeViewTest, PaddingAndTabsLineTheColumnsUpOnScreen)
{
	std::string text = Text();
	// This boot went in between the two earlier ones; seven entries are empty.
	EXPECT_NE(text.find("\n02:\tone day 01:01:01"), std::string::npos) << text;
	size_t empty = 0;
	for (size_t at = text.find("\tn/a"); at != std::string::npos; at = text.find("\tn/a", at + 1))
		empty++;
	EXPECT_EQ(empty, 7u);

	// The first line's 35 characters end before a tab stop; "Up since" starts on that stop.
	const std::string first = text.substr(0, text.find('\t'));
	ASSERT_EQ(first.size(), 35u);
	float tab = Locked([&] { return view->TabWidth(); });
	float padded = Locked([&] { return view->StringWidth(first.c_str()); });
	float written = Locked([&] { return view->StringWidth(first.substr(0, 30).c_str()); });
	int32 stop = int32((std::floor(padded / tab) + 1) * tab);
	// (A glyph's ink starts a pixel or two right of its origin.)
	int32 upSince = FirstInk(0, int32(std::ceil(written)) + 1, 599);
	EXPECT_GE(upSince, stop);
	EXPECT_LE(upSince, stop + 2);

	// "Booted at" starts in one column on every row with a record, whatever the length of
	// the interval before it.
	int32 booted[3];
	for (int32 row = 0; row < 3; row++) {
		std::string line = "0" + std::to_string(row + 1) + ":\t";
		size_t start = text.find("\n" + line) + 1;
		size_t end = text.find(" \tBooted", start);
		ASSERT_NE(end, std::string::npos) << row;
		float ends = Locked([&] { return view->StringWidth(text.substr(start, end - start).c_str()); });
		booted[row] = FirstInk(5 + row, int32(ends) + 1, 599);
	}
	EXPECT_GT(booted[0], 0);
	EXPECT_EQ(booted[0], booted[1]);
	EXPECT_EQ(booted[0], booted[2]);
}

TEST_F(UptimeViewTest, RefreshesEverySecondAndFollowsItsSize)
{
	EXPECT_EQ(Locked([&] { return window->PulseRate(); }), kSecond);
	EXPECT_NE(Text().find("Current uptime: one day 01:01:01"), std::string::npos);
	sFakeSinceBoot = 90062 * kSecond;
	EXPECT_TRUE(WaitUntil([&] {
		return Text().find("Current uptime: one day 01:01:02") != std::string::npos;
	}));
	ASSERT_EQ(fDisplay->InjectFrame(id, BRect(50, 50, 449, 249)), B_OK);
	EXPECT_TRUE(WaitUntil([&] {
		return Locked([&] { return view->TextRect() == view->Bounds(); })
			&& Locked([&] { return view->Bounds().Width(); }) == 399;
	}));
}

}  // namespace
}  // namespace kit::test
