// BPath: cleaning, parts, normalization through links, and equality.
#include "kit/storage/Path.h"

#include <climits>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "kit/storage/Directory.h"
#include "kit/storage/StorageDefs.h"
#include "tests/support/TempDir.h"

TEST(Path, SetToCleansLexically)
{
	struct Case { const char* dir; const char* leaf; const char* expected; };
	const Case cases[] = {
		{"/a/b", nullptr, "/a/b"},
		{"/a//b/", nullptr, "/a/b"},
		{"/a/./b/../c", nullptr, "/a/c"},
		{"/a", "b/c", "/a/b/c"},
		{"/a", "../x", "/x"},
		{"/", nullptr, "/"},
		{"/../..", nullptr, "/"},
		{"/a", "", "/a"},
	};
	for (const Case& c : cases) {
		BPath path(c.dir, c.leaf);
		ASSERT_EQ(path.InitCheck(), B_OK) << c.dir;
		EXPECT_STREQ(path.Path(), c.expected) << c.dir << " + " << (c.leaf ? c.leaf : "null");
	}
}

TEST(Path, RejectsBadInput)
{
	std::string longLeaf(B_FILE_NAME_LENGTH, 'n');
	struct Case { const char* dir; const char* leaf; status_t status; };
	const Case cases[] = {
		{nullptr, nullptr, B_BAD_VALUE},
		{"", nullptr, B_BAD_VALUE},
		{"/a", "/b", B_BAD_VALUE},
		{"/a", longLeaf.c_str(), B_NAME_TOO_LONG},
	};
	for (const Case& c : cases) {
		BPath path(c.dir, c.leaf);
		EXPECT_EQ(path.InitCheck(), c.status);
		EXPECT_EQ(path.Path(), nullptr);
		EXPECT_EQ(path.Leaf(), nullptr);
	}
	BPath unset;
	EXPECT_EQ(unset.InitCheck(), B_NO_INIT);
	EXPECT_EQ(unset.Append("x"), B_NO_INIT);
}

TEST(Path, RelativePathsStartAtTheCurrentFolder)
{
	char cwd[PATH_MAX];
	ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
	BPath path("some/where");
	EXPECT_EQ(path, BPath(cwd, "some/where"));
}

TEST(Path, LeafParentAndAppend)
{
	BPath path("/usr/share");
	EXPECT_STREQ(path.Leaf(), "share");
	BPath parent;
	ASSERT_EQ(path.GetParent(&parent), B_OK);
	EXPECT_STREQ(parent.Path(), "/usr");
	ASSERT_EQ(parent.GetParent(&parent), B_OK);
	EXPECT_STREQ(parent.Path(), "/");
	EXPECT_STREQ(parent.Leaf(), "");
	EXPECT_EQ(parent.GetParent(&parent), B_ENTRY_NOT_FOUND);

	ASSERT_EQ(path.Append("doc/../kez"), B_OK);
	EXPECT_STREQ(path.Path(), "/usr/share/kez");
	EXPECT_EQ(path.Append("/abs"), B_BAD_VALUE);
}

TEST(Path, NormalizeResolvesLinksInTheFolderOnly)
{
	TempDir temp;
	ASSERT_EQ(create_directory(temp.Child("real").c_str(), 0755), B_OK);
	ASSERT_EQ(symlink("real", temp.Child("link").c_str()), 0);
	ASSERT_EQ(symlink("real", temp.Child("real/leaflink").c_str()), 0);

	BPath viaLink(temp.Child("link").c_str(), "file", true);
	ASSERT_EQ(viaLink.InitCheck(), B_OK);
	BPath real(temp.Child("real").c_str(), "file", true);
	EXPECT_EQ(viaLink, real);

	BPath leafLink(temp.Child("link/leaflink").c_str(), nullptr, true);
	EXPECT_STREQ(leafLink.Leaf(), "leaflink");   // the link itself is kept

	BPath unnormalized(temp.Child("link").c_str(), "file");
	EXPECT_NE(unnormalized, real);

	BPath missing(temp.Child("nowhere").c_str(), "file", true);
	EXPECT_EQ(missing.InitCheck(), B_ENTRY_NOT_FOUND);
}

TEST(Path, Equality)
{
	EXPECT_EQ(BPath("/a/b"), BPath("/a", "b"));
	EXPECT_NE(BPath("/a/b"), BPath("/a/c"));
	EXPECT_TRUE(BPath("/a/b") == "/a/b");
	EXPECT_TRUE(BPath() == BPath(""));      // two uninitialised paths
	EXPECT_TRUE(BPath() == static_cast<const char*>(nullptr));
	EXPECT_NE(BPath(), BPath("/"));
}

TEST(Path, FromDirectory)
{
	TempDir temp;
	BDirectory dir(temp.Path().c_str());
	BPath path(&dir, "x/y");
	ASSERT_EQ(path.InitCheck(), B_OK);
	EXPECT_EQ(path, BPath(dir.PathName(), "x/y"));
	EXPECT_EQ(BPath(static_cast<const BDirectory*>(nullptr), "x").InitCheck(), B_BAD_VALUE);
}
