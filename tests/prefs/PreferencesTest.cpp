// The settings store against real files in a temporary settings folder: naming, the backup
// protocol, locks held by another process (at start and at Sync), cut-off writes, damaged
// files, links and other things in the file's place, permissions, and the setters'
// replace-or-add.
#include "prefs/Preferences.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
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

std::string FlatMessage(const BMessage& message)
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

// Holds `lockPath` locked with flock in a child process: until the guard ends, or for
// `holdFor` after the lock was taken when that is given.
class ForeignLock {
public:
	explicit ForeignLock(const fs::path& lockPath,
		std::chrono::milliseconds holdFor = std::chrono::milliseconds(0))
	{
		int ready[2];
		EXPECT_EQ(pipe(ready), 0);
		fChild = fork();
		if (fChild == 0) {
			int fd = open(lockPath.c_str(), O_RDONLY);
			bool locked = fd >= 0 && flock(fd, LOCK_EX) == 0;
			char byte = locked ? 1 : 0;
			(void)!write(ready[1], &byte, 1);
			if (holdFor.count() > 0) {
				usleep(useconds_t(holdFor.count() * 1000));
				_exit(0);   // the lock goes with the process
			}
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

// Runs `body` in a child process and returns its exit status; -1 if it did not end within
// `seconds` (it is killed): what may block for ever runs here.
int RunInChild(const std::function<int()>& body, int seconds = 20)
{
	pid_t child = fork();
	if (child == 0)
		_exit(body());
	auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
	int status = 0;
	while (waitpid(child, &status, WNOHANG) == 0) {
		if (std::chrono::steady_clock::now() > deadline) {
			kill(child, SIGKILL);
			waitpid(child, nullptr, 0);
			return -1;
		}
		usleep(10000);
	}
	return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

mode_t ModeOf(const fs::path& path)
{
	struct stat st = {};
	EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
	return st.st_mode & 07777;
}

class PreferencesTest : public ::testing::Test {
protected:
	fs::path Folder() const { return fTemp.Path(); }
	fs::path UserFile() const { return Folder() / "x-vnd.ovu-Kez.user"; }
	fs::path UserBackup() const { return Folder() / "x-vnd.ovu-Kez.user.backup"; }
	fs::path UserDamaged() const { return Folder() / "x-vnd.ovu-Kez.user.damaged"; }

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
	WriteFile(UserFile(), FlatMessage(SettingsWith("old")));
	const std::string before = ReadFile(UserFile());
	for (const fs::path& locked : {UserFile(), Folder()}) {
		Preferences user(kSignature, false);
		ASSERT_STREQ(user.GetString("Version", ""), "old");
		user.SetString("Version", "new");
		ForeignLock lock(locked);
		EXPECT_EQ(user.Sync(), B_BUSY) << locked;
		EXPECT_EQ(ReadFile(UserFile()), before);
		EXPECT_EQ(Names(Folder()), std::set<std::string>{"x-vnd.ovu-Kez.user"});
	}
}

// Sync tries six times, 100 ms apart: a lock given up after a quarter of a second is waited
// out (fewer or quicker attempts would give up first).
TEST_F(PreferencesTest, SyncWaitsOutALockHeldBriefly)
{
	WriteFile(UserFile(), FlatMessage(SettingsWith("old")));
	for (const fs::path& locked : {UserFile(), Folder()}) {
		Preferences user(kSignature, false);
		user.SetString("Version", locked.c_str());
		ForeignLock lock(locked, std::chrono::milliseconds(250));
		EXPECT_EQ(user.Sync(), B_OK) << locked;
		EXPECT_STREQ(Preferences(kSignature, false).GetString("Version", ""), locked.c_str());
	}
}

// At start an earlier instance may still be writing: a second is waited out. A lock held past
// the wait leaves the store empty, and then its Sync must not put the defaults in the place
// of settings it never read, also once the lock is gone.
TEST_F(PreferencesTest, AStartWaitsForTheLockAndNeverWritesOverWhatItCouldNotRead)
{
	WriteFile(UserFile(), FlatMessage(SettingsWith("old")));
	const std::string before = ReadFile(UserFile());
	{
		ForeignLock lock(Folder(), std::chrono::seconds(1));
		Preferences user(kSignature, false);
		EXPECT_STREQ(user.GetString("Version", ""), "old");
		EXPECT_FALSE(user.LeavesFileAlone());
	}

	std::unique_ptr<Preferences> user;
	{
		ForeignLock lock(UserFile());
		user = std::make_unique<Preferences>(kSignature, false);
	}
	EXPECT_TRUE(user->IsEmpty());
	EXPECT_TRUE(user->LeavesFileAlone());
	user->SetString("Version", "defaults");
	EXPECT_EQ(user->Sync(), B_NOT_ALLOWED);
	EXPECT_EQ(ReadFile(UserFile()), before);
	EXPECT_EQ(Names(Folder()), std::set<std::string>{"x-vnd.ovu-Kez.user"});
}

// The damaged file may hold newer settings than the backup (a backup left by a crash, the file
// damaged later): it is not written over but kept aside as ".damaged", as without a backup.
TEST_F(PreferencesTest, DamagedOrMissingFileBesideABackupLoadsTheBackup)
{
	const std::string good = FlatMessage(SettingsWith("from backup"));
	const std::string damaged[] = {good.substr(0, good.size() / 2), "garbage", ""};
	for (const std::string& bytes : damaged) {
		fs::remove(UserDamaged());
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
		EXPECT_TRUE(fs::exists(UserDamaged()));
		EXPECT_EQ(ReadFile(UserDamaged()), bytes);
	}

	fs::remove(UserFile());
	WriteFile(UserBackup(), good);
	Preferences user(kSignature, false);
	EXPECT_STREQ(user.GetString("Version", ""), "from backup");
}

// With no backup to fall back on, a damaged file goes aside as ".damaged" (the newest one
// wins) and the store starts empty; the next Sync writes a fresh file beside it.
TEST_F(PreferencesTest, DamagedFileWithoutBackupIsKeptAsideAndTheStoreStartsEmpty)
{
	const std::string good = FlatMessage(SettingsWith("good"));
	for (const std::string& bytes : {std::string("not a message at all"),
			good.substr(0, good.size() - 1)}) {
		WriteFile(UserFile(), bytes);
		Preferences user(kSignature, false);
		EXPECT_TRUE(user.IsEmpty());
		EXPECT_FALSE(user.LeavesFileAlone());
		EXPECT_EQ(ReadFile(UserDamaged()), bytes);
		EXPECT_FALSE(fs::exists(UserFile()));
		user.SetString("Version", "fresh");
		ASSERT_EQ(user.Sync(), B_OK);
		EXPECT_EQ(ReadFile(UserDamaged()), bytes);
		EXPECT_EQ(Names(Folder()),
			(std::set<std::string>{"x-vnd.ovu-Kez.user", "x-vnd.ovu-Kez.user.damaged"}));
	}
}

// A file in a later format than this build reads is a newer Kez's, not damage: it is neither
// set aside nor replaced, and neither is a backup beside it, so going back to the newer Kez
// finds its settings. Also when only the backup is newer, and when the file is beyond the
// size this build would read.
TEST_F(PreferencesTest, AFileOfANewerFormatIsNeverSetAsideNorWrittenOver)
{
	const std::string good = FlatMessage(SettingsWith("older"));
	std::string newer = FlatMessage(SettingsWith("newer"));
	newer[4] = 2;   // the format version, after the magic word
	std::string hugeNewer = newer.substr(0, 24);
	struct Case {
		const char* name;
		const std::string* file;     // null: no file
		const std::string* backup;   // null: no backup
		bool huge;                   // the file grows past what this build reads
	};
	const std::string damaged = "garbage";
	const Case cases[] = {
		{"newer file", &newer, nullptr, false},
		{"newer file beside an older backup", &newer, &good, false},
		{"damaged file beside a newer backup", &damaged, &newer, false},
		{"no file, a newer backup", nullptr, &newer, false},
		{"huge newer file", &hugeNewer, nullptr, true},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		for (const fs::path& path : {UserFile(), UserBackup(), UserDamaged()})
			fs::remove_all(path);
		if (test.file != nullptr)
			WriteFile(UserFile(), *test.file);
		if (test.backup != nullptr)
			WriteFile(UserBackup(), *test.backup);
		if (test.huge)
			fs::resize_file(UserFile(), uintmax_t(B_MESSAGE_MAX_FLAT_SIZE) + 1);
		const std::set<std::string> names = Names(Folder());
		const std::string fileBefore = test.huge ? "" : ReadFile(UserFile());

		Preferences user(kSignature, false);
		EXPECT_TRUE(user.IsEmpty());
		EXPECT_TRUE(user.LeavesFileAlone());
		user.SetString("Version", "mine");
		EXPECT_EQ(user.Sync(), B_NOT_ALLOWED);
		EXPECT_EQ(Names(Folder()), names);
		if (!test.huge) {
			EXPECT_EQ(ReadFile(UserFile()), fileBefore);
		}
		if (test.backup != nullptr) {
			EXPECT_EQ(ReadFile(UserBackup()), *test.backup);
		}
	}

	// Also when a newer Kez, run beside this one, writes it while this one runs.
	for (const fs::path& path : {UserFile(), UserBackup(), UserDamaged()})
		fs::remove_all(path);
	WriteFile(UserFile(), good);
	Preferences user(kSignature, false);
	WriteFile(UserFile(), newer);
	user.SetString("Version", "mine");
	EXPECT_EQ(user.Sync(), B_UNSUPPORTED);
	EXPECT_EQ(ReadFile(UserFile()), newer);
	EXPECT_EQ(Names(Folder()), std::set<std::string>{"x-vnd.ovu-Kez.user"});
}

// A write that fails part way (a full disk here) leaves the folder as it was: the previous
// file, or none, and no partial file. Also when the backup's name is taken and the previous
// file cannot wait there.
TEST_F(PreferencesTest, FailedWriteKeepsThePreviousFileAndLeavesNoPartialOne)
{
	const std::string before = FlatMessage(SettingsWith("old"));
	struct Case {
		const char* name;
		bool previous;
		bool backupNameTaken;
	};
	const Case cases[] = {
		{"previous file", true, false},
		{"no previous file", false, false},
		{"backup name taken by a folder", true, true},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		fs::remove_all(UserFile());
		fs::remove_all(UserBackup());
		if (test.previous)
			WriteFile(UserFile(), before);
		if (test.backupNameTaken)
			fs::create_directory(UserBackup());
		const std::set<std::string> names = Names(Folder());

		// A child process whose files may not grow past a few bytes: the write comes up short.
		int status = RunInChild([] {
			signal(SIGXFSZ, SIG_IGN);
			Preferences user(kSignature, false);
			user.SetString("Padding", std::string(4096, 'x').c_str());
			rlimit limit = {64, 64};
			setrlimit(RLIMIT_FSIZE, &limit);
			return user.Sync() == B_OK ? 1 : 0;
		});
		EXPECT_EQ(status, 0) << "Sync reported a short write as success";
		EXPECT_EQ(Names(Folder()), names);
		if (test.previous) {
			EXPECT_EQ(ReadFile(UserFile()), before);
		}
	}
}

// A link in the file's place is read through, but replaced by the new file at Sync: the link's
// target is never written, whatever else is in the way.
TEST_F(PreferencesTest, ALinkInTheFilesPlaceIsReplacedNeverWrittenThrough)
{
	const fs::path target = Folder() / "elsewhere" / "target";
	fs::create_directory(target.parent_path());
	const std::string theirs = FlatMessage(SettingsWith("theirs"));
	struct Case {
		const char* name;
		bool targetExists;
		fs::path link;   // the settings file itself, or the temporary file a crash left
		bool backupNameTaken;
	};
	const fs::path stale = Folder() / "x-vnd.ovu-Kez.user.new";
	const Case cases[] = {
		{"link to a file", true, UserFile(), false},
		{"dangling link", false, UserFile(), false},
		{"link, backup name taken", true, UserFile(), true},
		{"dangling link, backup name taken", false, UserFile(), true},
		{"stale temporary link", true, stale, false},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		fs::remove_all(UserFile());
		fs::remove_all(UserBackup());
		fs::remove_all(target);
		if (test.targetExists)
			WriteFile(target, theirs);
		fs::create_symlink(target, test.link);
		if (test.backupNameTaken)
			fs::create_directory(UserBackup());

		Preferences user(kSignature, false);
		if (test.link == UserFile()) {
			EXPECT_STREQ(user.GetString("Version", ""), test.targetExists ? "theirs" : "");
		}
		user.SetString("Version", "mine");
		EXPECT_EQ(user.Sync(), B_OK);
		if (test.targetExists)
			EXPECT_EQ(ReadFile(target), theirs);
		else
			EXPECT_FALSE(fs::exists(target));
		EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(UserFile())));
		EXPECT_STREQ(Preferences(kSignature, false).GetString("Version", ""), "mine");
		EXPECT_FALSE(fs::exists(fs::symlink_status(stale)));
	}
}

// A folder, a FIFO or a device where the file should be: the store starts empty without
// blocking on it, and Sync neither replaces it nor moves it to the backup's name.
TEST_F(PreferencesTest, AFolderFifoOrDeviceInTheFilesPlaceIsRefused)
{
	struct Case {
		const char* name;
		std::function<void(const fs::path&)> make;
	};
	const Case cases[] = {
		{"folder", [](const fs::path& p) {
			fs::create_directory(p);
			WriteFile(p / "inside", "x");
		}},
		{"fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
		{"device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		fs::remove_all(UserFile());
		test.make(UserFile());
		const auto type = fs::symlink_status(UserFile()).type();
		const std::set<std::string> names = Names(Folder());

		int status = RunInChild([] {
			Preferences user(kSignature, false);
			if (!user.IsEmpty() || !user.LeavesFileAlone())
				return 1;
			user.SetString("Version", "mine");
			return user.Sync() == B_NOT_ALLOWED ? 0 : 2;
		});
		EXPECT_EQ(status, 0) << "-1: blocked on it";
		EXPECT_EQ(fs::symlink_status(UserFile()).type(), type);
		EXPECT_EQ(Names(Folder()), names);
	}

	// Also when it takes the file's place while Kez runs.
	fs::remove_all(UserFile());
	WriteFile(UserFile(), FlatMessage(SettingsWith("old")));
	Preferences user(kSignature, false);
	fs::remove(UserFile());
	ASSERT_EQ(mkfifo(UserFile().c_str(), 0600), 0);
	EXPECT_EQ(user.Sync(), B_BAD_TYPE);
	EXPECT_EQ(fs::symlink_status(UserFile()).type(), fs::file_type::fifo);
	EXPECT_EQ(Names(Folder()), std::set<std::string>{"x-vnd.ovu-Kez.user"});
}

// Settings files are the user's alone, whatever the umask and whatever mode an older file had;
// a settings folder that Kez makes is private too, but one that exists is left as it is.
TEST_F(PreferencesTest, FilesArePrivateAndSoIsAFolderMadeForThem)
{
	mode_t oldMask = umask(0);
	fs::permissions(Folder(), fs::perms(0755));
	WriteFile(UserFile(), FlatMessage(SettingsWith("old")));
	fs::permissions(UserFile(), fs::perms(0644));
	Preferences user(kSignature, false);
	ASSERT_EQ(user.Sync(), B_OK);
	EXPECT_EQ(ModeOf(UserFile()), mode_t(0600));
	EXPECT_EQ(ModeOf(Folder()), mode_t(0755));

	const fs::path made = Folder() / "home" / "config";
	{
		ScopedEnv elsewhere("XDG_CONFIG_HOME", made.c_str());
		Preferences common(kSignature, true);
		ASSERT_EQ(common.Sync(), B_OK);
	}
	umask(oldMask);
	EXPECT_EQ(ModeOf(made), mode_t(0700));
	EXPECT_EQ(ModeOf(made.parent_path()), mode_t(0700));
	EXPECT_EQ(ModeOf(made / "x-vnd.ovu-Kez.common"), mode_t(0600));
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
