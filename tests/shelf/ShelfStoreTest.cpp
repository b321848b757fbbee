// The shelf's file: what it keeps of the entries it reads, and that it is written only when
// the replicants changed (a save that finds nothing new must not touch the disk).
#include "shelf/ShelfStore.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <limits>

#include "charts/ChartClasses.h"
#include "charts/ChartView.h"
#include "shelf/ShelfApp.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

BMessage Archive(const char* className)
{
	BMessage archive;
	archive.AddString("class", className);
	return archive;
}

BMessage Item(const BMessage* archive, const BRect* frame)
{
	BMessage item;
	if (archive != nullptr)
		item.AddMessage("Archive", archive);
	if (frame != nullptr)
		item.AddRect("Frame", *frame);
	return item;
}

class ShelfStoreTest : public testing::Test {
protected:
	std::string FilePath() const { return fTemp.Child("x-vnd.ovu-KezShelf.user"); }
	ino_t Inode() const
	{
		struct stat st {};
		EXPECT_EQ(stat(FilePath().c_str(), &st), 0);
		return st.st_ino;
	}

	TempDir fTemp;
	ScopedEnv fEnv{"XDG_CONFIG_HOME", fTemp.Path().c_str()};
};

TEST(ShelfEntriesTest, KeepsWholeEntriesInOrderAndDropsThoseWithNothingToRebuild)
{
	BMessage chart = Archive("ChartView"), other = Archive("SomeoneElsesView");
	BRect frame(10, 20, 249, 99);
	float nan = std::numeric_limits<float>::quiet_NaN();
	struct Case {
		const char* what;
		BMessage item;
	};
	BRect huge(0, 0, 1e9f, 10), inverted(50, 50, 10, 10), notANumber(nan, 0, 10, 10);
	BMessage file;
	for (const Case& bad : {Case{"no archive", Item(nullptr, &frame)},
			 Case{"no frame", Item(&chart, nullptr)}, Case{"huge frame", Item(&chart, &huge)},
			 Case{"inverted", Item(&chart, &inverted)},
			 Case{"NaN", Item(&chart, &notANumber)}}) {
		SCOPED_TRACE(bad.what);
		BMessage one;
		one.AddMessage("Replicant", &bad.item);
		EXPECT_TRUE(ShelfEntries(one).empty());
	}
	BMessage first = Item(&chart, &frame), second = Item(&other, &frame);
	file.AddMessage("Replicant", &first);
	file.AddInt32("Replicant", 7);   // another type under the name: not an entry
	file.AddMessage("Replicant", &second);
	std::vector<ShelfEntry> entries = ShelfEntries(file);
	ASSERT_EQ(entries.size(), 2u);
	EXPECT_STREQ(entries[0].archive.GetString("class", ""), "ChartView");
	EXPECT_STREQ(entries[1].archive.GetString("class", ""), "SomeoneElsesView");
	EXPECT_EQ(entries[1].frame, frame);
	// And back: the file's layout round-trips.
	EXPECT_EQ(ShelfEntries(ShelfMessage(entries)).size(), 2u);
}

TEST_F(ShelfStoreTest, WritesOnlyWhenTheEntriesChangeAndReadsThemBack)
{
	std::vector<ShelfEntry> entries(1);
	entries[0].archive = Archive("ChartView");
	entries[0].frame = BRect(1, 2, 30, 40);
	{
		ShelfStore store;
		EXPECT_TRUE(store.Load().empty());
		ASSERT_EQ(store.Save(entries), B_OK);
		// The same entries again: the file is not replaced (a new file has a new inode).
		ino_t written = Inode();
		ASSERT_EQ(store.Save(entries), B_OK);
		EXPECT_EQ(Inode(), written);
		entries[0].frame.OffsetBy(5, 0);
		ASSERT_EQ(store.Save(entries), B_OK);
		EXPECT_NE(Inode(), written);
	}
	ShelfStore reopened;
	std::vector<ShelfEntry> read = reopened.Load();
	ASSERT_EQ(read.size(), 1u);
	EXPECT_EQ(read[0].frame, BRect(6, 2, 35, 40));
	// What was read counts as written: saving it unchanged leaves the file alone.
	ino_t written = Inode();
	ASSERT_EQ(reopened.Save(read), B_OK);
	EXPECT_EQ(Inode(), written);
}

TEST(ShelfRebuildTest, OnlyHostedClassesAreRebuilt)
{
	RegisterChartClasses();
	BMessage chart;
	EXPECT_EQ(ShelfApp::Rebuild(&chart), nullptr) << "an archive without a class";
	ASSERT_EQ(ChartView().Archive(&chart), B_OK);
	EXPECT_NE(dynamic_cast<ChartView*>(ShelfApp::Rebuild(&chart).get()), nullptr);
	// A window or plain view is known to the registry but no replicant; an unknown class is
	// nobody's here.
	for (const char* className : {"BWindow", "BView", "BDragger", "SomeoneElsesView"}) {
		SCOPED_TRACE(className);
		BMessage archive = Archive(className);
		EXPECT_EQ(ShelfApp::Rebuild(&archive), nullptr);
	}
}

}  // namespace
