// BEntry and entry_ref: entries that need not exist, links, refs, rename, move and remove.
#include "kit/storage/Entry.h"

#include <cstring>
#include <unistd.h>

#include <gtest/gtest.h>

#include "kit/storage/Directory.h"
#include "kit/storage/Path.h"
#include "kit/storage/StorageDefs.h"
#include "tests/kit/storage/StorageTestUtil.h"
#include "tests/support/TempDir.h"

using namespace storage_test;

namespace {

class EntryTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		ASSERT_TRUE(WriteFileContent(fTemp.Child("file"), "data"));
		ASSERT_EQ(mkdir(fTemp.Child("dir").c_str(), 0755), 0);
		ASSERT_EQ(symlink("file", fTemp.Child("link").c_str()), 0);
		ASSERT_EQ(symlink("gone", fTemp.Child("dangling").c_str()), 0);
		ASSERT_EQ(symlink("dir", fTemp.Child("dirlink").c_str()), 0);
	}

	std::string Child(const char* leaf) const { return fTemp.Child(leaf); }

	TempDir fTemp;
};

std::string Name(const BEntry& entry)
{
	char name[B_FILE_NAME_LENGTH];
	return entry.GetName(name) == B_OK ? name : "<error>";
}

}   // namespace

TEST_F(EntryTest, EntriesNeedNotExistButTheirFolderMust)
{
	BEntry missing(Child("missing").c_str());
	EXPECT_EQ(missing.InitCheck(), B_OK);
	EXPECT_FALSE(missing.Exists());
	EXPECT_EQ(Name(missing), "missing");

	EXPECT_EQ(BEntry(Child("nofolder/x").c_str()).InitCheck(), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(BEntry(Child("file/x").c_str()).InitCheck(), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(BEntry(static_cast<const char*>(nullptr)).InitCheck(), B_BAD_VALUE);
	EXPECT_EQ(BEntry().InitCheck(), B_NO_INIT);
}

TEST_F(EntryTest, KindsAndLinks)
{
	BEntry file(Child("file").c_str());
	EXPECT_TRUE(file.IsFile());
	EXPECT_FALSE(file.IsDirectory());
	EXPECT_TRUE(BEntry(Child("dir").c_str()).IsDirectory());

	// Without traversal the link stays a link; with it the entry is its target.
	BEntry link(Child("link").c_str());
	EXPECT_TRUE(link.IsSymLink());
	EXPECT_FALSE(link.IsFile());
	BEntry traversed(Child("link").c_str(), true);
	EXPECT_TRUE(traversed.IsFile());
	EXPECT_EQ(traversed, file);

	BEntry dangling(Child("dangling").c_str());
	EXPECT_EQ(dangling.InitCheck(), B_OK);
	EXPECT_TRUE(dangling.Exists());
	EXPECT_EQ(BEntry(Child("dangling").c_str(), true).InitCheck(), B_ENTRY_NOT_FOUND);

	// Links in the folder part are always resolved, so both spellings are one entry.
	EXPECT_EQ(BEntry(Child("dirlink/x").c_str()), BEntry(Child("dir/x").c_str()));
}

TEST_F(EntryTest, RefsIdentifyTheEntryAndResolveBack)
{
	entry_ref viaPath, viaLinkedFolder;
	ASSERT_EQ(get_ref_for_path(Child("dir/new").c_str(), &viaPath), B_OK);
	ASSERT_EQ(get_ref_for_path(Child("dirlink/new").c_str(), &viaLinkedFolder), B_OK);
	EXPECT_EQ(viaPath, viaLinkedFolder);
	EXPECT_STREQ(viaPath.name, "new");

	entry_ref other;
	ASSERT_EQ(get_ref_for_path(Child("dir/other").c_str(), &other), B_OK);
	EXPECT_NE(viaPath, other);

	entry_ref copy = viaPath;
	EXPECT_EQ(copy, viaPath);
	EXPECT_NE(copy.name, viaPath.name);   // its own storage

	BEntry back(&viaPath);
	BPath path;
	ASSERT_EQ(back.GetPath(&path), B_OK);
	EXPECT_EQ(path, BPath(fTemp.Path().c_str(), "dir/new", true));

	// Once the folder is replaced, the ref no longer names anything.
	ASSERT_EQ(rename(Child("dir").c_str(), Child("moved").c_str()), 0);
	ASSERT_EQ(mkdir(Child("dir").c_str(), 0755), 0);
	EXPECT_EQ(BEntry(&viaPath).InitCheck(), B_ENTRY_NOT_FOUND);
}

TEST_F(EntryTest, RenameWithinTheFolder)
{
	ASSERT_TRUE(WriteFileContent(Child("other"), "other"));
	struct Case { const char* target; bool clobber; status_t status; const char* movedTo; };
	const Case cases[] = {
		{"fresh", false, B_OK, "fresh"},
		{"other", false, B_FILE_EXISTS, nullptr},
		{"other", true, B_OK, "other"},
		{"sub/x", false, B_BAD_VALUE, nullptr},
		{"..", false, B_BAD_VALUE, nullptr},
		{"", false, B_BAD_VALUE, nullptr},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.target);
		ASSERT_TRUE(WriteFileContent(Child("source"), "source"));
		ASSERT_TRUE(WriteFileContent(Child("other"), "other"));
		BEntry entry(Child("source").c_str());
		EXPECT_EQ(entry.Rename(c.target, c.clobber), c.status);
		if (c.movedTo != nullptr) {
			EXPECT_FALSE(PathExists(Child("source")));
			EXPECT_EQ(FileContent(Child(c.movedTo)), "source");
			EXPECT_EQ(Name(entry), c.movedTo);   // the entry followed the file
		} else {
			EXPECT_EQ(FileContent(Child("source")), "source");
			EXPECT_EQ(FileContent(Child("other")), "other");
			EXPECT_EQ(Name(entry), "source");
		}
		unlink(Child("fresh").c_str());
	}
	BEntry missing(Child("missing").c_str());
	EXPECT_EQ(missing.Rename("still-missing"), B_ENTRY_NOT_FOUND);
}

TEST_F(EntryTest, MoveToAnotherFolder)
{
	BDirectory dir(Child("dir").c_str());
	BEntry entry(Child("file").c_str());
	ASSERT_EQ(entry.MoveTo(&dir), B_OK);
	EXPECT_EQ(FileContent(Child("dir/file")), "data");
	EXPECT_EQ(entry, BEntry(Child("dir/file").c_str()));

	ASSERT_TRUE(WriteFileContent(Child("second"), "second"));
	BEntry second(Child("second").c_str());
	EXPECT_EQ(second.MoveTo(&dir, "file"), B_FILE_EXISTS);
	EXPECT_EQ(second.MoveTo(&dir, "file", true), B_OK);
	EXPECT_EQ(FileContent(Child("dir/file")), "second");
	EXPECT_EQ(second.MoveTo(nullptr), B_BAD_VALUE);
}

TEST_F(EntryTest, RemoveFilesLinksAndEmptyFolders)
{
	BEntry link(Child("link").c_str());
	ASSERT_EQ(link.Remove(), B_OK);
	EXPECT_FALSE(PathExists(Child("link")));
	EXPECT_TRUE(PathExists(Child("file")));   // not the target
	EXPECT_EQ(link.InitCheck(), B_OK);
	EXPECT_EQ(link.Remove(), B_ENTRY_NOT_FOUND);

	ASSERT_TRUE(WriteFileContent(Child("dir/inside"), ""));
	BEntry dir(Child("dir").c_str());
	EXPECT_EQ(dir.Remove(), B_DIRECTORY_NOT_EMPTY);
	ASSERT_EQ(BEntry(Child("dir/inside").c_str()).Remove(), B_OK);
	EXPECT_EQ(dir.Remove(), B_OK);
	EXPECT_FALSE(dir.Exists());
}

TEST_F(EntryTest, ParentsUpToTheRoot)
{
	BEntry entry(Child("dir/x").c_str());
	BEntry parent;
	ASSERT_EQ(entry.GetParent(&parent), B_OK);
	EXPECT_EQ(parent, BEntry(Child("dir").c_str()));
	BDirectory folder;
	ASSERT_EQ(entry.GetParent(&folder), B_OK);
	EXPECT_EQ(BPath(folder.PathName()), BPath(Child("dir").c_str(), nullptr, true));

	BEntry root("/");
	EXPECT_EQ(Name(root), "/");
	EXPECT_EQ(root.GetParent(&parent), B_ENTRY_NOT_FOUND);
	entry_ref rootRef;
	ASSERT_EQ(root.GetRef(&rootRef), B_OK);
	EXPECT_EQ(BEntry(&rootRef), root);
}
