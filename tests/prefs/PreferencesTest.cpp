// The settings store against real files in a temporary settings folder: naming, the backup
// protocol, locks held by another process, cut-off writes, and the setters' replace-or-add.
#include "prefs/Preferences.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

const char* const kSignature = "application/x-vnd.ovu-Kez";

std::string ReadFile(const fs::path& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
	std::ofstream(path, std::ios::binary) << bytes;
}

std::string Flat(const BMessage& message)
{
	std::string bytes(message.FlattenedSize(), '\0');
	EXPECT_EQ(message.Flatten(bytes.data(), bytes.size()), B_OK);
	return bytes;
}

BMessage SettingsWith(const char* version)
{
	BMessage message('pref');
	message.AddString("Version", version);
	message.AddInt32("BootCount", 7);
	return message;
}

std::set<std::string> Names(const fs::path& folder)
{
	std::set<std::string> names;
	for (const auto& entry : fs::directory_iterator(folder))
		names.insert(entry.path().filename().string());
	return names;
}

// Runs `lockPath` locked with flock in a child process until the returned guard ends it.
class ForeignLock {
public:
	explicit ForeignLock(const fs::path& lockPath)
	{
		int ready[2];
		EXPECT_EQ(pipe(ready), 0);
		fChild = fork();
		if (fChild == 0) {
			int fd = open(lockPath.c_str(), O_RDONLY);
			bool locked = fd >= 0 && flock(fd, LOCK_EX) == 0;
			char byte = locked ? 1 : 0;
			(void)!write(ready[1], &byte, 1);
			pause();
			_exit(0);
		}
		close(ready[1]);
		char byte = 0;
		EXPECT_EQ(read(ready[0], &byte, 1), 1);
		EXPECT_EQ(byte, 1) << "the child could not lock " << lockPath;
		close(ready[0]);
	}
	~ForeignLock()
	{
		kill(fChild, SIGKILL);
		waitpid(fChild, nullptr, 0);
	}

private:
	pid_t fChild = -1;
};

class PreferencesTest : public ::testing::Test {
protected:
	fs::path Folder() const { return fTemp.Path(); }
	fs::path UserFile() const { return Folder() / "x-vnd.ovu-Kez.user"; }
	fs::path UserBackup() const { return Folder() / "x-vnd.ovu-Kez.user.backup"; }

	TempDir fTemp;
	ScopedEnv fEnv{"XDG_CONFIG_HOME", fTemp.Path().c_str()};
};

TEST_F(PreferencesTest, FileNamesComeFromTheSignature)
{
	Preferences user(kSignature, false);
	Preferences common(kSignature, true);
	EXPECT_EQ(user.InitCheck(), B_OK);
	EXPECT_STREQ(user.FileName(), "x-vnd.ovu-Kez.user");
	EXPECT_STREQ(common.FileName(), "x-vnd.ovu-Kez.common");
	EXPECT_STREQ(Preferences("plain", true).FileName(), "plain.common");
	EXPECT_TRUE(user.IsEmpty());
	EXPECT_EQ(user.what, uint32('pref'));
}

TEST_F(PreferencesTest, SyncWritesTheFileAndLeavesNoBackup)
{
	{
		Preferences user(kSignature, false);
		user.SetString("Version", "0.3.0");
		ASSERT_EQ(user.Sync(), B_OK);
		EXPECT_EQ(Names(Folder()), std::set<std::string>{"x-vnd.ovu-Kez.user"});
		user.SetInt32("BootCount", 2);
		ASSERT_EQ(user.Sync(), B_OK);
		EXPECT_EQ(Names(Folder()), std::set<std::string>{"x-vnd.ovu-Kez.user"});
	}
	Preferences again(kSignature, false);
	EXPECT_STREQ(again.GetString("Version", ""), "0.3.0");
	EXPECT_EQ(again.GetInt32("BootCount", 0), 2);
}

TEST_F(PreferencesTest, LockedFileOrFolderMakesSyncFailAndKeepsThePreviousFile)
{
	WriteFile(UserFile(), Flat(SettingsWith("old")));
	const std::string before = ReadFile(UserFile());
	for (const fs::path& locked : {UserFile(), Folder()}) {
		Preferences user(kSignature, false);
		ASSERT_STREQ(user.GetString("Version", ""), "old");
		user.SetString("Version", "new");
		ForeignLock lock(locked);
		EXPECT_EQ(user.Sync(), B_BUSY) << locked;
		EXPECT_EQ(ReadFile(UserFile()), before);
		EXPECT_FALSE(fs::exists(UserBackup()));
	}
}

TEST_F(PreferencesTest, DamagedOrMissingFileBesideABackupLoadsTheBackup)
{
	const std::string good = Flat(SettingsWith("from backup"));
	const std::string damaged[] = {good.substr(0, good.size() / 2), "garbage", ""};
	for (const std::string& bytes : damaged) {
		WriteFile(UserFile(), bytes);
		WriteFile(UserBackup(), good);
		{
			Preferences user(kSignature, false);
			EXPECT_STREQ(user.GetString("Version", ""), "from backup");
			// Loading touches no file.
			EXPECT_EQ(ReadFile(UserFile()), bytes);
			EXPECT_EQ(ReadFile(UserBackup()), good);
			ASSERT_EQ(user.Sync(), B_OK);
		}
		EXPECT_FALSE(fs::exists(UserBackup()));
		EXPECT_EQ(ReadFile(UserFile()), good);
	}

	fs::remove(UserFile());
	WriteFile(UserBackup(), good);
	Preferences user(kSignature, false);
	EXPECT_STREQ(user.GetString("Version", ""), "from backup");
}

TEST_F(PreferencesTest, DamagedFileWithoutBackupGivesEmptySettings)
{
	WriteFile(UserFile(), "not a message at all");
	Preferences user(kSignature, false);
	EXPECT_TRUE(user.IsEmpty());
	EXPECT_EQ(ReadFile(UserFile()), "not a message at all");
}

TEST_F(PreferencesTest, CutOffWriteRestoresThePreviousFile)
{
	WriteFile(UserFile(), Flat(SettingsWith("old")));
	const std::string before = ReadFile(UserFile());

	// A child process whose files may not grow past a few bytes: the write comes up short.
	pid_t child = fork();
	if (child == 0) {
		signal(SIGXFSZ, SIG_IGN);
		Preferences user(kSignature, false);
		user.SetString("Padding", std::string(4096, 'x').c_str());
		rlimit limit = {64, 64};
		setrlimit(RLIMIT_FSIZE, &limit);
		_exit(user.Sync() == B_OK ? 1 : 0);
	}
	int status = 0;
	waitpid(child, &status, 0);
	ASSERT_TRUE(WIFEXITED(status));
	EXPECT_EQ(WEXITSTATUS(status), 0) << "Sync reported a short write as success";
	EXPECT_EQ(ReadFile(UserFile()), before);
	EXPECT_FALSE(fs::exists(UserBackup()));
}

TEST_F(PreferencesTest, UnlocatedStoreTouchesNothing)
{
	WriteFile(Folder() / "file", "x");
	ScopedEnv notAFolder("XDG_CONFIG_HOME", (Folder() / "file").c_str());
	Preferences user(kSignature, false);
	EXPECT_NE(user.InitCheck(), B_OK);
	user.SetInt32("A", 1);
	EXPECT_EQ(user.Sync(), B_NO_INIT);
	EXPECT_EQ(user.Revert(), B_NO_INIT);
	EXPECT_EQ(ReadFile(Folder() / "file"), "x");
}

TEST_F(PreferencesTest, SettersReplaceTheFirstItemOrAdd)
{
	Preferences prefs(kSignature, true);
	prefs.AddInt32("BootCount", 1);
	prefs.AddInt32("BootCount", 2);
	EXPECT_EQ(prefs.SetInt32("BootCount", 3), B_OK);
	EXPECT_EQ(prefs.GetInt32("BootCount", 0), 3);
	int32 second = 0;
	EXPECT_EQ(prefs.FindInt32("BootCount", 1, &second), B_OK);
	EXPECT_EQ(second, 2);

	EXPECT_EQ(prefs.SetInt64("UptimeSum", 5), B_OK);
	EXPECT_EQ(prefs.GetInt64("UptimeSum", 0), 5);
	EXPECT_EQ(prefs.SetRect("Frame", BRect(1, 2, 3, 4)), B_OK);
	BRect frame;
	EXPECT_EQ(prefs.FindRect("Frame", &frame), B_OK);
	EXPECT_EQ(frame, BRect(1, 2, 3, 4));
	BMessage inner('innr');
	EXPECT_EQ(prefs.SetMessage("Sysinfo", &inner), B_OK);
	EXPECT_EQ(prefs.SetMessage("Sysinfo", &inner), B_OK);
	int32 count = 0;
	type_code type = 0;
	EXPECT_EQ(prefs.GetInfo("Sysinfo", &type, &count), B_OK);
	EXPECT_EQ(count, 1);
}

TEST_F(PreferencesTest, SettersReplaceAnEntryOfAnotherLayout)
{
	Preferences prefs(kSignature, true);
	char oldTable[100] = {1};
	prefs.AddData("Uptimes", B_RAW_TYPE, oldTable, sizeof(oldTable));
	char table[160] = {2};
	EXPECT_EQ(prefs.SetData("Uptimes", B_RAW_TYPE, table, sizeof(table)), B_OK);
	const void* data = nullptr;
	ssize_t size = 0;
	ASSERT_EQ(prefs.FindData("Uptimes", B_RAW_TYPE, &data, &size), B_OK);
	EXPECT_EQ(size, 160);
	EXPECT_EQ(static_cast<const char*>(data)[0], 2);

	prefs.AddString("BootCount", "three");
	EXPECT_EQ(prefs.SetInt32("BootCount", 3), B_OK);
	EXPECT_EQ(prefs.GetInt32("BootCount", 0), 3);
	EXPECT_FALSE(prefs.HasString("BootCount"));
}

}  // namespace
