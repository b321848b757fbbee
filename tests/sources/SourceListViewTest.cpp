// The source list: its rows for a given number of processors, the drag message of a source
// row and of a group row (collapsed or not), a bad row index, and the per-processor rows
// stopping where the whole-machine targets start.
#include "sources/SourceListView.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/KezMessages.h"
#include "kit/app/Message.h"
#include "sources/SourceListItem.h"

namespace {

std::vector<std::pair<int32, int32>> Sources(const BMessage& drag)
{
	std::vector<std::pair<int32, int32>> sources;
	BMessage archive;
	for (int32 i = 0; drag.FindMessage("ValueProvider", i, &archive) == B_OK; i++)
		sources.emplace_back(archive.GetInt32("Target", -1), archive.GetInt32("Flags", -1));
	return sources;
}

std::string Text(BListItem* item)
{
	auto* row = dynamic_cast<SourceListItem*>(item);
	return row != nullptr ? row->Text() : "";
}

TEST(SourceListViewTest, TwoProcessorsGiveTwentyFourRowsAndFourGroupsOfFour)
{
	SourceListView list(2);
	ASSERT_EQ(list.CountItems(), 24);
	const char* first[] = {"All CPUs", "All CPUs (exp. averaged)", "All CPUs average",
		"All CPUs average (exp. averaged)", "All CPUs idle"};
	for (int32 i = 0; i < 5; i++)
		EXPECT_EQ(Text(list.ItemAt(i)), first[i]);
	EXPECT_EQ(Text(list.ItemAt(19)), "Allocated ports");
	struct Group {
		const char* text;
		std::vector<std::pair<int32, int32>> rows;
		const char* firstRow;
	} groups[] = {
		{"CPUs", {{2, 2}, {2, 0}, {4, 2}, {4, 0}}, "CPU 1 (exp. averaged)"},
		{"CPU averages", {{2, 3}, {2, 1}, {4, 3}, {4, 1}}, "CPU 1 average (exp. averaged)"},
		{"CPU idles", {{1, 2}, {1, 0}, {3, 2}, {3, 0}}, "CPU 1 idle (exp. averaged)"},
		{"CPU average idles", {{1, 3}, {1, 1}, {3, 3}, {3, 1}}, "CPU 1 average idle (exp. averaged)"},
	};
	for (int32 g = 0; g < 4; g++) {
		BListItem* group = list.ItemAt(20 + g);
		EXPECT_EQ(Text(group), groups[g].text);
		EXPECT_FALSE(group->IsExpanded());
		ASSERT_EQ(list.CountItemsUnder(group, true), 4);
		EXPECT_EQ(Text(list.ItemUnderAt(group, true, 0)), groups[g].firstRow);
		// A collapsed group drags every row under it, in display order.
		BMessage drag;
		ASSERT_TRUE(list.MakeDragMessage(20 + g, &drag));
		EXPECT_EQ(drag.what, uint32(MSG_DRAG_SOURCE));
		EXPECT_EQ(Sources(drag), groups[g].rows) << groups[g].text;
	}
}

TEST(SourceListViewTest, ASourceRowDragsItselfAndABadIndexNothing)
{
	SourceListView list(2);
	BMessage drag;
	ASSERT_TRUE(list.MakeDragMessage(11, &drag));
	EXPECT_EQ(Text(list.ItemAt(11)), "Used memory (exp. averaged)");
	EXPECT_EQ(Sources(drag), (std::vector<std::pair<int32, int32>>{{2053, 2}}));
	for (int32 bad : {-1, 24, 1000}) {
		BMessage none;
		EXPECT_FALSE(list.MakeDragMessage(bad, &none));
		EXPECT_FALSE(list.InitiateDrag(BPoint(0, 0), bad, false));
	}
}

TEST(SourceListViewTest, ProcessorRowsNeverReachTheWholeMachineTargets)
{
	// 1100 processors: busy rows for the first 1024 (targets up to 2048), idle rows for the
	// first 1025 (up to 2049); target 2050 is "All CPUs idle".
	SourceListView list(1100);
	struct Case {
		int32 group;
		int32 rows;
		int32 lastTarget;
	} cases[] = {{20, 2 * 1024, 2048}, {21, 2 * 1024, 2048}, {22, 2 * 1025, 2049},
		{23, 2 * 1025, 2049}};
	for (const Case& c : cases) {
		BMessage drag;
		ASSERT_TRUE(list.MakeDragMessage(c.group, &drag));
		std::vector<std::pair<int32, int32>> sources = Sources(drag);
		ASSERT_EQ(int32(sources.size()), c.rows);
		EXPECT_EQ(sources.back().first, c.lastTarget);
	}
}

}  // namespace
