// The global settings window from the File menu's "Preferences": where it opens, its one
// page on Kez's own sampler, a second request bringing the same window forward, and its frame
// kept when it closes and stored at quit, so that the next start opens it there.
#include <gtest/gtest.h>

#include "app/KezMessages.h"
#include "sampler/Sysinfo.h"
#include "settings_ui/PrefsTab.h"
#include "settings_ui/PrefsWindow.h"
#include "tests/app/KezAppFixture.h"

namespace {

void SettleWindow(BWindow* window)
{
	for (int i = 0; i < 2; i++) {
		BMessage reply;
		BMessenger(window).SendMessage('stl_', &reply);
	}
}

class KezAppPrefsTest : public KezAppFixture {
protected:
	PrefsWindow* Open()
	{
		be_app_messenger.SendMessage(MSG_OPEN_GLOBAL_PREFS);
		Settle();
		PrefsWindow* window = app->prefsWindow;
		if (window != nullptr)
			SettleWindow(window);
		return window;
	}
};

TEST_F(KezAppPrefsTest, PreferencesOpensTheSamplerPageWhereItWasLeft)
{
	const BRect moved(80, 60, 600, 400);
	RunWith([&] {
		PrefsWindow* window = Open();
		ASSERT_NE(window, nullptr);
		ASSERT_TRUE(app->prefsWindowMessenger.LockTarget());
		EXPECT_STREQ(window->Title(), "Global preferences");
		EXPECT_EQ(window->Frame(), BRect(50, 50, 450, 290));
		float minWidth, maxWidth, minHeight, maxHeight;
		window->GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight);
		EXPECT_EQ(minWidth, 400);
		EXPECT_EQ(minHeight, 240);
		ASSERT_EQ(window->Pages().size(), 1u);
		EXPECT_STREQ(window->Pages()[0]->Name(), "Sysinfo");
		window->Unlock();
		// The page works on Kez's sampler: showing it snapped the period to a slider step.
		EXPECT_TRUE(kit::test::WaitUntil([&] { return app->sysinfo->SamplingDelay() == 209599; }));
		// Asked again: the same window.
		EXPECT_EQ(Open(), window);
		headless->InjectFrame(window->DisplayWindow(), moved);
		SettleWindow(window);
		BMessenger messenger(window);
		window->PostMessage(B_QUIT_REQUESTED);
		ASSERT_TRUE(kit::test::WaitUntil([&] { return !messenger.IsValid(); }));
		Settle();
		EXPECT_EQ(app->prefsWindow, nullptr);
		// Reopened where it closed.
		window = Open();
		ASSERT_NE(window, nullptr);
		ASSERT_TRUE(app->prefsWindowMessenger.LockTarget());
		EXPECT_EQ(window->Frame(), moved);
		window->Unlock();
	});
	// Open at the quit: its frame then is stored, and the next start opens it there.
	NewApp();
	BMessage stored;
	ASSERT_EQ(prefs_user->FindMessage("GlobalPrefsWindow", &stored), B_OK);
	BRect frame;
	EXPECT_EQ(stored.FindRect("_frame", &frame), B_OK);
	EXPECT_EQ(frame, moved);
	RunWith([&] {
		PrefsWindow* window = Open();
		ASSERT_NE(window, nullptr);
		ASSERT_TRUE(app->prefsWindowMessenger.LockTarget());
		EXPECT_EQ(window->Frame(), moved);
		window->Unlock();
	});
}

}  // namespace
