// KezApp's uptime records and About window with its loop running on a headless display: the
// saves at start and at quit with a fake clock, one About window brought to the front, a
// request while it closes, and the temporary files removed at quit.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "app/AboutWindow.h"
#include "app/Globals.h"
#include "app/KezApp.h"
#include "kit/app/RuntimeFolder.h"
#include "kit/display/headless/HeadlessDisplay.h"
#include "kit/interface/Window.h"
#include "kit/storage/File.h"
#include "prefs/Preferences.h"
#include "tests/app/KezAppFixture.h"
#include "tests/support/Microseconds.h"

using kit::test::WaitUntil;

namespace {

constexpr bigtime_t kBoot = 1700000000123457;

std::atomic<bigtime_t> sSinceBoot{0};

UptimeClock FakeClock()
{
	return UptimeClock{sSinceBoot.load(), kBoot};
}

class KezAppAboutTest : public KezAppFixture {
protected:
	KezAppAboutTest() : runtime("XDG_RUNTIME_DIR", folder.Child("runtime").c_str())
	{
		mkdir(folder.Child("runtime").c_str(), 0700);
	}

	void NewApp() override
	{
		KezAppFixture::NewApp();
		app->readUptimeClock = FakeClock;
	}

	void RequestAbout()
	{
		be_app_messenger.SendMessage(B_ABOUT_REQUESTED);
		Settle();
	}

	// The shown display windows titled "About Kez".
	std::vector<kit::DisplayWindowId> AboutWindows()
	{
		std::vector<kit::DisplayWindowId> shown;
		for (kit::DisplayWindowId id : headless->Windows()) {
			if (headless->Title(id) == "About Kez" && headless->IsShown(id))
				shown.push_back(id);
		}
		return shown;
	}

	ScopedEnv runtime;
};

TEST_F(KezAppAboutTest, TheRecordsAreSavedAtStartAndAtQuit)
{
	sSinceBoot = 300 * kSecond;
	RunWith([&] {
		EXPECT_EQ(prefs_common->GetInt32("BootCount", 0), 1);
		EXPECT_EQ(prefs_common->GetInt64("UptimeSum", 0), 300 * kSecond);
		sSinceBoot = 420 * kSecond;
	});
	// The quit saved the last two minutes too.
	EXPECT_EQ(prefs_common->GetInt32("BootCount", 0), 1);
	EXPECT_EQ(prefs_common->GetInt64("UptimeSum", 0), 420 * kSecond);
	EXPECT_EQ(prefs_common->GetInt64("USLastBoot", 0), kBoot);
	EXPECT_EQ(prefs_common->GetInt64("USLastUptime", 0), 420 * kSecond);
	const void* data = nullptr;
	ssize_t size = 0;
	ASSERT_EQ(prefs_common->FindData("Uptimes", B_RAW_TYPE, &data, &size), B_OK);
	ASSERT_EQ(size, 160);
	UptimeEntry stored[kUptimeEntryCount];
	memcpy(stored, data, sizeof(stored));
	EXPECT_EQ(stored[0].uptime, 420 * kSecond);
	EXPECT_EQ(stored[0].bootTime, kBoot);
	EXPECT_EQ(stored[1].uptime, 0);

	// Kez started again in the same boot: no new boot, and the time between the runs counts,
	// the machine was up.
	sSinceBoot = 1000 * kSecond;
	NewApp();
	RunWith([&] {
		UptimeSnapshot shown = app->CurrentUptimes();
		EXPECT_EQ(shown.bootCount, 1);
		EXPECT_EQ(shown.totalUptime, 1000 * kSecond);
		EXPECT_EQ(shown.table[0].uptime, 1000 * kSecond);
		sSinceBoot = 1060 * kSecond;
		EXPECT_EQ(app->CurrentUptimes().totalUptime, 1060 * kSecond);
	});
	EXPECT_EQ(prefs_common->GetInt32("BootCount", 0), 1);
	EXPECT_EQ(prefs_common->GetInt64("UptimeSum", 0), 1060 * kSecond);
}

TEST_F(KezAppAboutTest, AboutOpensCentredOnceAndComesToTheFront)
{
	RunWith([&] {
		RequestAbout();
		std::vector<kit::DisplayWindowId> about = AboutWindows();
		ASSERT_EQ(about.size(), 1u);
		// ceil(799 / 2 - 200) and ceil(599 / 3 - 110) on the 800 x 600 screen.
		EXPECT_EQ(headless->Frame(about[0]), BRect(200, 90, 600, 310));
		EXPECT_EQ(headless->ActiveWindow(), about[0]);

		BWindow* other = app->WindowAt(0);
		ASSERT_TRUE(other->Lock());
		other->Activate(true);
		other->Unlock();
		ASSERT_TRUE(WaitUntil([&] { return headless->ActiveWindow() != about[0]; }));
		RequestAbout();
		EXPECT_EQ(AboutWindows(), about);
		EXPECT_TRUE(WaitUntil([&] { return headless->ActiveWindow() == about[0]; }));

		// Closed, it is forgotten; the next request makes a new one.
		ASSERT_EQ(headless->InjectClose(about[0]), B_OK);
		ASSERT_TRUE(WaitUntil([&] { return AboutWindows().empty(); }));
		Settle();
		EXPECT_EQ(app->aboutWindow, nullptr);
		EXPECT_FALSE(app->aboutMessenger.IsValid());
		RequestAbout();
		EXPECT_EQ(AboutWindows().size(), 1u);
	});
}

TEST_F(KezAppAboutTest, ARequestWhileTheWindowClosesMakesANewOneAndKeepsIt)
{
	RunWith([&] {
		RequestAbout();
		for (int round = 0; round < 3; round++) {
			SCOPED_TRACE(round);
			// The application is held while the window closes: the request is queued
			// before the window's closing message, and handled once the window is gone.
			ASSERT_TRUE(app->Lock());
			BMessenger closing = app->aboutMessenger;
			be_app_messenger.SendMessage(B_ABOUT_REQUESTED);
			closing.SendMessage(B_QUIT_REQUESTED);
			bool gone = WaitUntil([&] { return !closing.IsValid(); });
			app->Unlock();
			ASSERT_TRUE(gone);
			Settle();
			EXPECT_TRUE(app->aboutMessenger.IsValid());
			EXPECT_NE(app->aboutMessenger, closing);
			EXPECT_NE(app->aboutWindow, nullptr);
			EXPECT_EQ(AboutWindows().size(), 1u);
		}
		// And requests racing closes, unheld: always one window at the end, never a freed one
		// touched (the sanitizer's watch).
		auto current = [&] {
			EXPECT_TRUE(app->Lock());
			BMessenger messenger = app->aboutMessenger;
			app->Unlock();
			return messenger;
		};
		for (int i = 0; i < 20; i++) {
			current().SendMessage(B_QUIT_REQUESTED);
			be_app_messenger.SendMessage(B_ABOUT_REQUESTED);
		}
		Settle();
		// A close may land after the last request: then none is left, and none is linked.
		EXPECT_TRUE(WaitUntil([&] {
			return AboutWindows().size() == (current().IsValid() ? 1u : 0u);
		}));
	});
}

TEST_F(KezAppAboutTest, TheQuitRemovesTheFilesMadeAndOnlyThose)
{
	std::string made;
	std::string other;
	RunWith([&] {
		BFile file;
		ASSERT_EQ(app->temporaryFiles.Create("keztempemail", &file, &made), B_OK);
		std::string folder;
		ASSERT_EQ(kit::GetRuntimeFolder(&folder), B_OK);
		other = folder + "/1.keztempemail";
		std::ofstream(other) << "another process's";
	});
	EXPECT_NE(access(made.c_str(), F_OK), 0);
	EXPECT_EQ(access(other.c_str(), F_OK), 0);
}

}  // namespace
