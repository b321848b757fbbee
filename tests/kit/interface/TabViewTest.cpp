// BTabView and BTab on the headless display: only the selected page is in the window (the
// hooks count the moves), the strip's geometry and pointer and keys, subclassed tabs, and who
// owns what.
#include <string>
#include <vector>

#include "kit/interface/TabView.h"
#include "tests/kit/interface/ListsTestSupport.h"

namespace kit::test {
namespace {

// A tab that records its Select / Deselect calls and the frames its label was drawn in.
class RecordingTab : public BTab {
public:
	explicit RecordingTab(std::vector<std::string>* log) : fLog(log) {}
	void Select(BView* owner) override
	{
		fLog->push_back(std::string("select ") + Label());
		BTab::Select(owner);
	}
	void Deselect() override
	{
		fLog->push_back(std::string("deselect ") + Label());
		BTab::Deselect();
	}
	void DrawLabel(BView* owner, BRect frame) override
	{
		labelFrame = frame;
		BTab::DrawLabel(owner, frame);
	}
	BRect labelFrame;

private:
	std::vector<std::string>* fLog;   // not owned
};

class TabViewTest : public ListsTest {
protected:
	BTabView* MakeTabView(button_width width = B_WIDTH_AS_USUAL)
	{
		MakeWindow(399, 299);
		fTabs = new BTabView(fPanel->Bounds(), "tabs", width);
		fPanel->AddChild(fTabs);
		return fTabs;
	}

	BTabView* fTabs = nullptr;   // owned by the window
	// What the pages and tabs report into. Members, not locals: the window (and so every page
	// and tab) goes in TearDown, after the test body has returned.
	HookCounts fUptime, fUptimeChild, fCharts, fChartsChild;
	std::vector<std::string> fLog;
};

TEST_F(TabViewTest, SwitchingPagesDetachesTheOldViewsAndAttachesTheNewOnes)
{
	HookCounts& uptime = fUptime;
	HookCounts& uptimeChild = fUptimeChild;
	HookCounts& charts = fCharts;
	HookCounts& chartsChild = fChartsChild;
	MakeTabView();
	auto* uptimePage = new CountingView(BRect(3, 3, 100, 100), "Uptime", &uptime);
	uptimePage->AddChild(new CountingView(BRect(0, 0, 9, 9), "u child", &uptimeChild));
	auto* chartsPage = new CountingView(BRect(3, 3, 100, 100), "Charts", &charts);
	chartsPage->AddChild(new CountingView(BRect(0, 0, 9, 9), "c child", &chartsChild));
	fTabs->AddTab(uptimePage);
	fTabs->AddTab(chartsPage);
	ShowWindow();

	// The first tab is selected: only its subtree is in the window.
	EXPECT_EQ(Locked([&] { return fTabs->Selection(); }), 0);
	EXPECT_EQ(uptime.allAttached, 1);
	EXPECT_EQ(uptimeChild.allAttached, 1);
	EXPECT_EQ(charts.attached + charts.allAttached, 0);
	EXPECT_EQ(Locked([&] { return chartsPage->Window(); }), nullptr);
	EXPECT_EQ(Locked([&] { return uptimePage->Parent(); }), fTabs->ContainerView());

	// A click on the second tab swaps the subtrees.
	Click(fTabs, Locked([&] { return fTabs->TabFrame(1).LeftTop() + BPoint(10, 8); }));
	EXPECT_EQ(Locked([&] { return fTabs->Selection(); }), 1);
	EXPECT_EQ(uptime.detached, 1);
	EXPECT_EQ(uptime.allDetached, 1);
	EXPECT_EQ(uptimeChild.allDetached, 1);
	EXPECT_EQ(charts.allAttached, 1);
	EXPECT_EQ(chartsChild.allAttached, 1);
	EXPECT_EQ(Locked([&] { return uptimePage->Window(); }), nullptr);
	EXPECT_EQ(Locked([&] { return chartsPage->Window(); }), fWindow);

	// Selecting the selected tab again, or a tab that does not exist, changes nothing.
	Locked([&] {
		fTabs->Select(1);
		fTabs->Select(2);
		fTabs->Select(-1);
		return 0;
	});
	EXPECT_EQ(charts.allAttached, 1);
	EXPECT_EQ(uptime.allDetached, 1);

	// And back: each page has come and gone once more.
	Locked([&] {
		fTabs->Select(0);
		return 0;
	});
	EXPECT_EQ(uptime.allAttached, 2);
	EXPECT_EQ(charts.allDetached, 1);
	EXPECT_EQ(uptime.deleted + charts.deleted, 0);
}

TEST_F(TabViewTest, PagesLieInTheContainerBelowTheStrip)
{
	MakeTabView();
	auto* page = new BView(BRect(3, 3, 50, 40), "page", B_FOLLOW_NONE, 0);
	fTabs->AddTab(page);
	ShowWindow();

	Locked([&] {
		BView* container = fTabs->ContainerView();
		EXPECT_EQ(container->Frame().top, fTabs->TabHeight());
		EXPECT_TRUE(fTabs->Bounds().Contains(container->Frame()));
		EXPECT_FALSE(container->Frame().Intersects(fTabs->TabFrame(0)));
		// The page keeps the frame it was given, in the container's coordinates.
		EXPECT_EQ(page->Frame(), BRect(3, 3, 50, 40));
		EXPECT_EQ(page->ConvertToParent(BPoint(0, 0)), BPoint(3, 3));
		// The strip grows with the font; a set height moves the container.
		EXPECT_GE(fTabs->TabHeight(), 16);
		fTabs->SetTabHeight(30);
		EXPECT_EQ(container->Frame().top, 30);
		EXPECT_EQ(fTabs->TabFrame(0).Height(), 29);
		EXPECT_FALSE(fTabs->TabFrame(1).IsValid());
		return 0;
	});
}

TEST_F(TabViewTest, TabWidthsFollowTheWidthMode)
{
	struct Case {
		button_width mode;
		bool equalWidths;
		float minimum;
	};
	const Case cases[] = {
		{B_WIDTH_AS_USUAL, false, 100},
		{B_WIDTH_FROM_WIDEST, true, 0},
		{B_WIDTH_FROM_LABEL, false, 0},
	};
	MakeTabView();
	fTabs->AddTab(new BView(BRect(0, 0, 9, 9), "A", B_FOLLOW_NONE, 0));
	fTabs->AddTab(new BView(BRect(0, 0, 9, 9), "A much longer label for a tab", B_FOLLOW_NONE, 0));
	for (const Case& test : cases) {
		fTabs->SetTabWidth(test.mode);
		BRect first = fTabs->TabFrame(0);
		BRect second = fTabs->TabFrame(1);
		EXPECT_EQ(first.Width() == second.Width(), test.equalWidths) << test.mode;
		EXPECT_GE(first.Width() + 1, test.minimum) << test.mode;
		EXPECT_GT(second.Width(), fTabs->StringWidth(fTabs->TabAt(1)->Label())) << test.mode;
		EXPECT_EQ(second.left, first.right + 1) << test.mode;
	}
	// From the label, a short label makes a narrow tab.
	EXPECT_LT(fTabs->TabFrame(0).Width(), 60);
}

TEST_F(TabViewTest, SubclassedTabsAreSelectedAndDrawnThroughTheirHooks)
{
	MakeTabView();
	auto* first = new RecordingTab(&fLog);
	auto* second = new RecordingTab(&fLog);
	first->SetLabel("One");
	fTabs->AddTab(new BView(BRect(0, 0, 9, 9), "page 1", B_FOLLOW_NONE, 0), first);
	fTabs->AddTab(new BView(BRect(0, 0, 9, 9), "page 2", B_FOLLOW_NONE, 0), second);
	ShowWindow();
	WaitUntil([&] { return Locked([&] { return second->labelFrame.IsValid(); }); });

	Locked([&] {
		// A tab without a label shows its view's name.
		EXPECT_STREQ(first->Label(), "One");
		EXPECT_STREQ(second->Label(), "page 2");
		EXPECT_TRUE(fTabs->TabFrame(1).Contains(second->labelFrame));
		fTabs->Select(1);
		return 0;
	});
	EXPECT_EQ(fLog, (std::vector<std::string>{"select One", "deselect One", "select page 2"}));
	EXPECT_TRUE(second->IsSelected());
	EXPECT_FALSE(first->IsSelected());
}

TEST_F(TabViewTest, ArrowKeysSelectNeighboursAndSkipDisabledTabs)
{
	MakeTabView();
	for (const char* name : {"a", "b", "c"})
		fTabs->AddTab(new BView(BRect(0, 0, 9, 9), name, B_FOLLOW_NONE, 0));
	fTabs->TabAt(1)->SetEnabled(false);
	ShowWindow();
	Focus(fTabs);

	Type("\x1d");   // right
	Sync();
	EXPECT_EQ(Locked([&] { return fTabs->Selection(); }), 2);
	Type("\x1d");   // already the last
	Sync();
	EXPECT_EQ(Locked([&] { return fTabs->Selection(); }), 2);
	// A disabled tab ignores the pointer.
	Click(fTabs, Locked([&] { return fTabs->TabFrame(1).LeftTop() + BPoint(10, 8); }));
	EXPECT_EQ(Locked([&] { return fTabs->Selection(); }), 2);
	Type("\x1c");   // left
	Sync();
	EXPECT_EQ(Locked([&] { return fTabs->Selection(); }), 0);
}

TEST_F(TabViewTest, RemovingATabHandsItBackAndDeletingDeletesThePages)
{
	HookCounts kept, other, third;
	BTab* removed = nullptr;
	{
		BTabView tabs(BRect(0, 0, 299, 199), "tabs");
		tabs.AddTab(new CountingView(BRect(0, 0, 9, 9), "kept", &kept));
		tabs.AddTab(new CountingView(BRect(0, 0, 9, 9), "other", &other));
		tabs.AddTab(new CountingView(BRect(0, 0, 9, 9), "third", &third));
		EXPECT_EQ(tabs.RemoveTab(5), nullptr);
		removed = tabs.RemoveTab(0);
		ASSERT_NE(removed, nullptr);
		// The selection moved to the tab that took its place.
		EXPECT_EQ(tabs.Selection(), 0);
		EXPECT_STREQ(tabs.TabAt(0)->Label(), "other");
		EXPECT_EQ(tabs.ViewForTab(0)->Parent(), tabs.ContainerView());
		EXPECT_EQ(removed->View()->Parent(), nullptr);
	}
	EXPECT_EQ(other.deleted, 1);
	EXPECT_EQ(third.deleted, 1);
	EXPECT_EQ(kept.deleted, 0);
	delete removed;
	EXPECT_EQ(kept.deleted, 1);
}

}  // namespace
}  // namespace kit::test
