// BDirectory and create_directory: finding and making entries relative to a folder.
#include "kit/storage/Directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "kit/storage/Entry.h"
#include "kit/storage/File.h"
#include "kit/storage/Path.h"
#include "tests/kit/storage/StorageTestUtil.h"
#include "tests/support/TempDir.h"

using namespace storage_test;

namespace {

class DirectoryTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		ASSERT_TRUE(WriteFileContent(fTemp.Child("file"), "data"));
		ASSERT_EQ(mkdir(fTemp.Child("sub").c_str(), 0755), 0);
		ASSERT_EQ(symlink("file", fTemp.Child("link").c_str()), 0);
		ASSERT_EQ(fDir.SetTo(fTemp.Path().c_str()), B_OK);
	}

	TempDir fTemp;
	BDirectory fDir;
};

}   // namespace

TEST_F(DirectoryTest, OpensOnlyFolders)
{
	EXPECT_EQ(BDirectory(fTemp.Child("file").c_str()).InitCheck(), B_NOT_A_DIRECTORY);
	EXPECT_EQ(BDirectory(fTemp.Child("missing").c_str()).InitCheck(), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(BDirectory(&fDir, "sub").InitCheck(), B_OK);
	BEntry entry(fTemp.Child("sub").c_str());
	EXPECT_EQ(BDirectory(&entry).InitCheck(), B_OK);
	EXPECT_EQ(fDir.Sync(), B_OK);
}

TEST_F(DirectoryTest, FindsAndTellsKindsOfEntries)
{
	BEntry entry;
	ASSERT_EQ(fDir.FindEntry("file", &entry), B_OK);
	EXPECT_TRUE(entry.IsFile());
	ASSERT_EQ(fDir.FindEntry("link", &entry), B_OK);
	EXPECT_TRUE(entry.IsSymLink());
	ASSERT_EQ(fDir.FindEntry("link", &entry, true), B_OK);
	EXPECT_TRUE(entry.IsFile());
	EXPECT_EQ(fDir.FindEntry("missing", &entry), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(entry.InitCheck(), B_NO_INIT);

	EXPECT_TRUE(fDir.Contains("file"));
	EXPECT_TRUE(fDir.Contains("file", B_FILE_NODE));
	EXPECT_FALSE(fDir.Contains("file", B_DIRECTORY_NODE));
	EXPECT_TRUE(fDir.Contains("sub", B_DIRECTORY_NODE));
	EXPECT_TRUE(fDir.Contains("link", B_SYMLINK_NODE));
	EXPECT_FALSE(fDir.Contains("missing"));

	ASSERT_EQ(fDir.GetEntry(&entry), B_OK);
	EXPECT_EQ(entry, BEntry(fTemp.Path().c_str()));
}

TEST_F(DirectoryTest, CreatesFilesAndFolders)
{
	BFile file;
	ASSERT_EQ(fDir.CreateFile("new", &file), B_OK);
	EXPECT_TRUE(file.IsWritable());
	EXPECT_EQ(file.Write("n", 1), 1);
	EXPECT_EQ(FileContent(fTemp.Child("new")), "n");

	EXPECT_EQ(fDir.CreateFile("file", nullptr, true), B_FILE_EXISTS);
	EXPECT_EQ(FileContent(fTemp.Child("file")), "data");
	EXPECT_EQ(fDir.CreateFile("file", nullptr), B_OK);   // truncates, as a new file
	EXPECT_EQ(FileContent(fTemp.Child("file")), "");

	BDirectory made;
	ASSERT_EQ(fDir.CreateDirectory("made", &made), B_OK);
	EXPECT_EQ(BPath(made.PathName()), BPath(fDir.PathName(), "made"));
	EXPECT_EQ(fDir.CreateDirectory("made", nullptr), B_FILE_EXISTS);
	EXPECT_EQ(fDir.CreateDirectory("no/such/parent", nullptr), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(BDirectory().CreateFile("x", nullptr), B_NO_INIT);
}

TEST_F(DirectoryTest, CreateDirectoryMakesParents)
{
	std::string deep = fTemp.Child("a/b/c");
	ASSERT_EQ(create_directory(deep.c_str(), 0700), B_OK);
	struct stat st;
	ASSERT_EQ(stat(deep.c_str(), &st), 0);
	EXPECT_TRUE(S_ISDIR(st.st_mode));
	EXPECT_EQ(st.st_mode & 0777, 0700u);
	EXPECT_EQ(create_directory(deep.c_str(), 0700), B_OK);   // already there
	EXPECT_EQ(create_directory(fTemp.Child("file/x").c_str(), 0700), B_NOT_A_DIRECTORY);
	EXPECT_EQ(create_directory(fTemp.Child("file").c_str(), 0700), B_NOT_A_DIRECTORY);
	EXPECT_EQ(create_directory("", 0700), B_BAD_VALUE);
}
