// The fixture of the KezApp tests: private settings folders, a headless display, both
// settings stores, and a KezApp whose loop runs in the test thread while a script in another
// thread speaks to it as clients do.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <memory>
#include <thread>

#include "app/Globals.h"
#include "app/KezApp.h"
#include "kit/display/headless/HeadlessDisplay.h"
#include "prefs/Preferences.h"
#include "tests/kit/app/LooperTestSupport.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

// Returns once the application has handled everything sent to it before.
inline void Settle()
{
	BMessage reply;
	EXPECT_EQ(be_app_messenger.SendMessage('sync', &reply), B_OK);
}

class KezAppFixture : public ::testing::Test {
protected:
	KezAppFixture() : config("XDG_CONFIG_HOME", folder.Path().c_str()) {}

	void SetUp() override
	{
		ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);   // the application moves it
		auto display = std::make_unique<kit::HeadlessDisplay>(800, 600);
		headless = display.get();
		kit::Display::SetDefault(std::move(display));
		common = std::make_unique<Preferences>(signature, true);
		user = std::make_unique<Preferences>(signature, false);
		prefs_common = common.get();
		prefs_user = user.get();
		NewApp();
	}

	void TearDown() override
	{
		app.reset();
		prefs_common = nullptr;
		prefs_user = nullptr;
		kit::Display::SetDefault(nullptr);
		EXPECT_EQ(chdir(cwd), 0);
	}

	virtual void NewApp()
	{
		app.reset();
		app = std::make_unique<KezApp>();
		ASSERT_EQ(app->InitCheck(), B_OK);
	}

	// Runs the loop here while `script` runs in another thread once ReadyToRun is over
	// (its window exists and a message sent after it was handled), then quits the way the
	// menu does.
	void RunWith(const std::function<void()>& script)
	{
		std::thread driver([&] {
			EXPECT_TRUE(kit::test::WaitUntil([&] { return app->CountWindows() > 0; }));
			Settle();
			script();
			BMessage reply;
			be_app_messenger.SendMessage(B_QUIT_REQUESTED, &reply);
		});
		app->Run();
		driver.join();
	}

	TempDir folder;
	ScopedEnv config;
	char cwd[4096] = {};
	kit::HeadlessDisplay* headless = nullptr;   // owned by the kit's default display slot
	std::unique_ptr<Preferences> common;
	std::unique_ptr<Preferences> user;
	std::unique_ptr<KezApp> app;
};
