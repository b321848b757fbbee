// Draggable tabs: which drag leaving the tab row starts, with the primary button (the
// pressed page's settings, the label's rectangle) and another button (every page's settings
// in one message), in a chart's settings window and in the global one, and a tab whose view
// is no settings page. One drag is followed through the display onto a view in another
// window.
#include "settings_ui/DDTabView.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>

#include "app/KezMessages.h"
#include "sampler/Sysinfo.h"
#include "settings_ui/ChartColorTab.h"
#include "settings_ui/ChartGeneralTab.h"
#include "settings_ui/ChartSourcesTab.h"
#include "settings_ui/DDTab.h"
#include "settings_ui/SysinfoTab.h"
#include "tests/sampler/SysinfoTestSupport.h"
#include "tests/settings_ui/SettingsTestSupport.h"

namespace {

// Keeps the last message dropped on it.
class DropView : public BView {
public:
	explicit DropView(BRect frame) : BView(frame, "drop", B_FOLLOW_ALL, B_WILL_DRAW) {}

	void MessageReceived(BMessage* message) override
	{
		if (!message->WasDropped()) {
			BView::MessageReceived(message);
			return;
		}
		std::lock_guard<std::mutex> guard(fMutex);
		fDrop = *message;
		fDropped = true;
	}

	bool Dropped(BMessage* drop)
	{
		std::lock_guard<std::mutex> guard(fMutex);
		*drop = fDrop;
		return fDropped;
	}

private:
	std::mutex fMutex;
	BMessage fDrop;
	bool fDropped = false;
};

class DDTabViewTest : public test::SettingsTest {
protected:
	void Open()
	{
		sysinfo = std::make_unique<Sysinfo>(10, Sysinfo::Cycles::kManual);
		OpenChart();
		OpenPrefs(BRect(50, 50, 490, 330), [&](PrefsWindow* window) {
			window->AddPrefsTab(new ChartGeneralTab(chart));
			window->AddPrefsTab(new ChartColorTab(chart));
			window->AddPrefsTab(new ChartSourcesTab(chart));
			window->AddPrefsTab(new SysinfoTab(sysinfo.get()));
		});
	}

	// Presses the label of tab `index` (selecting it), as the user does.
	BRect PressLabel(int32 index, uint32 buttons)
	{
		BRect label = InPrefs([&] {
			DDTabView* tabs = prefs->TabView();
			BRect frame = tabs->TabFrame(index);
			return prefs->ConvertFromScreen(tabs->ConvertToScreen(frame));
		});
		BPoint where(label.left + label.Width() / 2, label.top + label.Height() / 2);
		fDisplay->InjectMouseMoved(prefsId, where);
		fDisplay->InjectMouseDown(prefsId, where, buttons);
		SettleAll();
		return label;
	}

	bool Drag(uint32 buttons, BMessage* message, BRect* rect)
	{
		return InPrefs([&] { return prefs->TabView()->MakeDrag(buttons, message, rect); });
	}

	test::UserSettings settings;
	std::unique_ptr<Sysinfo> sysinfo;
};

TEST_F(DDTabViewTest, EveryTabIsADDTabAndThePressedLabelNamesThePage)
{
	Open();
	InPrefs([&] {
		for (int32 i = 0; i < prefs->TabView()->CountTabs(); i++)
			EXPECT_NE(dynamic_cast<DDTab*>(prefs->TabView()->TabAt(i)), nullptr);
		EXPECT_EQ(prefs->TabView()->DraggedPage(), nullptr);
		return 0;
	});
	PressLabel(1, B_PRIMARY_MOUSE_BUTTON);
	InPrefs([&] {
		EXPECT_EQ(prefs->TabView()->Selection(), 1);
		EXPECT_STREQ(prefs->TabView()->DraggedPage()->Name(), "Colors");
		// The label's rectangle is where it was drawn, inside the tab.
		auto* tab = dynamic_cast<DDTab*>(prefs->TabView()->TabAt(1));
		EXPECT_TRUE(tab->LabelRect().IsValid());
		EXPECT_TRUE(prefs->TabView()->TabFrame(1).Contains(tab->LabelRect()));
		return 0;
	});
}

TEST_F(DDTabViewTest, PrimaryButtonDragsThePressedPageOtherButtonsAllPages)
{
	Open();
	PressLabel(1, B_PRIMARY_MOUSE_BUTTON);
	fDisplay->InjectMouseUp(prefsId, BPoint(1, 1));
	SettleAll();
	BMessage colours;
	BRect rect;
	ASSERT_TRUE(Drag(B_PRIMARY_MOUSE_BUTTON, &colours, &rect));
	EXPECT_EQ(colours.what, uint32(MSG_DRAG_PREFS));
	EXPECT_TRUE(colours.HasData("ChartColor", B_RAW_TYPE));
	EXPECT_FALSE(colours.HasString("Title"));
	EXPECT_FALSE(colours.HasMessage("ValueVP"));
	InPrefs([&] {
		EXPECT_EQ(rect, dynamic_cast<DDTab*>(prefs->TabView()->TabAt(1))->LabelRect());
		return 0;
	});

	// Secondary: general, colours and sources in one message; the sampler adds nothing.
	BMessage all;
	ASSERT_TRUE(Drag(B_SECONDARY_MOUSE_BUTTON, &all, &rect));
	EXPECT_EQ(all.what, uint32(MSG_DRAG_PREFS));
	EXPECT_TRUE(all.HasString("Title"));
	EXPECT_TRUE(all.HasData("ChartColor", B_RAW_TYPE));
	EXPECT_TRUE(all.HasMessage("ValueVP"));
	EXPECT_FALSE(all.HasInt64("Delay"));
}

TEST_F(DDTabViewTest, TheGlobalWindowsOnlyPageDragsNothingOrAnEmptyMessage)
{
	sysinfo = std::make_unique<Sysinfo>(10, Sysinfo::Cycles::kManual);
	prefs = new PrefsWindow(BRect(50, 50, 450, 290), "Global preferences", nullptr, &slot);
	prefs->AddPrefsTab(new SysinfoTab(sysinfo.get()));
	prefsId = Show(prefs);
	SettleAll();
	PressLabel(0, B_PRIMARY_MOUSE_BUTTON);
	BMessage message;
	BRect rect;
	EXPECT_FALSE(Drag(B_PRIMARY_MOUSE_BUTTON, &message, &rect));
	ASSERT_TRUE(Drag(B_SECONDARY_MOUSE_BUTTON, &message, &rect));
	EXPECT_EQ(message.what, 0u);
	EXPECT_EQ(message.CountNames(B_ANY_TYPE), 0);
	EXPECT_EQ(rect, BRect(0, 0, 0, 0));
}

TEST_F(DDTabViewTest, ATabThatIsNoPageAddsNothingAndDoesNotWidenTheRectangle)
{
	Open();
	InPrefs([&] {
		prefs->TabView()->AddTab(new BView(BRect(0, 0, 10, 10), "Other", B_FOLLOW_NONE, 0));
		prefs->TabView()->Invalidate();
		return 0;
	});
	SettleAll();
	BMessage all;
	BRect rect;
	ASSERT_TRUE(Drag(B_SECONDARY_MOUSE_BUTTON, &all, &rect));
	InPrefs([&] {
		BRect pages = dynamic_cast<DDTab*>(prefs->TabView()->TabAt(0))->LabelRect()
			| dynamic_cast<DDTab*>(prefs->TabView()->TabAt(2))->LabelRect();
		EXPECT_EQ(rect, pages);
		return 0;
	});
}

TEST_F(DDTabViewTest, LeavingUpwardWithTheButtonHeldDragsOntoAnotherWindow)
{
	Open();
	auto* target = new BWindow(BRect(50, 400, 250, 500), "target", B_TITLED_WINDOW, 0);
	auto* drop = new DropView(target->Bounds());
	target->AddChild(drop);
	kit::DisplayWindowId targetId = Show(target);
	Settle(target);
	BRect label = PressLabel(0, B_PRIMARY_MOUSE_BUTTON);
	// Sideways inside the tab row, still in the view: nothing yet.
	fDisplay->InjectMouseMoved(prefsId, BPoint(label.left + 3, label.top + 3));
	SettleAll();
	EXPECT_FALSE(fDisplay->IsDragging());
	fDisplay->InjectMouseMoved(prefsId, BPoint(label.left + 3, -10));
	SettleAll();
	ASSERT_TRUE(kit::test::WaitUntil([&] { return fDisplay->IsDragging(); }));
	fDisplay->InjectMouseMoved(targetId, BPoint(100, 50));
	fDisplay->InjectMouseUp(targetId, BPoint(100, 50));
	Settle(target);
	BMessage dropped;
	ASSERT_TRUE(kit::test::WaitUntil([&] { return drop->Dropped(&dropped); }));
	EXPECT_EQ(dropped.what, uint32(MSG_DRAG_PREFS));
	EXPECT_TRUE(dropped.HasString("Title"));
	EXPECT_FALSE(dropped.HasData("ChartColor", B_RAW_TYPE));
}

TEST_F(DDTabViewTest, LeavingDownwardStartsNoDrag)
{
	Open();
	BRect label = PressLabel(0, B_PRIMARY_MOUSE_BUTTON);
	fDisplay->InjectMouseMoved(prefsId, BPoint(label.left + 3, 400));
	SettleAll();
	EXPECT_FALSE(fDisplay->IsDragging());
	fDisplay->InjectMouseUp(prefsId, BPoint(label.left + 3, 400));
}

}  // namespace
