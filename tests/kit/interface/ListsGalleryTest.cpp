// Screenshots of a tab view, an outline list in a scroll view and a stop alert, for a person
// to look at, plus the pixel rules a screenshot would show broken: the selected tab is open
// onto its page, the selected row is highlighted, the alert draws its icon stripe.
// Set KIT_SCREENSHOT_DIR to keep the PNGs (they go to the temporary folder otherwise).
#include <cstdlib>
#include <string>

#include "kit/interface/Alert.h"
#include "kit/interface/Button.h"
#include "kit/interface/ControlLook.h"
#include "kit/interface/OutlineListView.h"
#include "kit/interface/ScrollView.h"
#include "kit/interface/StringItem.h"
#include "kit/interface/TabView.h"
#include "tests/kit/interface/ListsTestSupport.h"

namespace kit::test {
namespace {

using ListsGalleryTest = ListsTest;

std::string ShotPath(const char* name)
{
	const char* dir = getenv("KIT_SCREENSHOT_DIR");
	return (dir != nullptr ? std::string(dir) : std::string(::testing::TempDir())) + "/" + name;
}

TEST_F(ListsGalleryTest, TabsAndAnOutlineListInAScrollView)
{
	MakeWindow(419, 299);
	auto* tabs = new BTabView(fPanel->Bounds().InsetByCopy(5, 5), "tabs");
	fPanel->AddChild(tabs);
	BRect area = tabs->ContainerView()->Bounds();
	auto* page = new BView(BRect(3, 3, area.right - 5, area.bottom - 5), "Sources", B_FOLLOW_ALL,
		B_WILL_DRAW);
	page->SetViewColor(ControlLook::PanelColor());
	auto* list = new BOutlineListView(BRect(10, 10, 250, 180), "list");
	const char* top[] = {"All CPUs", "All CPUs (exp. averaged)", "Free memory", "Used memory",
		"Available teams", "Allocated teams", "Available threads", "Allocated threads"};
	for (const char* text : top)
		list->AddItem(new BStringItem(text));
	auto* group = new BStringItem("CPUs");
	list->AddItem(group);
	for (int c = 2; c >= 1; c--) {
		list->AddUnder(new BStringItem(("CPU " + std::to_string(c)).c_str()), group);
		list->AddUnder(new BStringItem(("CPU " + std::to_string(c) + " (exp. averaged)").c_str()),
			group);
	}
	list->AddItem(new BStringItem("CPU idles", 0, false));
	list->AddUnder(new BStringItem("CPU 1 idle"), list->LastItem());
	page->AddChild(new BScrollView("scroll", list, B_FOLLOW_ALL, 0, false, true));
	tabs->AddTab(new BView(BRect(0, 0, 10, 10), "Uptime", B_FOLLOW_NONE, 0));
	tabs->AddTab(page);
	tabs->AddTab(new BView(BRect(0, 0, 10, 10), "Colors", B_FOLLOW_NONE, 0));
	tabs->Select(1);
	list->Select(4);
	ShowWindow();
	Wheel(list, BPoint(20, 20), 1);
	Focus(list);
	Sync();
	EXPECT_EQ(fDisplay->SavePng(fId, ShotPath("lists-tabs-outline.png").c_str()), B_OK);

	Locked([&] {
		// No box line under the selected tab; a line under the others.
		BPoint origin = fWindow->Frame().LeftTop();
		BRect selected = tabs->ConvertToScreen(tabs->TabFrame(1)).OffsetByCopy(-origin);
		BRect other = tabs->ConvertToScreen(tabs->TabFrame(0)).OffsetByCopy(-origin);
		EXPECT_EQ(At(fId, int32(selected.left + 10), int32(selected.bottom)),
			ControlLook::PanelColor());
		EXPECT_EQ(At(fId, int32(other.left + 10), int32(other.bottom)),
			ControlLook::ShineColor(ControlLook::PanelColor()));
		// The selected row, still in view after the wheel scrolled three rows, is highlighted
		// right of its latch column.
		BRect row = list->ConvertToScreen(list->ItemFrame(4)).OffsetByCopy(-origin);
		EXPECT_EQ(At(fId, int32(row.left + 16), int32(row.top + 1)), ControlLook::SelectionColor());
		return 0;
	});
}

TEST_F(ListsGalleryTest, AStopAlert)
{
	auto* alert = new BAlert("Kez", "Kez:\n\nThe version of the saved preferences is older "
		"than the executable! You may try to load them or use the defaults.\n(Loading the old "
		"settings should not cause any harm.)", "Quit", "Use defaults", "Load",
		B_WIDTH_FROM_LABEL, B_OFFSET_SPACING, B_STOP_ALERT);
	BRect quit = alert->ButtonAt(0)->Frame();
	EXPECT_EQ(alert->Go(nullptr), B_OK);
	DisplayWindowId id = kNoDisplayWindow;
	ASSERT_TRUE(WaitUntil([&] {
		id = fDisplay->FindWindow("Kez");
		return id != kNoDisplayWindow && fDisplay->ColorAt(id, 25, 22) == make_color(210, 30, 30);
	}));
	EXPECT_EQ(fDisplay->SavePng(id, ShotPath("lists-alert.png").c_str()), B_OK);
	// The stripe on the left, darker than the panel.
	EXPECT_EQ(fDisplay->ColorAt(id, 5, 60), tint_color(ControlLook::PanelColor(), B_DARKEN_1_TINT));
	EXPECT_EQ(fDisplay->ColorAt(id, 100, int32(quit.top) - 3), ControlLook::PanelColor());
	fDisplay->InjectKey(id, "\n");
	EXPECT_TRUE(WaitUntil([&] { return fDisplay->Windows().empty(); }));
}

}  // namespace
}  // namespace kit::test
