// Bringing a stored window frame onto the monitors there are now: the frames a person leaves
// behind when a monitor is unplugged, resized or rearranged.
#include <gtest/gtest.h>

#include "kit/interface/ScreenPlacement.h"
#include "kit/interface/Screen.h"
#include "tests/kit/interface/HeadlessFixture.h"

namespace kit::test {
namespace {

// A laptop panel with a larger monitor to its right, its top 200 pixels higher.
const std::vector<BRect> kTwoMonitors = {BRect(0, 0, 1279, 799), BRect(1280, -200, 3839, 1239)};

TEST(ScreenPlacement, FramesComeBackOntoAMonitorByTheLeastMove)
{
	struct Case {
		const char* what;
		BRect stored;
		BRect placed;
	} cases[] = {
		{"whole on the first", BRect(38, 222, 422, 429), BRect(38, 222, 422, 429)},
		{"whole on the second, above the first's top", BRect(2000, -150, 2400, 100),
			BRect(2000, -150, 2400, 100)},
		{"hanging off the right edge", BRect(3700, 500, 4000, 700), BRect(3539, 500, 3839, 700)},
		{"across the seam, mostly on the first", BRect(1000, 100, 1400, 300),
			BRect(879, 100, 1279, 300)},
		{"across the seam, mostly on the second", BRect(1200, 100, 1600, 300),
			BRect(1280, 100, 1680, 300)},
		{"on a monitor that is gone, far right", BRect(5000, 300, 5400, 500),
			BRect(3439, 300, 3839, 500)},
		{"far above both, nearer the second's raised top", BRect(100, -3000, 500, -2800),
			BRect(1280, -200, 1680, 0)},
		{"left of everything", BRect(-900, 400, -500, 600), BRect(0, 400, 400, 600)},
		{"larger than the first: shrunk onto it", BRect(-10, 10, 1400, 300),
			BRect(0, 10, 1279, 300)},
		{"taller than any: as tall as the monitor", BRect(1300, -500, 1700, 3000),
			BRect(1300, -200, 1700, 1239)},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		EXPECT_EQ(FrameOnMonitors(c.stored, kTwoMonitors, 0, 0), c.placed);
	}
}

TEST(ScreenPlacement, TheSmallestSizeWinsOverTheMonitorsAndNoMonitorsChangeNothing)
{
	std::vector<BRect> small = {BRect(0, 0, 299, 199)};
	EXPECT_EQ(FrameOnMonitors(BRect(500, 500, 900, 900), small, 350, 250),
		BRect(0, 0, 350, 250)) << "the left-top corner stays on the monitor";
	EXPECT_EQ(FrameOnMonitors(BRect(5000, 5000, 5100, 5100), {}, 0, 0),
		BRect(5000, 5000, 5100, 5100));
}

using ScreenMonitorsTest = HeadlessTest;

TEST_F(ScreenMonitorsTest, ScreensAreTheMonitorsPrimaryFirstAndWindowsFindTheirs)
{
	fDisplay->SetMonitorFrames({BRect(0, 0, 399, 599), BRect(400, 0, 799, 299)});
	BScreen screen;
	EXPECT_EQ(screen.Frame(), BRect(0, 0, 399, 599));
	ASSERT_EQ(screen.SetToNext(), B_OK);
	EXPECT_EQ(screen.ID().id, 1);
	EXPECT_EQ(screen.Frame(), BRect(400, 0, 799, 299));
	EXPECT_EQ(screen.SetToNext(), B_ERROR);
	EXPECT_EQ(screen.ID().id, 1);
	EXPECT_FALSE(BScreen(screen_id{2}).IsValid());

	auto* window = new BWindow(BRect(350, 50, 600, 100), "w", B_TITLED_WINDOW, 0);
	EXPECT_EQ(BScreen(window).ID().id, 1) << "most of it is on the second";
	window->MoveTo(700, 400);
	EXPECT_EQ(BScreen(window).ID().id, 0) << "off both: the primary";

	// On the part of the screen no monitor shows: onto the nearer one, the second.
	window->MoveOnScreen();
	EXPECT_EQ(window->Frame(), BRect(549, 249, 799, 299));
	window->MoveOnScreen();
	EXPECT_EQ(window->Frame(), BRect(549, 249, 799, 299)) << "on a monitor it stays";
	window->Quit();
}

}  // namespace
}  // namespace kit::test
