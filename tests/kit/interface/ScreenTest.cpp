// BScreen, ui_color, tint_color and beep() on the headless display.
#include "kit/interface/InterfaceDefs.h"
#include "kit/interface/Screen.h"
#include "tests/kit/interface/HeadlessFixture.h"

namespace kit::test {
namespace {

using ScreenTest = HeadlessTest;

TEST_F(ScreenTest, FrameDesktopColourAndBeep)
{
	BScreen screen;
	EXPECT_TRUE(screen.IsValid());
	EXPECT_EQ(screen.Frame(), BRect(0, 0, 799, 599));
	// A test colour covers the desktop's own until it is restored, whoever asks.
	fDisplay->SetUserDesktopColor(make_color(1, 2, 3));
	EXPECT_EQ(screen.DesktopColor(), make_color(1, 2, 3));
	screen.SetDesktopColor(make_color(10, 20, 30));
	EXPECT_EQ(fDisplay->DesktopColor(), make_color(10, 20, 30));
	EXPECT_EQ(BScreen(B_MAIN_SCREEN_ID).DesktopColor(), make_color(10, 20, 30));
	BScreen(B_MAIN_SCREEN_ID).RestoreDesktopColor();
	EXPECT_FALSE(fDisplay->ShowsTestDesktopColor());
	EXPECT_EQ(screen.DesktopColor(), make_color(1, 2, 3));
	EXPECT_EQ(screen.WaitForRetrace(), B_OK);
	EXPECT_EQ(beep(), B_OK);
	EXPECT_EQ(fDisplay->BeepCount(), 1);
}

TEST(ScreenColours, LightGreyLookAndTints)
{
	EXPECT_EQ(ui_color(B_PANEL_BACKGROUND_COLOR), make_color(216, 216, 216));
	EXPECT_EQ(ui_color(B_PANEL_TEXT_COLOR), make_color(0, 0, 0));
	EXPECT_EQ(ui_color(B_DOCUMENT_BACKGROUND_COLOR), make_color(255, 255, 255));
	EXPECT_EQ(ui_color(color_which(9999)), ui_color(B_PANEL_BACKGROUND_COLOR));
	rgb_color grey = make_color(216, 216, 216, 7);
	EXPECT_EQ(tint_color(grey, B_NO_TINT), grey);
	EXPECT_EQ(tint_color(grey, B_LIGHTEN_MAX_TINT), make_color(255, 255, 255, 7));
	EXPECT_EQ(tint_color(grey, B_DARKEN_MAX_TINT), make_color(0, 0, 0, 7));
	rgb_color darker = tint_color(grey, B_DARKEN_1_TINT);
	EXPECT_LT(darker.red, 216);
	EXPECT_GT(darker.red, 150);
}

}  // namespace
}  // namespace kit::test
