// BList: indexes at and past both ends, self-insertion, sorting with a qsort-style function,
// moving and iteration that stops early.
#include "kit/support/List.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace {

int gItems[10];

void* P(int i)
{
	return &gItems[i];
}

BList ListOf(std::initializer_list<int> indexes)
{
	BList list;
	for (int i : indexes)
		list.AddItem(P(i));
	return list;
}

std::vector<int> Indexes(const BList& list)
{
	std::vector<int> out;
	for (int32 i = 0; i < list.CountItems(); i++)
		out.push_back(int(static_cast<int*>(list.ItemAt(i)) - gItems));
	return out;
}

}  // namespace

TEST(List, EmptyListReadsAreSafe)
{
	BList list;
	EXPECT_TRUE(list.IsEmpty());
	EXPECT_EQ(list.CountItems(), 0);
	EXPECT_EQ(list.ItemAt(0), nullptr);
	EXPECT_EQ(list.ItemAt(-1), nullptr);
	EXPECT_EQ(list.FirstItem(), nullptr);
	EXPECT_EQ(list.LastItem(), nullptr);
	EXPECT_EQ(list.RemoveItem(int32(0)), nullptr);
	EXPECT_FALSE(list.RemoveItem(P(0)));
	EXPECT_FALSE(list.RemoveItems(0, 1));
	EXPECT_FALSE(list.ReplaceItem(0, P(0)));
	EXPECT_FALSE(list.SwapItems(0, 0));
	EXPECT_FALSE(list.MoveItem(0, 0));
	EXPECT_EQ(list.IndexOf(P(0)), -1);
	EXPECT_FALSE(list.HasItem(P(0)));
	list.SortItems([](const void*, const void*) { return 0; });
	list.MakeEmpty();
	EXPECT_TRUE(list.IsEmpty());
}

TEST(List, EdgeCasesOfEveryIndexedCall)
{
	struct Case {
		const char* label;
		std::function<bool(BList&)> call;
		bool result;
		std::vector<int> after;
	};
	const std::vector<Case> cases = {
		{"add at 0", [](BList& l) { return l.AddItem(P(9), 0); }, true, {9, 0, 1, 2}},
		{"add at the end", [](BList& l) { return l.AddItem(P(9), 3); }, true, {0, 1, 2, 9}},
		{"add past the end", [](BList& l) { return l.AddItem(P(9), 4); }, false, {0, 1, 2}},
		{"add at -1", [](BList& l) { return l.AddItem(P(9), -1); }, false, {0, 1, 2}},
		{"remove index 0", [](BList& l) { return l.RemoveItem(int32(0)) == P(0); }, true,
			{1, 2}},
		{"remove the last index", [](BList& l) { return l.RemoveItem(int32(2)) == P(2); },
			true, {0, 1}},
		{"remove past the end", [](BList& l) { return l.RemoveItem(int32(3)) == nullptr; },
			true, {0, 1, 2}},
		{"remove an absent item", [](BList& l) { return l.RemoveItem(P(7)); }, false,
			{0, 1, 2}},
		{"remove items past the end are clamped", [](BList& l) { return l.RemoveItems(1, 10); },
			true, {0}},
		{"remove items with a huge count", [](BList& l) { return l.RemoveItems(1, INT32_MAX); },
			true, {0}},
		{"remove items from the end", [](BList& l) { return l.RemoveItems(3, 1); }, false,
			{0, 1, 2}},
		{"remove no items", [](BList& l) { return l.RemoveItems(0, 0); }, false, {0, 1, 2}},
		{"remove items at -1", [](BList& l) { return l.RemoveItems(-1, 2); }, false,
			{0, 1, 2}},
		{"replace the last", [](BList& l) { return l.ReplaceItem(2, P(9)); }, true, {0, 1, 9}},
		{"replace past the end", [](BList& l) { return l.ReplaceItem(3, P(9)); }, false,
			{0, 1, 2}},
		{"swap the ends", [](BList& l) { return l.SwapItems(0, 2); }, true, {2, 1, 0}},
		{"swap past the end", [](BList& l) { return l.SwapItems(0, 3); }, false, {0, 1, 2}},
		{"move forward", [](BList& l) { return l.MoveItem(0, 2); }, true, {1, 2, 0}},
		{"move backward", [](BList& l) { return l.MoveItem(2, 0); }, true, {2, 0, 1}},
		{"move in place", [](BList& l) { return l.MoveItem(1, 1); }, true, {0, 1, 2}},
		{"move past the end", [](BList& l) { return l.MoveItem(0, 3); }, false, {0, 1, 2}},
		{"add a list in the middle",
			[](BList& l) {
				BList other = ListOf({7, 8});
				return l.AddList(&other, 1);
			},
			true, {0, 7, 8, 1, 2}},
		{"add a list past the end",
			[](BList& l) {
				BList other = ListOf({7});
				return l.AddList(&other, 4);
			},
			false, {0, 1, 2}},
		{"add the list to itself", [](BList& l) { return l.AddList(&l); }, true,
			{0, 1, 2, 0, 1, 2}},
		{"add a null list", [](BList& l) { return l.AddList(nullptr); }, false, {0, 1, 2}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.label);
		BList list = ListOf({0, 1, 2});
		EXPECT_EQ(c.call(list), c.result);
		EXPECT_EQ(Indexes(list), c.after);
	}
}

TEST(List, ReadsAndSearches)
{
	BList list = ListOf({3, 1, 3});
	EXPECT_EQ(list.FirstItem(), P(3));
	EXPECT_EQ(list.LastItem(), P(3));
	EXPECT_EQ(list.ItemAtFast(1), P(1));
	EXPECT_EQ(list.IndexOf(P(3)), 0);
	EXPECT_TRUE(list.HasItem(P(1)));
	EXPECT_TRUE(list.RemoveItem(P(3)));   // the first occurrence
	EXPECT_EQ(Indexes(list), (std::vector<int>{1, 3}));
	void** items = static_cast<void**>(list.Items());
	EXPECT_EQ(items[1], P(3));

	BList copy = list;
	EXPECT_EQ(copy, list);
	copy.AddItem(nullptr);
	EXPECT_NE(copy, list);
	EXPECT_EQ(copy.CountItems(), 3);
	EXPECT_EQ(copy.ItemAt(2), nullptr);
}

TEST(List, SortItemsPassesPointersToItems)
{
	BList list = ListOf({4, 0, 9, 2, 2});
	list.SortItems([](const void* a, const void* b) {
		const int* x = *static_cast<const int* const*>(a);
		const int* y = *static_cast<const int* const*>(b);
		return x < y ? -1 : x > y ? 1 : 0;
	});
	EXPECT_EQ(Indexes(list), (std::vector<int>{0, 2, 2, 4, 9}));
}

TEST(List, DoForEachStopsWhenTheFunctionSaysSo)
{
	BList list = ListOf({0, 1, 2, 3});
	static int visited;
	visited = 0;
	list.DoForEach([](void* item) {
		visited++;
		return item == P(1);
	});
	EXPECT_EQ(visited, 2);

	int sum = 0;
	list.DoForEach(
		[](void* item, void* arg) {
			*static_cast<int*>(arg) += int(static_cast<int*>(item) - gItems);
			return false;
		},
		&sum);
	EXPECT_EQ(sum, 6);
}
