// The shelf's file: what it keeps of the entries it reads, and that it is written only when
// the replicants changed (a save that finds nothing new must not touch the disk).
#include "shelf/ShelfStore.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "charts/ChartClasses.h"
#include "charts/ChartView.h"
#include "prefs/Preferences.h"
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

// An entry without an archive has nothing to rebuild and goes; one whose frame is missing or
// absurd still holds the chart's settings: it is kept, at a frame that makes sense (the shelf
// then brings it onto the screen at its chart's size).
TEST(ShelfEntriesTest, KeepsWholeEntriesInOrderAndDropsThoseWithNothingToRebuild)
{
	BMessage chart = Archive("ChartView"), other = Archive("SomeoneElsesView");
	BRect frame(10, 20, 249, 99);
	float nan = std::numeric_limits<float>::quiet_NaN();
	struct Case {
		const char* what;
		BMessage item;
		bool kept;
	};
	BRect huge(0, 0, 1e9f, 10), farOff(40000, 10, 40239, 89), inverted(50, 50, 10, 10),
		notANumber(nan, 0, 10, 10);
	for (const Case& test : {Case{"no archive", Item(nullptr, &frame), false},
			 Case{"no frame", Item(&chart, nullptr), true},
			 Case{"huge frame", Item(&chart, &huge), true},
			 Case{"far off every screen", Item(&chart, &farOff), true},
			 Case{"inverted", Item(&chart, &inverted), true},
			 Case{"NaN", Item(&chart, &notANumber), true}}) {
		SCOPED_TRACE(test.what);
		BMessage one;
		one.AddMessage("Replicant", &test.item);
		std::vector<ShelfEntry> entries = ShelfEntries(one);
		ASSERT_EQ(entries.size(), test.kept ? 1u : 0u);
		if (!test.kept)
			continue;
		EXPECT_STREQ(entries[0].archive.GetString("class", ""), "ChartView");
		BRect kept = entries[0].frame;
		EXPECT_TRUE(kept.IsValid());
		for (float value : {kept.left, kept.top, kept.right, kept.bottom})
			EXPECT_TRUE(std::isfinite(value) && std::fabs(value) <= 32767) << value;
	}
	BMessage file;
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

// What else the file holds (a newer shelf's own entries) goes back into it with each write.
TEST_F(ShelfStoreTest, AWriteKeepsWhatElseTheFileHolds)
{
	{
		Preferences file("application/x-vnd.ovu-KezShelf", false);
		file.SetInt32("Layout", 3);
		ASSERT_EQ(file.Sync(), B_OK);
	}
	std::vector<ShelfEntry> entries(1);
	entries[0].archive = Archive("ChartView");
	entries[0].frame = BRect(1, 2, 30, 40);
	ASSERT_EQ(ShelfStore().Save(entries), B_OK);
	Preferences file("application/x-vnd.ovu-KezShelf", false);
	EXPECT_EQ(file.GetInt32("Layout", 0), 3);
	EXPECT_EQ(ShelfEntries(file).size(), 1u);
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
