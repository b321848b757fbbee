// The running executable's own path and folder.
#include "kit/storage/AppPath.h"

#include <gtest/gtest.h>

#include "kit/storage/Entry.h"
#include "kit/storage/Path.h"

TEST(AppPath, FindsTheRunningExecutable)
{
	BPath executable;
	ASSERT_EQ(get_executable_path(&executable), B_OK);
	EXPECT_STREQ(executable.Leaf(), "kit_tests");
	EXPECT_TRUE(BEntry(executable.Path()).IsFile());

	BPath folder;
	ASSERT_EQ(get_executable_directory(&folder), B_OK);
	BPath parent;
	ASSERT_EQ(executable.GetParent(&parent), B_OK);
	EXPECT_EQ(folder, parent);
	EXPECT_EQ(get_executable_path(nullptr), B_BAD_VALUE);
}
