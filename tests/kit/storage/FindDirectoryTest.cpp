// find_directory: the XDG folders from the environment, and making them on request.
#include "kit/storage/FindDirectory.h"

#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "kit/storage/Path.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

std::string Find(directory_which which, bool create = false)
{
	BPath path;
	status_t status = find_directory(which, &path, create);
	return status == B_OK ? path.Path() : std::string("error ") + strerror_status(status);
}

}   // namespace

TEST(FindDirectory, SettingsAndDataFolders)
{
	ScopedEnv home("HOME", "/home/tester");
	struct Case {
		const char* config;
		const char* data;
		directory_which which;
		const char* expected;
	};
	const Case cases[] = {
		{"/cfg", nullptr, B_COMMON_SETTINGS_DIRECTORY, "/cfg"},
		{"/cfg", nullptr, B_USER_SETTINGS_DIRECTORY, "/cfg"},
		{nullptr, nullptr, B_COMMON_SETTINGS_DIRECTORY, "/home/tester/.config"},
		{"relative/cfg", nullptr, B_COMMON_SETTINGS_DIRECTORY, "/home/tester/.config"},
		{"", nullptr, B_USER_SETTINGS_DIRECTORY, "/home/tester/.config"},
		{nullptr, "/data/", B_USER_DATA_DIRECTORY, "/data"},
		{nullptr, "data", B_USER_DATA_DIRECTORY, "/home/tester/.local/share"},
		{nullptr, nullptr, B_SYSTEM_TEMP_DIRECTORY, "/tmp"},
		{nullptr, nullptr, B_USER_DIRECTORY, "/home/tester"},
	};
	for (const Case& c : cases) {
		ScopedEnv config("XDG_CONFIG_HOME", c.config);
		ScopedEnv data("XDG_DATA_HOME", c.data);
		EXPECT_EQ(Find(c.which), c.expected)
			<< (c.config ? c.config : "-") << " " << (c.data ? c.data : "-");
	}
}

TEST(FindDirectory, HomeFallsBackToThePasswordDatabase)
{
	ScopedEnv config("XDG_CONFIG_HOME", nullptr);
	for (const char* home : {static_cast<const char*>(nullptr), "not/absolute"}) {
		ScopedEnv env("HOME", home);
		std::string found = Find(B_COMMON_SETTINGS_DIRECTORY);
		if (found.rfind("error", 0) == 0)
			continue;   // a user without a home entry: nothing to compare
		EXPECT_EQ(found.front(), '/');
		EXPECT_NE(found.find("/.config"), std::string::npos);
	}
}

TEST(FindDirectory, CreatesMissingFoldersOnlyWhenAsked)
{
	TempDir temp;
	std::string config = temp.Child("deep/config");
	ScopedEnv env("XDG_CONFIG_HOME", config.c_str());

	EXPECT_EQ(Find(B_COMMON_SETTINGS_DIRECTORY), config);
	struct stat st;
	EXPECT_NE(stat(config.c_str(), &st), 0);

	EXPECT_EQ(Find(B_COMMON_SETTINGS_DIRECTORY, true), config);
	ASSERT_EQ(stat(config.c_str(), &st), 0);
	EXPECT_TRUE(S_ISDIR(st.st_mode));
	EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(FindDirectory, RuntimeFolder)
{
	TempDir temp;
	{
		ScopedEnv env("XDG_RUNTIME_DIR", temp.Path().c_str());
		EXPECT_EQ(Find(B_USER_RUNTIME_DIRECTORY), temp.Path());
	}
	// Without a usable XDG_RUNTIME_DIR: the per-user folder in the temporary folder, made
	// private.
	ScopedEnv env("XDG_RUNTIME_DIR", "relative");
	{
		ScopedEnv tmp("TMPDIR", temp.Path().c_str());
		std::string expected = temp.Path() + "/kez-runtime-" + std::to_string(getuid());
		EXPECT_EQ(Find(B_USER_RUNTIME_DIRECTORY, true), expected);
		struct stat st;
		ASSERT_EQ(lstat(expected.c_str(), &st), 0);
		EXPECT_EQ(st.st_mode & 0777, 0700u);
	}
	// A relative TMPDIR is not used (not made here, so the test leaves nothing behind; a
	// leftover one must be private to pass the check).
	ScopedEnv tmp("TMPDIR", "relative");
	std::string found = Find(B_USER_RUNTIME_DIRECTORY);
	if (found != "error Permission denied") {
		EXPECT_EQ(found, "/tmp/kez-runtime-" + std::to_string(getuid()));
	}

	BPath path;
	EXPECT_EQ(find_directory(directory_which(999), &path), B_BAD_VALUE);
	EXPECT_EQ(find_directory(B_USER_DIRECTORY, nullptr), B_BAD_VALUE);
}
