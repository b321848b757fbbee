// The general page: its controls' ranges and labels, the live effect of each control on the
// chart (its fields and pixels), the mode menu, the title following each keystroke, Revert,
// the drag of its settings, and the layout.
#include "settings_ui/ChartGeneralTab.h"

#include <gtest/gtest.h>

#include "app/KezMessages.h"
#include "kit/interface/CheckBox.h"
#include "kit/interface/Menu.h"
#include "kit/interface/MenuField.h"
#include "kit/interface/MenuItem.h"
#include "kit/interface/Slider.h"
#include "kit/interface/TextControl.h"
#include "tests/settings_ui/SettingsTestSupport.h"

namespace {

class ChartGeneralTabTest : public test::SettingsTest {
protected:
	void Open()
	{
		OpenChart();
		OpenPrefs(BRect(50, 50, 490, 330), [&](PrefsWindow* window) {
			page = new ChartGeneralTab(chart);
			window->AddPrefsTab(page);
		});
	}

	std::string Label(BControl* control)
	{
		return InPrefs([&] { return std::string(control->Label() ? control->Label() : ""); });
	}

	void MoveSlider(BSlider* slider, int32 value)
	{
		InPrefs([&] {
			slider->SetValue(value);
			return slider->Invoke();
		});
		SettleAll();
	}

	void Toggle(BCheckBox* box)
	{
		InPrefs([&] {
			box->SetValue(!box->Value());
			return box->Invoke();
		});
		SettleAll();
	}

	// Invokes the item of the mode menu's submenu `item` (0 "Chart", 1 "Gauge") at `index`.
	void Choose(int32 item, int32 index)
	{
		InPrefs([&] {
			BMenuItem* choice = page->ModeField()->Menu()->ItemAt(item)->Submenu()->ItemAt(index);
			return choice->Invoke();
		});
		SettleAll();
	}

	ChartGeneralTab* page = nullptr;
};

TEST_F(ChartGeneralTabTest, SkipLabels)
{
	struct Case {
		int32 skip;
		const char* refresh;
		const char* value;
	} cases[] = {
		{0, "Refresh at every sysinfo sample", "Draw value at every refresh"},
		{1, "Refresh at every 2nd sysinfo sample", "Draw value at every 2nd refresh"},
		{2, "Refresh at every 3rd sysinfo sample", "Draw value at every 3rd refresh"},
		{4, "Refresh at every 5th sysinfo sample", "Draw value at every 5th refresh"},
		{9, "Refresh at every 10th sysinfo sample", "Draw value at every 10th refresh"},
	};
	for (const Case& c : cases) {
		EXPECT_EQ(ChartGeneralTab::RefreshSkipLabel(c.skip), c.refresh);
		EXPECT_EQ(ChartGeneralTab::ValueSkipLabel(c.skip), c.value);
	}
}

TEST_F(ChartGeneralTabTest, OpeningShowsTheChartAndChangesNothing)
{
	OpenChart();
	InChart([&] {
		BMessage settings;
		settings.AddInt16("SkipValue", 4);
		settings.AddInt16("ValueSkipValue", 2);
		return chart->LoadPrefsFrom(&settings);
	});
	OpenPrefs(BRect(50, 50, 490, 330), [&](PrefsWindow* window) {
		page = new ChartGeneralTab(chart);
		window->AddPrefsTab(page);
	});
	EXPECT_EQ(Label(page->RefreshSkipSlider()), "Refresh at every 5th sysinfo sample");
	EXPECT_EQ(Label(page->ValueSkipSlider()), "Draw value at every 3rd refresh");
	EXPECT_EQ(Label(page->PageSizeSlider()), "Page size 75 %");
	EXPECT_EQ(chart->SkipValue(), 4);
	EXPECT_EQ(chart->ValueSkipValue(), 2);
	InPrefs([&] {
		int32 min, max;
		page->PageSizeSlider()->GetLimits(&min, &max);
		EXPECT_EQ(max, 100);
		EXPECT_STREQ(page->PageSizeSlider()->MaxLimitLabel(), "Scrolling");
		page->RefreshSkipSlider()->GetLimits(&min, &max);
		EXPECT_EQ(min, 0);
		EXPECT_EQ(max, 50);
		EXPECT_STREQ(page->TitleControl()->Text(), ChartView::kDefaultTitle);
		EXPECT_EQ(page->ShowValueBox()->Value(), B_CONTROL_ON);
		EXPECT_EQ(page->DrawBorderBox()->Value(), B_CONTROL_OFF);
		EXPECT_STREQ(page->ModeField()->Menu()->FindMarked()->Label(), "Chart");
		EXPECT_STREQ(page->ModeField()->Menu()->ItemAt(0)->Submenu()->FindMarked()->Label(),
			"Solid");
		return 0;
	});
}

TEST_F(ChartGeneralTabTest, SlidersAndBoxesChangeTheChartAtOnce)
{
	Open();
	MoveSlider(page->PageSizeSlider(), 50);
	EXPECT_FLOAT_EQ(chart->PageSize(), 0.5f);
	EXPECT_EQ(Label(page->PageSizeSlider()), "PageSize 50 %");
	MoveSlider(page->RefreshSkipSlider(), 9);
	EXPECT_EQ(chart->SkipValue(), 9);
	EXPECT_EQ(Label(page->RefreshSkipSlider()), "Refresh at every 10th sysinfo sample");
	MoveSlider(page->ValueSkipSlider(), 2);
	EXPECT_EQ(chart->ValueSkipValue(), 2);

	// The border shows on screen: the chart's bottom edge turns the border's white (its
	// left-top corner is the dragger's).
	const BPoint corner = InChart([&] { return chart->ConvertToScreen(BPoint(50, 29)); })
		- chartWindow->Frame().LeftTop();
	Toggle(page->DrawBorderBox());
	EXPECT_TRUE(chart->ShowBorder());
	EXPECT_TRUE(kit::test::WaitUntil([&] {
		rgb_color shown = At(chartId, int32(corner.x), int32(corner.y));
		return shown.red == 255 && shown.green == 255 && shown.blue == 255;
	}));
	Toggle(page->ShowValueBox());
	EXPECT_FALSE(chart->ShowValue());
	Toggle(page->ShowTitleBox());
	EXPECT_FALSE(chart->ShowTitle());
	Toggle(page->DesktopBgBox());
	EXPECT_TRUE(chart->LockBgColor());
}

TEST_F(ChartGeneralTabTest, ModeMenuSwitchesBetweenStripChartAndGauge)
{
	Open();
	Choose(1, 1);   // "Gauge" / "Vertical"
	EXPECT_EQ(chart->Mode(), ChartView::MODE_GAUGE);
	EXPECT_TRUE(chart->IsVertical());
	EXPECT_EQ(chart->Image(), nullptr);
	Choose(0, 1);   // "Chart" / "Line" while a gauge: an empty image, lines
	EXPECT_EQ(chart->Mode(), ChartView::MODE_CHART);
	EXPECT_EQ(chart->ChartType(), ChartView::TYPE_LINE);
	ASSERT_NE(chart->Image(), nullptr);
	InPrefs([&] {
		EXPECT_STREQ(page->ModeField()->Menu()->FindMarked()->Label(), "Chart");
		return 0;
	});
	// "Point" while a strip chart keeps the image's history.
	const uint32 before = ImagePixel(10, 10);
	InChart([&] {
		chart->SetBackgroundColor(make_color(0, 80, 0, 0));
		return 0;
	});
	const uint32 background = ImagePixel(10, 10);
	ASSERT_NE(background, before);
	Choose(0, 2);
	EXPECT_EQ(chart->ChartType(), ChartView::TYPE_POINT);
	EXPECT_EQ(ImagePixel(10, 10), background);
}

TEST_F(ChartGeneralTabTest, TheTitleFollowsEveryKeystroke)
{
	Open();
	InPrefs([&] {
		page->TitleControl()->SetText("");
		page->TitleControl()->MakeFocus(true);
		return 0;
	});
	std::string typed;
	for (const char* key : {"C", "P", "U"}) {
		fDisplay->InjectKey(prefsId, key);
		SettleAll();
		typed += key;
		EXPECT_EQ(std::string(chart->Title()), typed);
	}
}

TEST_F(ChartGeneralTabTest, RevertRestoresEveryGeneralSetting)
{
	Open();
	BMessage before;
	InChart([&] { return chart->SaveGeneralPrefsTo(&before); });
	Choose(1, 0);
	MoveSlider(page->PageSizeSlider(), 20);
	MoveSlider(page->RefreshSkipSlider(), 7);
	Toggle(page->DrawBorderBox());
	InPrefs([&] {
		page->TitleControl()->SetText("Changed");
		return prefs->PostMessage(MSG_TITLE_EDITED, page);
	});
	SettleAll();
	ASSERT_STREQ(chart->Title(), "Changed");
	prefs->PostMessage(MSG_REVERT_PAGE);
	SettleAll();
	BMessage after;
	InChart([&] { return chart->SaveGeneralPrefsTo(&after); });
	EXPECT_EQ(chart->Mode(), ChartView::MODE_CHART);
	EXPECT_STREQ(chart->Title(), ChartView::kDefaultTitle);
	EXPECT_FALSE(chart->ShowBorder());
	EXPECT_EQ(chart->SkipValue(), 0);
	EXPECT_FLOAT_EQ(chart->PageSize(), 0.75f);
	EXPECT_EQ(after.FlattenedSize(), before.FlattenedSize());
	// And the page shows it again.
	InPrefs([&] {
		EXPECT_STREQ(page->TitleControl()->Text(), ChartView::kDefaultTitle);
		EXPECT_EQ(page->DrawBorderBox()->Value(), B_CONTROL_OFF);
		return 0;
	});
}

TEST_F(ChartGeneralTabTest, DragCarriesTheCurrentGeneralSettingsOnly)
{
	Open();
	MoveSlider(page->RefreshSkipSlider(), 3);
	BMessage drag;
	ASSERT_TRUE(InPrefs([&] { return page->SavePrefsForDD(&drag); }));
	EXPECT_EQ(drag.what, uint32(MSG_DRAG_PREFS));
	EXPECT_EQ(drag.GetInt16("SkipValue", -1), 3);
	EXPECT_TRUE(drag.HasString("Title"));
	EXPECT_FALSE(drag.HasData("ChartColor", B_RAW_TYPE));
	EXPECT_FALSE(drag.HasMessage("ValueVP"));
}

TEST_F(ChartGeneralTabTest, ColumnsShareThePageHeight)
{
	Open();
	InPrefs([&] {
		const float width = page->Bounds().Width();
		const float height = page->Bounds().Height();
		BView* left[] = {page->ShowValueBox(), page->ShowTitleBox(), page->DrawBorderBox(),
			page->DesktopBgBox()};
		const float h = left[0]->Frame().Height();
		const float gap = (height - 4 * h) / 5;
		for (int i = 0; i < 4; i++) {
			EXPECT_FLOAT_EQ(left[i]->Frame().left, 0.02f * width);
			EXPECT_FLOAT_EQ(left[i]->Frame().top, gap + i * (h + gap)) << i;
		}
		BView* right[] = {page->ModeField(), page->TitleControl(), page->PageSizeSlider(),
			page->RefreshSkipSlider(), page->ValueSkipSlider()};
		float used = 0;
		for (BView* view : right)
			used += view->Frame().Height();
		const float rightGap = (height - used) / 7;
		float y = rightGap;
		for (BView* view : right) {
			EXPECT_FLOAT_EQ(view->Frame().left, 0.32f * width);
			EXPECT_FLOAT_EQ(view->Frame().Width(), 0.66f * width);
			EXPECT_FLOAT_EQ(view->Frame().top, y);
			y += view->Frame().Height() + rightGap;
		}
		EXPECT_NEAR(page->ModeField()->Divider(), 0.66f * width / 2.7f, 1);
		return 0;
	});
}

}  // namespace
