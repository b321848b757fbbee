// BListView and BOutlineListView on the headless display: the tree and which rows show,
// latches, selection by pointer and keys with its message, invocation, drags, and removal.
#include <string>
#include <vector>

#include "kit/interface/OutlineListView.h"
#include "kit/interface/StringItem.h"
#include "tests/kit/interface/ListsTestSupport.h"

namespace kit::test {
namespace {

constexpr uint32 kSelected = 'sel_';
constexpr uint32 kInvoked = 'inv_';

struct DragCall {
	BPoint point;
	int32 index;
	bool wasSelected;
};

class DragList : public BOutlineListView {
public:
	DragList(BRect frame) : BOutlineListView(frame, "list") {}
	bool InitiateDrag(BPoint point, int32 index, bool wasSelected) override
	{
		calls.push_back({point, index, wasSelected});
		return startsDrag;
	}
	std::vector<DragCall> calls;
	bool startsDrag = true;
};

std::vector<std::string> Texts(const BListView* list)
{
	std::vector<std::string> texts;
	for (int32 i = 0; i < list->CountItems(); i++)
		texts.push_back(static_cast<BStringItem*>(list->ItemAt(i))->Text());
	return texts;
}

class OutlineListViewTest : public ListsTest {
protected:
	// Top-level "Free memory", a collapsed group "CPUs" with two rows added the way the source
	// list adds them (each directly under the group, the last first), and "Used memory".
	void Build(BOutlineListView* list)
	{
		list->AddItem(new BStringItem("Free memory"));
		fGroup = new BStringItem("CPUs", 0, false);
		list->AddItem(fGroup);
		list->AddUnder(new BStringItem("CPU 2"), fGroup);
		list->AddUnder(new BStringItem("CPU 1"), fGroup);
		list->AddItem(new BStringItem("Used memory"));
	}

	DragList* ShowList()
	{
		MakeWindow(300, 300);
		fList = new DragList(BRect(10, 10, 210, 210));
		Build(fList);
		fPanel->AddChild(fList);
		fList->SetSelectionMessage(new BMessage(kSelected));
		fList->SetInvocationMessage(new BMessage(kInvoked));
		fList->SetTarget(fLog);
		ShowWindow();
		return fList;
	}

	BPoint RowPoint(int32 index, float x = 60)
	{
		return Locked([&] {
			BRect frame = fList->ItemFrame(index);
			return BPoint(x, frame.top + frame.Height() / 2);
		});
	}

	BStringItem* fGroup = nullptr;   // owned by the list
	DragList* fList = nullptr;       // owned by the window
};

TEST_F(OutlineListViewTest, ExpandAndCollapseChangeTheVisibleRows)
{
	BOutlineListView list(BRect(0, 0, 199, 199), "list");
	Build(&list);
	auto* nested = new BStringItem("nested");
	ASSERT_TRUE(list.AddUnder(nested, list.FullListItemAt(3)));   // under "CPU 2"

	EXPECT_EQ(list.FullListCountItems(), 6);
	EXPECT_EQ(Texts(&list), (std::vector<std::string>{"Free memory", "CPUs", "Used memory"}));
	EXPECT_EQ(nested->OutlineLevel(), 2u);
	EXPECT_EQ(list.FullListItemAt(2)->OutlineLevel(), 1u);

	list.Expand(fGroup);
	EXPECT_TRUE(list.IsExpanded(1));
	EXPECT_EQ(Texts(&list), (std::vector<std::string>{"Free memory", "CPUs", "CPU 1", "CPU 2",
		"nested", "Used memory"}));
	list.Collapse(list.FullListItemAt(3));
	EXPECT_EQ(list.CountItems(), 5);
	// Collapsing the group hides the rows of every level under it; expanding it again keeps
	// the inner row collapsed.
	list.Collapse(fGroup);
	EXPECT_EQ(list.CountItems(), 3);
	list.Expand(fGroup);
	EXPECT_EQ(Texts(&list), (std::vector<std::string>{"Free memory", "CPUs", "CPU 1", "CPU 2",
		"Used memory"}));

	// The tree as the source list reads it: direct sub-rows in display order.
	EXPECT_EQ(list.CountItemsUnder(fGroup, true), 2);
	EXPECT_EQ(list.CountItemsUnder(fGroup, false), 3);
	EXPECT_EQ(list.CountItemsUnder(nullptr, true), 3);
	EXPECT_STREQ(static_cast<BStringItem*>(list.ItemUnderAt(fGroup, true, 1))->Text(), "CPU 2");
	EXPECT_EQ(list.ItemUnderAt(fGroup, true, 2), nullptr);
	// EachItemUnder visits the same rows in the same order, and stops where told to.
	std::vector<std::string> visited;
	BListItem* stop = list.EachItemUnder(fGroup, false, [](BListItem* item, void* data) -> BListItem* {
		auto* texts = static_cast<std::vector<std::string>*>(data);
		texts->push_back(static_cast<BStringItem*>(item)->Text());
		return texts->back() == "nested" ? item : nullptr;
	}, &visited);
	EXPECT_EQ(visited, (std::vector<std::string>{"CPU 1", "CPU 2", "nested"}));
	EXPECT_EQ(stop, nested);
	visited.clear();
	EXPECT_EQ(list.EachItemUnder(nullptr, true, [](BListItem* item, void* data) -> BListItem* {
		static_cast<std::vector<std::string>*>(data)->push_back(static_cast<BStringItem*>(item)->Text());
		return nullptr;
	}, &visited), nullptr);
	EXPECT_EQ(visited, (std::vector<std::string>{"Free memory", "CPUs", "Used memory"}));
	EXPECT_EQ(list.Superitem(nested), list.FullListItemAt(3));
	EXPECT_EQ(list.Superitem(fGroup), nullptr);
	// Rows are stacked without gaps.
	EXPECT_EQ(list.ItemFrame(1).top, list.ItemFrame(0).bottom + 1);
	EXPECT_EQ(list.IndexOf(BPoint(5, list.ItemFrame(2).top + 1)), 2);
	EXPECT_EQ(list.IndexOf(BPoint(5, 10000)), -1);
	EXPECT_FALSE(list.ItemFrame(99).IsValid());
	// Bad additions own nothing and change nothing.
	BStringItem stray("stray");
	EXPECT_FALSE(list.AddUnder(&stray, &stray));
	EXPECT_FALSE(list.AddItem(&stray, 99));
	EXPECT_FALSE(list.AddItem(nested));
	EXPECT_EQ(list.FullListCountItems(), 6);
}

TEST_F(OutlineListViewTest, AddListAppendsRowsAtTheirOwnLevels)
{
	BOutlineListView list(BRect(0, 0, 199, 199), "list");
	Build(&list);
	auto* group = new BStringItem("Idles", 0, false);
	auto* first = new BStringItem("Idle 1", 1);
	ASSERT_TRUE(list.AddList({group, first, new BStringItem("Idle 2", 1), new BStringItem("Last")}));
	EXPECT_EQ(list.FullListCountItems(), 9);
	EXPECT_EQ(Texts(&list), (std::vector<std::string>{"Free memory", "CPUs", "Used memory",
		"Idles", "Last"}));
	EXPECT_EQ(list.Superitem(first), group);
	EXPECT_EQ(list.CountItemsUnder(group, true), 2);
	list.Expand(group);
	EXPECT_EQ(list.CountItems(), 7);
	EXPECT_GT(first->Height(), 0);   // sized for the list's font like an added row

	// A null, a row named twice or one already in the list: nothing is added or owned.
	BStringItem stray("stray");
	for (const std::vector<BListItem*>& bad : {std::vector<BListItem*>{&stray, nullptr},
			 std::vector<BListItem*>{&stray, &stray}, std::vector<BListItem*>{&stray, first}}) {
		EXPECT_FALSE(list.AddList(bad));
		EXPECT_EQ(list.FullListCountItems(), 9);
	}
	EXPECT_TRUE(list.AddList({}));
	EXPECT_EQ(list.FullListCountItems(), 9);
}

TEST_F(OutlineListViewTest, RemovingARowTakesItsSubRowsAlong)
{
	BOutlineListView list(BRect(0, 0, 199, 199), "list");
	Build(&list);
	list.Expand(fGroup);
	list.Select(2);
	BListItem* removed = list.RemoveItem(1);
	ASSERT_EQ(removed, fGroup);
	EXPECT_EQ(Texts(&list), (std::vector<std::string>{"Free memory", "Used memory"}));
	EXPECT_EQ(list.CurrentSelection(), -1);
	delete removed;
	list.MakeEmpty();
	EXPECT_TRUE(list.FullListIsEmpty());
	EXPECT_TRUE(list.IsEmpty());
}

TEST_F(OutlineListViewTest, ClicksSelectRowsAndTheLatchExpands)
{
	ShowList();
	// The latch of the collapsed group sits at the left of its row.
	Click(fList, RowPoint(1, 6));
	EXPECT_EQ(Locked([&] { return fList->CountItems(); }), 5);
	EXPECT_TRUE(fLog->Messages().empty());

	Click(fList, RowPoint(3));
	EXPECT_EQ(Locked([&] { return fList->CurrentSelection(); }), 3);
	EXPECT_EQ(Locked([&] { return fList->FullListCurrentSelection(); }), 3);
	ASSERT_EQ(fLog->Codes(), (std::vector<uint32>{kSelected}));
	EXPECT_EQ(fLog->Messages()[0].GetInt32("index", -1), 3);

	// A second click on the selected row is a double click: the invocation message.
	Click(fList, RowPoint(3));
	EXPECT_EQ(fLog->Codes(), (std::vector<uint32>{kSelected, kInvoked}));

	// Collapsing hides the selected row, which loses the selection (and says so).
	Click(fList, RowPoint(1, 6));
	EXPECT_EQ(Locked([&] { return fList->CurrentSelection(); }), -1);
	EXPECT_EQ(fLog->Codes().back(), kSelected);
	EXPECT_EQ(fLog->Messages().back().GetInt32("index", -1), -1);
}

TEST_F(OutlineListViewTest, KeysMoveTheSelectionAndOpenGroups)
{
	ShowList();
	Focus(fList);
	Type("\x1f");   // down: the first row
	Type("\x1f");   // the group
	Type("\x1d");   // right: expands it
	Type("\x1f");   // into the group
	Sync();
	EXPECT_EQ(Locked([&] { return fList->CurrentSelection(); }), 2);
	EXPECT_EQ(Locked([&] { return fList->CountItems(); }), 5);
	Type("\x1c");   // left on a sub-row: up to the group
	Type("\x1c");   // left on the open group: collapses it
	Sync();
	EXPECT_EQ(Locked([&] { return fList->CurrentSelection(); }), 1);
	EXPECT_EQ(Locked([&] { return fList->CountItems(); }), 3);
	Type("\n");
	Sync();
	EXPECT_EQ(fLog->Codes().back(), kInvoked);
}

TEST_F(OutlineListViewTest, DraggingARowCallsInitiateDragWithItsIndex)
{
	ShowList();
	// Row 2 ("Used memory"), not selected before the press.
	BPoint start = RowPoint(2);
	Drag(fList, start, start + BPoint(20, 0));
	ASSERT_EQ(Locked([&] { return fList->calls.size(); }), 1u);
	DragCall call = Locked([&] { return fList->calls[0]; });
	EXPECT_EQ(call.index, 2);
	EXPECT_FALSE(call.wasSelected);
	EXPECT_EQ(call.point, start);   // where the press was, in list coordinates

	// Now it is selected; a press that moves only a pixel or two is a click, not a drag.
	// (Each press lands apart from the last, so none of them is a double click.)
	BPoint second = RowPoint(2, 100);
	Drag(fList, second, second + BPoint(2, 1));
	EXPECT_EQ(Locked([&] { return fList->calls.size(); }), 1u);
	EXPECT_EQ(fLog->Codes(), (std::vector<uint32>{kSelected}));
	BPoint third = RowPoint(2, 140);
	Drag(fList, third, third + BPoint(0, -30));
	ASSERT_EQ(Locked([&] { return fList->calls.size(); }), 2u);
	EXPECT_TRUE(Locked([&] { return fList->calls[1].wasSelected; }));
}

TEST_F(OutlineListViewTest, WithoutADragTheSelectionFollowsThePointer)
{
	ShowList();
	Locked([&] {
		fList->startsDrag = false;
		return 0;
	});
	Drag(fList, RowPoint(0), RowPoint(2));
	EXPECT_EQ(Locked([&] { return fList->calls.size(); }), 1u);
	EXPECT_EQ(Locked([&] { return fList->CurrentSelection(); }), 2);
}

TEST_F(OutlineListViewTest, MultipleSelectionExtendsAndSingleSelectionKeepsOneRow)
{
	BListView list(BRect(0, 0, 199, 199), "list", B_MULTIPLE_SELECTION_LIST);
	for (const char* text : {"a", "b", "c", "d"})
		list.AddItem(new BStringItem(text));
	list.Select(1);
	list.Select(3, true);
	EXPECT_EQ(list.CurrentSelection(0), 1);
	EXPECT_EQ(list.CurrentSelection(1), 3);
	EXPECT_EQ(list.CurrentSelection(2), -1);
	list.Select(0, 2);
	EXPECT_FALSE(list.IsItemSelected(3));
	EXPECT_TRUE(list.IsItemSelected(2));
	// Back to single selection keeps the first selected row only.
	list.SetListType(B_SINGLE_SELECTION_LIST);
	EXPECT_EQ(list.CurrentSelection(0), 0);
	EXPECT_EQ(list.CurrentSelection(1), -1);
	list.Select(2, true);
	EXPECT_EQ(list.CurrentSelection(1), -1);
}

}  // namespace
}  // namespace kit::test
