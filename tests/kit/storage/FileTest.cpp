// BFile: open modes, stream calls, and errors that must surface (short writes, full disks).
#include "kit/storage/File.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "kit/storage/Directory.h"
#include "kit/storage/Entry.h"
#include "tests/kit/storage/StorageTestUtil.h"
#include "tests/support/TempDir.h"

using namespace storage_test;

namespace {

class FileTest : public ::testing::Test {
protected:
	TempDir fTemp;
	std::string fPath = fTemp.Child("file");
};

}   // namespace

TEST_F(FileTest, OpenModes)
{
	struct Case {
		const char* what;
		bool exists;
		uint32 mode;
		status_t status;
		const char* contentAfter;   // after writing "+" when the file is writable
	};
	const Case cases[] = {
		{"read missing", false, B_READ_ONLY, B_ENTRY_NOT_FOUND, "<missing>"},
		{"read existing", true, B_READ_ONLY, B_OK, "old"},
		{"create missing", false, B_READ_WRITE | B_CREATE_FILE, B_OK, "+"},
		{"create keeps content", true, B_WRITE_ONLY | B_CREATE_FILE, B_OK, "+ld"},
		{"erase truncates", true, B_READ_WRITE | B_ERASE_FILE, B_OK, "+"},
		{"erase missing", false, B_READ_WRITE | B_ERASE_FILE, B_ENTRY_NOT_FOUND, "<missing>"},
		{"fail if exists", true, B_READ_WRITE | B_CREATE_FILE | B_FAIL_IF_EXISTS, B_FILE_EXISTS,
			"old"},
		{"fail if exists creates", false, B_WRITE_ONLY | B_FAIL_IF_EXISTS, B_OK, "+"},
		{"append", true, B_WRITE_ONLY | B_OPEN_AT_END, B_OK, "old+"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		unlink(fPath.c_str());
		if (c.exists) {
			ASSERT_TRUE(WriteFileContent(fPath, "old"));
		}
		BFile file(fPath.c_str(), c.mode);
		ASSERT_EQ(file.InitCheck(), c.status);
		if (file.IsWritable()) {
			EXPECT_EQ(file.Write("+", 1), 1);
		}
		EXPECT_EQ(file.Close(), B_OK);
		EXPECT_EQ(FileContent(fPath), c.contentAfter);
	}
}

TEST_F(FileTest, AccessFollowsTheMode)
{
	ASSERT_TRUE(WriteFileContent(fPath, "abc"));
	struct Case { uint32 mode; bool readable; bool writable; };
	const Case cases[] = {
		{B_READ_ONLY, true, false}, {B_WRITE_ONLY, false, true}, {B_READ_WRITE, true, true},
	};
	for (const Case& c : cases) {
		BFile file(fPath.c_str(), c.mode);
		EXPECT_EQ(file.IsReadable(), c.readable);
		EXPECT_EQ(file.IsWritable(), c.writable);
		char byte;
		EXPECT_EQ(file.Read(&byte, 1) == 1, c.readable);
		EXPECT_EQ(file.WriteAt(0, "a", 1) == 1, c.writable);
	}
	BFile closed;
	EXPECT_FALSE(closed.IsReadable());
	char byte;
	EXPECT_EQ(closed.Read(&byte, 1), B_NO_INIT);
	EXPECT_EQ(closed.Close(), B_OK);
}

TEST_F(FileTest, ReadsWritesAndSeeks)
{
	BFile file(fPath.c_str(), B_READ_WRITE | B_CREATE_FILE);
	ASSERT_EQ(file.WriteExactly("hello world", 11), B_OK);
	EXPECT_EQ(file.Position(), 11);
	off_t size = 0;
	ASSERT_EQ(file.GetSize(&size), B_OK);
	EXPECT_EQ(size, 11);

	EXPECT_EQ(file.Seek(-5, SEEK_END), 6);
	char word[5];
	ASSERT_EQ(file.ReadExactly(word, 5), B_OK);
	EXPECT_EQ(std::string(word, 5), "world");
	EXPECT_EQ(file.ReadExactly(word, 1), B_PARTIAL_READ);

	EXPECT_EQ(file.WriteAt(0, "J", 1), 1);
	EXPECT_EQ(file.Position(), 11);   // positional calls leave the position
	EXPECT_EQ(file.ReadAt(0, word, 5), 5);
	EXPECT_EQ(std::string(word, 5), "Jello");
	EXPECT_EQ(file.ReadAt(-1, word, 1), B_BAD_VALUE);

	ASSERT_EQ(file.SetSize(4), B_OK);
	EXPECT_EQ(FileContent(fPath), "Jell");
	EXPECT_EQ(file.SetSize(-1), B_BAD_VALUE);
	EXPECT_EQ(file.Sync(), B_OK);
	EXPECT_EQ(BFile(fPath.c_str(), B_READ_ONLY).SetSize(0), B_NOT_ALLOWED);
}

TEST_F(FileTest, RefusesFoldersAndDoesNotHangOnFifos)
{
	EXPECT_EQ(BFile(fTemp.Path().c_str(), B_READ_ONLY).InitCheck(), B_IS_A_DIRECTORY);
	EXPECT_EQ(BFile(fTemp.Path().c_str(), B_READ_WRITE).InitCheck(), B_IS_A_DIRECTORY);

	std::string fifo = fTemp.Child("fifo");
	ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
	alarm(10);   // watchdog: an open that blocks would end the test run here
	BFile file(fifo.c_str(), B_READ_ONLY);
	alarm(0);
	EXPECT_EQ(file.InitCheck(), B_OK);
}

TEST_F(FileTest, FailIfExistsNeverCreatesThroughALink)
{
	std::string target = fTemp.Child("target");
	ASSERT_EQ(symlink(target.c_str(), fPath.c_str()), 0);
	EXPECT_EQ(BFile(fPath.c_str(), B_WRITE_ONLY | B_FAIL_IF_EXISTS).InitCheck(), B_FILE_EXISTS);
	EXPECT_FALSE(PathExists(target));
}

TEST_F(FileTest, OpensThroughEntriesRefsAndFolders)
{
	ASSERT_TRUE(WriteFileContent(fPath, "x"));
	BEntry entry(fPath.c_str());
	entry_ref ref;
	ASSERT_EQ(entry.GetRef(&ref), B_OK);
	BDirectory dir(fTemp.Path().c_str());
	EXPECT_EQ(BFile(&entry, B_READ_ONLY).InitCheck(), B_OK);
	EXPECT_EQ(BFile(&ref, B_READ_ONLY).InitCheck(), B_OK);
	EXPECT_EQ(BFile(&dir, "file", B_READ_ONLY).InitCheck(), B_OK);
	EXPECT_EQ(BFile(&dir, "missing", B_READ_ONLY).InitCheck(), B_ENTRY_NOT_FOUND);
}

TEST_F(FileTest, WriteErrorsAreReported)
{
	BFile full("/dev/full", B_WRITE_ONLY);
	if (full.InitCheck() != B_OK)
		GTEST_SKIP() << "no /dev/full";
	EXPECT_EQ(full.Write("x", 1), B_DEVICE_FULL);
	EXPECT_EQ(full.WriteExactly("x", 1), B_DEVICE_FULL);
}

TEST_F(FileTest, ShortWritesAreReported)
{
	// A file size limit makes the kernel cut a write short; it is set in a child so the
	// test process keeps its own limits. The exit code says which check failed.
	pid_t pid = fork();
	ASSERT_GE(pid, 0);
	if (pid == 0) {
		signal(SIGXFSZ, SIG_IGN);
		struct rlimit limit = {10, 10};
		if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
			_exit(10);
		BFile file(fPath.c_str(), B_WRITE_ONLY | B_CREATE_FILE);
		char data[100] = {};
		if (file.Write(data, sizeof(data)) != 10)
			_exit(11);
		size_t written = 0;
		if (file.WriteExactly(data, sizeof(data), &written) == B_OK || written != 0)
			_exit(12);
		_exit(0);
	}
	int status = 0;
	ASSERT_EQ(waitpid(pid, &status, 0), pid);
	ASSERT_TRUE(WIFEXITED(status));
	EXPECT_EQ(WEXITSTATUS(status), 0);
}
