// The start-up version guard: when it asks, and what each of the three answers does.
#include "app/VersionCheck.h"

#include <gtest/gtest.h>

#include "kit/app/Message.h"

namespace {

BMessage OldSettings()
{
	BMessage settings('pref');
	settings.AddString("Version", "0.2.1");
	settings.AddInt32("Kept", 5);
	return settings;
}

TEST(VersionCheck, AsksOnlyForAnotherVersionString)
{
	struct Case {
		const char* name;
		BMessage settings;
		bool asks;
	};
	BMessage current('pref'), other('pref'), missing('pref'), notAString('pref');
	current.AddString("Version", "0.3.0");
	other.AddString("Version", "0.3.0 ");
	missing.AddInt32("Something", 1);
	notAString.AddInt32("Version", 3);
	const Case cases[] = {
		{"current", current, false},
		{"other", other, true},
		{"old", OldSettings(), true},
		{"missing", missing, false},
		{"not a string", notAString, false},
		{"empty", BMessage('pref'), false},
	};
	for (const Case& c : cases)
		EXPECT_EQ(VersionAlertNeeded(c.settings), c.asks) << c.name;
}

TEST(VersionCheck, EachAnswer)
{
	BMessage quit = OldSettings();
	EXPECT_FALSE(ApplyVersionAnswer(VERSION_ANSWER_QUIT, &quit));
	EXPECT_EQ(quit.CountNames(B_ANY_TYPE), 2);

	BMessage defaults = OldSettings();
	EXPECT_TRUE(ApplyVersionAnswer(VERSION_ANSWER_USE_DEFAULTS, &defaults));
	EXPECT_TRUE(defaults.IsEmpty());

	BMessage load = OldSettings();
	EXPECT_TRUE(ApplyVersionAnswer(VERSION_ANSWER_LOAD, &load));
	EXPECT_EQ(load.GetInt32("Kept", 0), 5);
	EXPECT_STREQ(load.GetString("Version", ""), "0.2.1");

	// A closed alert or a broken answer must not go on with settings nobody chose.
	BMessage odd = OldSettings();
	EXPECT_FALSE(ApplyVersionAnswer(-1, &odd));
	EXPECT_EQ(odd.CountNames(B_ANY_TYPE), 2);
}

}  // namespace
