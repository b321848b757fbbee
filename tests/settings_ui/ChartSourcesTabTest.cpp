// The sources page: the list 5 pixels inside the page whatever its size, Revert giving the
// chart back the sources it had when the page was made, and the drag carrying the current
// ones.
#include "settings_ui/ChartSourcesTab.h"

#include <gtest/gtest.h>

#include "app/KezMessages.h"
#include "kit/interface/ScrollView.h"
#include "sources/SourceListView.h"
#include "sources/ValueProvider.h"
#include "tests/settings_ui/SettingsTestSupport.h"

namespace {

class ChartSourcesTabTest : public test::SettingsTest {
protected:
	void Open()
	{
		OpenChart();
		InChart([&] { return Add(VPT_USED_MEMORY); });
		OpenPrefs(BRect(50, 50, 490, 330), [&](PrefsWindow* window) {
			page = new ChartSourcesTab(chart);
			window->AddPrefsTab(page);
		});
	}

	int Add(int32 target)
	{
		BMessage source;
		source.AddInt32("Target", target);
		chart->AddValueProvider(&source, -1);
		return 0;
	}

	ChartSourcesTab* page = nullptr;
};

TEST_F(ChartSourcesTabTest, RevertGivesBackTheSourcesOfWhenItOpened)
{
	Open();
	InChart([&] {
		chart->RemoveValueProvider(-1);
		Add(VPT_ALLOCATED_TEAMS);
		return Add(VPT_FREE_MEMORY);
	});
	// The drag carries what the chart has now, not the snapshot.
	BMessage drag;
	ASSERT_TRUE(InPrefs([&] { return page->SavePrefsForDD(&drag); }));
	EXPECT_EQ(drag.what, uint32(MSG_DRAG_PREFS));
	BMessage second;
	ASSERT_EQ(drag.FindMessage("ValueProviders", 1, &second), B_OK);
	EXPECT_EQ(second.GetInt32("Target", -1), VPT_FREE_MEMORY);
	EXPECT_FALSE(drag.HasString("Title"));

	prefs->PostMessage(MSG_REVERT_PAGE);
	SettleAll();
	ASSERT_EQ(chart->CountSources(), 1);
	EXPECT_EQ(chart->SourceAt(0)->Target(), VPT_USED_MEMORY);
}

TEST_F(ChartSourcesTabTest, ListStaysFivePixelsInsideThePage)
{
	Open();
	for (BRect frame : {BRect(50, 50, 490, 330), BRect(50, 50, 700, 600)}) {
		fDisplay->InjectFrame(prefsId, frame);
		SettleAll();
		InPrefs([&] {
			BRect list = page->ScrollView()->Frame();
			BRect bounds = page->Bounds();
			EXPECT_EQ(list.LeftTop(), BPoint(5, 5));
			EXPECT_FLOAT_EQ(list.right, bounds.right - 5) << frame.Width();
			EXPECT_FLOAT_EQ(list.bottom, bounds.bottom - 5);
			EXPECT_NE(page->ScrollView()->ScrollBar(B_VERTICAL), nullptr);
			EXPECT_EQ(page->ScrollView()->ScrollBar(B_HORIZONTAL), nullptr);
			return 0;
		});
	}
}

}  // namespace
