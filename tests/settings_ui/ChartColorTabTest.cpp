// The colours page: its state on opening, each target's colour and antialiasing controls,
// the live effect of a picked colour on the chart's pixels, "Test on Desktop" with one page
// and with two at once, "Pick Desktop" and its alert count, Revert, the preview's colour
// drag, and the layout.
#include "settings_ui/ChartColorTab.h"

#include <gtest/gtest.h>

#include "app/KezMessages.h"
#include "kit/interface/Button.h"
#include "kit/interface/CheckBox.h"
#include "kit/interface/Menu.h"
#include "kit/interface/MenuField.h"
#include "kit/interface/MenuItem.h"
#include "kit/interface/Screen.h"
#include "kit/interface/Slider.h"
#include "kit/kernel/OS.h"
#include "settings_ui/DDTabView.h"
#include "kit/support/TypeConstants.h"
#include "settings_ui/ColorPreView.h"
#include "settings_ui/DesktopColorTest.h"
#include "settings_ui/SmartColorControl.h"
#include "sources/ValueProvider.h"
#include "tests/settings_ui/SettingsTestSupport.h"

namespace {

constexpr rgb_color kPicked = {10, 200, 30, 255};
constexpr rgb_color kUserDesktop = {51, 102, 152, 255};

// The picker's colours are opaque; the chart's defaults have alpha 0.
bool SameRgb(rgb_color a, rgb_color b)
{
	return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

class ChartColorTabTest : public test::SettingsTest {
protected:
	void Open(int pages = 1)
	{
		fDisplay->SetUserDesktopColor(kUserDesktop);
		OpenChart();
		OpenPrefs(BRect(50, 50, 490, 330), [&](PrefsWindow* window) {
			page = new ChartColorTab(chart);
			window->AddPrefsTab(page);
			if (pages > 1) {
				second = new ChartColorTab(chart);
				window->AddPrefsTab(second);
			}
		});
	}

	void ChooseTarget(ChartColorTab* which, const char* label)
	{
		InPrefs([&] { return which->TargetField()->Menu()->FindItem(label)->Invoke(); });
		SettleAll();
	}

	void Pick(ChartColorTab* which, rgb_color color)
	{
		InPrefs([&] {
			which->ColorControl()->SetValue(color);
			return which->ColorControl()->Invoke();
		});
		SettleAll();
	}

	void SetBox(BCheckBox* box, bool on)
	{
		InPrefs([&] {
			box->SetValue(on);
			return box->Invoke();
		});
		SettleAll();
	}

	ChartColorTab* page = nullptr;
	ChartColorTab* second = nullptr;
};

TEST_F(ChartColorTabTest, OpensOnNoneWithTheTextControlsOff)
{
	Open();
	InPrefs([&] {
		EXPECT_STREQ(page->Name(), "Colors");
		EXPECT_STREQ(page->TargetField()->Menu()->FindMarked()->Label(), "< none >");
		EXPECT_STREQ(page->AATargetField()->Menu()->FindMarked()->Label(), "Average");
		EXPECT_FALSE(page->AASlider()->IsEnabled());
		EXPECT_FALSE(page->AATargetField()->IsEnabled());
		EXPECT_EQ(page->TransparentBox()->Value(), B_CONTROL_OFF);
		int32 min, max;
		page->AASlider()->GetLimits(&min, &max);
		EXPECT_EQ(min, 0);
		EXPECT_EQ(max, 100);
		EXPECT_STREQ(page->AASlider()->MinLimitLabel(), "Off");
		EXPECT_STREQ(page->AASlider()->MaxLimitLabel(), "Full");
		EXPECT_EQ(page->ColorControl()->Layout(), B_CELLS_32x8);
		return 0;
	});
	// A colour picked now goes to no chart.
	BMessage before;
	InChart([&] { return chart->SaveColorPrefsTo(&before); });
	Pick(page, kPicked);
	BMessage after;
	InChart([&] { return chart->SaveColorPrefsTo(&after); });
	EXPECT_EQ(test::Flat(after), test::Flat(before));
	EXPECT_TRUE(test::SameColor(InPrefs([&] { return page->Preview()->ViewColor(); }), kPicked));
}

TEST_F(ChartColorTabTest, EachTargetShowsAndTakesItsColour)
{
	Open();
	struct Case {
		const char* label;
		rgb_color (ChartView::*get)() const;
		bool text;
	} cases[] = {
		{"Background", &ChartView::BackgroundColor, false},
		{"Border", &ChartView::BorderColor, false},
		{"Value", &ChartView::ValueColor, true},
		{"Title", &ChartView::TitleColor, true},
	};
	for (const Case& c : cases) {
		ChooseTarget(page, c.label);
		InPrefs([&] {
			EXPECT_EQ(page->AASlider()->IsEnabled(), c.text) << c.label;
			EXPECT_EQ(page->AATargetField()->IsEnabled(), c.text);
			if (c.text) {
				// The default weight 0.25, the default target "Average".
				EXPECT_STREQ(page->AASlider()->Label(), "Antialiasing 25 %");
				EXPECT_STREQ(page->AATargetField()->Menu()->FindMarked()->Label(), "Average");
			}
			return 0;
		});
		Pick(page, kPicked);
		EXPECT_TRUE(test::SameColor(InChart([&] { return (chart->*c.get)(); }), kPicked))
			<< c.label;
	}
}

TEST_F(ChartColorTabTest, ChartTargetRecoloursTheFirstSourceOnly)
{
	Open();
	InChart([&] {
		for (int32 target : {VPT_ALLOCATED_SEMS, VPT_ALLOCATED_TEAMS}) {
			BMessage source;
			source.AddInt32("Target", target);
			chart->AddValueProvider(&source, -1);
		}
		return 0;
	});
	const rgb_color secondBefore = chart->ChartColor(1);
	ChooseTarget(page, "Chart");
	Pick(page, kPicked);
	EXPECT_TRUE(test::SameColor(chart->ChartColor(0), kPicked));
	EXPECT_TRUE(test::SameColor(chart->ChartColor(1), secondBefore));
}

TEST_F(ChartColorTabTest, BackgroundColourShowsInTheChartsImage)
{
	Open();
	ChooseTarget(page, "Background");
	Pick(page, kPicked);
	// alpha, red, green, blue: the picker's colours are opaque.
	EXPECT_EQ(ImagePixel(60, 20), 0xFF0AC81Eu);
}

TEST_F(ChartColorTabTest, AntialiasingControlsChangeOnlyTheChosenText)
{
	Open();
	ChooseTarget(page, "Title");
	InPrefs([&] {
		page->AASlider()->SetValue(60);
		return page->AASlider()->Invoke();
	});
	SettleAll();
	EXPECT_FLOAT_EQ(chart->TitleAAValue(), 0.6f);
	EXPECT_FLOAT_EQ(chart->ValueAAValue(), 0.25f);
	InPrefs([&] { return page->AATargetField()->Menu()->FindItem("Background")->Invoke(); });
	SettleAll();
	EXPECT_EQ(chart->TitleAATarget(), ChartView::AA_TARGET_BACKGROUND);
	EXPECT_EQ(chart->ValueAATarget(), ChartView::AA_TARGET_AVERAGE);
	// With no text chosen, the weight changes only the label.
	ChooseTarget(page, "Border");
	InPrefs([&] {
		page->AASlider()->SetValue(90);
		return page->AASlider()->Invoke();
	});
	SettleAll();
	EXPECT_FLOAT_EQ(chart->TitleAAValue(), 0.6f);
	EXPECT_STREQ(InPrefs([&] { return page->AASlider()->Label(); }), "Antialiasing 90 %");
}

TEST_F(ChartColorTabTest, RevertRestoresColoursButNotTransparency)
{
	Open();
	BMessage before;
	InChart([&] { return chart->SaveColorPrefsTo(&before); });
	ChooseTarget(page, "Value");
	Pick(page, kPicked);
	ChooseTarget(page, "Background");
	Pick(page, kPicked);
	SetBox(page->TransparentBox(), true);
	ASSERT_TRUE(chart->IsTransparent());
	prefs->PostMessage(MSG_REVERT_PAGE);
	SettleAll();
	BMessage after;
	InChart([&] { return chart->SaveColorPrefsTo(&after); });
	EXPECT_EQ(test::Flat(after), test::Flat(before));
	EXPECT_TRUE(chart->IsTransparent());
	// The page is back on "< none >".
	EXPECT_EQ(InPrefs([&] { return page->CurrentTarget(); }), ChartColorTab::TARGET_NONE);
}

TEST_F(ChartColorTabTest, TestOnDesktopShowsEachColourAndTheLastTestRestoresTheUsers)
{
	Open(2);
	ChooseTarget(page, "Background");
	SetBox(page->TestOnDesktopBox(), true);
	EXPECT_EQ(desktop_test::ActiveCount(), 1);
	EXPECT_TRUE(fDisplay->ShowsTestDesktopColor());
	EXPECT_TRUE(SameRgb(BScreen().DesktopColor(), chart->BackgroundColor()));
	ChooseTarget(page, "Border");
	EXPECT_TRUE(SameRgb(BScreen().DesktopColor(), chart->BorderColor()));
	// A second page testing at once: the user's colour is kept once, not the test's.
	InPrefs([&] {
		prefs->TabView()->Select(1);
		return 0;
	});
	SetBox(second->TestOnDesktopBox(), true);
	EXPECT_EQ(desktop_test::ActiveCount(), 2);
	InPrefs([&] {
		prefs->TabView()->Select(0);
		return 0;
	});
	SetBox(page->TestOnDesktopBox(), false);
	EXPECT_EQ(desktop_test::ActiveCount(), 1);
	EXPECT_FALSE(test::SameColor(BScreen().DesktopColor(), kUserDesktop));
	EXPECT_TRUE(test::SameColor(desktop_test::UserColor(), kUserDesktop));
	// Closing the window ends the other test: the user's colour is back.
	BMessenger messenger(prefs);
	prefs->PostMessage(B_QUIT_REQUESTED);
	EXPECT_TRUE(kit::test::WaitUntil([&] { return !messenger.IsValid(); }));
	prefs = nullptr;
	// The pages go with the window, in its thread, just after its queue closed.
	EXPECT_TRUE(kit::test::WaitUntil([] { return desktop_test::ActiveCount() == 0; }));
	EXPECT_TRUE(test::SameColor(BScreen().DesktopColor(), kUserDesktop));
	EXPECT_FALSE(fDisplay->ShowsTestDesktopColor());
}

TEST_F(ChartColorTabTest, PickDesktopTakesTheDesktopsColourAndTheFourthQuickPressAlerts)
{
	Open();
	ChooseTarget(page, "Background");
	InPrefs([&] { return page->PickButton()->Invoke(); });
	SettleAll();
	EXPECT_TRUE(test::SameColor(chart->BackgroundColor(), kUserDesktop));
	// Presses 499 999 us apart count as one run; the fourth, and every third after, alerts.
	std::vector<bool> alerts;
	bigtime_t now = system_time() + 10000000;
	for (int i = 0; i < 7; i++, now += ChartColorTab::kQuickPick)
		alerts.push_back(InPrefs([&] { return page->CountPick(now); }));
	EXPECT_EQ(alerts, (std::vector<bool>{false, false, false, true, false, false, true}));
	// A longer pause starts a new run.
	EXPECT_FALSE(InPrefs([&] { return page->CountPick(now + 500000); }));
	EXPECT_FALSE(InPrefs([&] { return page->CountPick(now + 600000); }));
}

TEST_F(ChartColorTabTest, PreviewDragsItsColourAsAColourDrop)
{
	Open();
	Pick(page, kPicked);
	BMessage drag = InPrefs([&] { return page->Preview()->ColorDrag(); });
	EXPECT_EQ(drag.what, uint32(B_PASTE));
	const void* data = nullptr;
	ssize_t size = 0;
	ASSERT_EQ(drag.FindData("RGBColor", B_RGB_COLOR_TYPE, &data, &size), B_OK);
	ASSERT_EQ(size, 4);
	const auto* bytes = static_cast<const uint8*>(data);
	EXPECT_EQ(bytes[0], 10);
	EXPECT_EQ(bytes[1], 200);
	EXPECT_EQ(bytes[2], 30);
	// The page's own drag: the colour settings only.
	BMessage settings;
	ASSERT_TRUE(InPrefs([&] { return page->SavePrefsForDD(&settings); }));
	EXPECT_EQ(settings.what, uint32(MSG_DRAG_PREFS));
	EXPECT_TRUE(settings.HasData("ChartColor", B_RAW_TYPE, 7));
	EXPECT_FALSE(settings.HasString("Title"));
}

TEST_F(ChartColorTabTest, PreviewAndButtonBesideThePickerControlsBelow)
{
	Open();
	InPrefs([&] {
		const BRect pageBounds = page->Bounds();
		const float width = pageBounds.Width();
		const BRect picker = page->ColorControl()->Frame();
		const BRect preview = page->Preview()->Frame();
		const BRect button = page->PickButton()->Frame();
		EXPECT_EQ(picker.LeftTop(), BPoint(0, 0));
		EXPECT_FLOAT_EQ(preview.left, picker.right + 5);
		EXPECT_FLOAT_EQ(preview.right, pageBounds.right);
		EXPECT_FLOAT_EQ(preview.Height(), picker.Height() - button.Height() - 3);
		EXPECT_FLOAT_EQ(button.top, picker.Height() - button.Height());
		EXPECT_FLOAT_EQ(button.Width(), preview.Width());
		EXPECT_NEAR(page->TargetField()->Frame().left, 0.02f * width, 0.01);
		EXPECT_NEAR(page->TargetField()->Frame().Width(), 0.36f * width, 0.01);
		EXPECT_NEAR(page->TestOnDesktopBox()->Frame().left, 0.42f * width, 0.01);
		EXPECT_NEAR(page->AASlider()->Frame().Width(), 0.56f * width, 0.01);
		// Everything below the picker, inside the page.
		for (BView* view : std::initializer_list<BView*>{page->TargetField(),
				 page->AATargetField(), page->TestOnDesktopBox(), page->TransparentBox(),
				 page->AASlider()}) {
			EXPECT_GT(view->Frame().top, picker.bottom);
			EXPECT_LE(view->Frame().bottom, pageBounds.bottom + 0.01f);
		}
		return 0;
	});
}

}  // namespace
