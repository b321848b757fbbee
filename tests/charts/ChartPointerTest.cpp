// The chart under the pointer on the headless display: dragging the title and the value (the
// moved text's pixels where it was dropped and none where it was), their clamping into the
// chart, which text a press takes, a replicant's resizer with its 20 x 20 least size and its
// 6-pixel corner, and the trackers ending when their chart goes.
#include "charts/ChartView.h"

#include "kit/kernel/OS.h"
#include "sampler/MouseDownThread.h"
#include "tests/charts/ChartWindowFixture.h"

// Inside the fixture's namespace rather than using it, so that its names stay out of the
// files built with this one.
namespace charts_test {
namespace {

constexpr rgb_color kTextGrey = {216, 216, 216, 255};   // a new chart's title and value

bool Runs(const char* thread)
{
	return find_thread(thread) >= 0;
}

class ChartPointerTest : public ChartWindowTest {
protected:
	void TearDown() override
	{
		EXPECT_TRUE(WaitUntil([] { return !Runs("MouseTracker") && !Runs("Chart Resizer"); }));
		ChartWindowTest::TearDown();
	}

	// A chart of bounds (0, 0, 199, 59) with a source, alone in its window.
	ChartView* ShowPlain()
	{
		auto* shown = new ChartView();
		shown->ResizeTo(199, 59);
		BMessage source = Source(VPT_ALLOCATED_SEMS);
		shown->AddValueProvider(&source, -1);
		ShowChart(shown);
		return chart;
	}

	// Pixels of `rect` (window coordinates, cut to the window) in the text's grey.
	int32 GreyPixels(BRect rect)
	{
		int32 count = 0;
		for (int32 y = std::max(0, int32(rect.top)); y <= int32(rect.bottom); y++) {
			for (int32 x = std::max(0, int32(rect.left)); x <= int32(rect.right); x++)
				count += SameRgb(At(id, x, y), kTextGrey);
		}
		return count;
	}

	template<typename Get>
	auto Locked(Get get)
	{
		EXPECT_TRUE(window->Lock());
		auto value = get();
		window->Unlock();
		return value;
	}

	void Press(BPoint where, kit::DisplayWindowId in = kit::kNoDisplayWindow)
	{
		in = in != kit::kNoDisplayWindow ? in : id;
		fDisplay->InjectMouseMoved(in, where);
		fDisplay->InjectMouseDown(in, where, B_PRIMARY_MOUSE_BUTTON);
	}
};

TEST_F(ChartPointerTest, ADraggedTitleMovesAndLeavesNothingWhereItWas)
{
	ShowPlain();
	ASSERT_TRUE(window->Lock());
	chart->SetShowValue(false);
	chart->SetTitle("Load", 0);
	// Clear of the replicant handle in the left-top corner.
	BMessage place;
	place.AddPoint("TitleCoord", BPoint(20, 30));
	chart->LoadPrefsFrom(&place);
	chart->Draw();
	const BRect before = chart->TitleRect();
	window->Unlock();
	Settle(window);
	ASSERT_GT(GreyPixels(before), 0);

	Press(BPoint(before.left + 3, before.top + 5));
	ASSERT_TRUE(WaitUntil([] { return Runs("MouseTracker"); }));
	fDisplay->InjectMouseMoved(id, BPoint(60, 30));
	fDisplay->InjectMouseMoved(id, BPoint(120, 45));
	ASSERT_TRUE(WaitUntil([&] { return Locked([&] { return chart->TitlePos(); }) == BPoint(120, 45); }));
	fDisplay->InjectMouseUp(id, BPoint(120, 45));
	ASSERT_TRUE(WaitUntil([] { return !Runs("MouseTracker"); }));
	Settle(window);

	const BRect after = Locked([&] { return chart->TitleRect(); });
	EXPECT_EQ(after.LeftTop().x, 120);
	EXPECT_FALSE(after.Intersects(before));
	EXPECT_GT(GreyPixels(after), 0);
	EXPECT_EQ(GreyPixels(before), 0) << "the title left a trace";
	// Nowhere else either: not at the place passed over on the way.
	EXPECT_EQ(GreyPixels(BRect(0, 0, 199, 59)), GreyPixels(after));
}

TEST_F(ChartPointerTest, ADraggedValueLeavesNoTraceWhereItCrossedTheTitle)
{
	constexpr rgb_color kValueRed = {240, 60, 60, 255};
	ShowPlain();
	Feed(chart, 3);
	ASSERT_TRUE(window->Lock());
	chart->SetValueColor(kValueRed);
	chart->SetTitle("Load average", 0);
	// The value's left-top corner lies over the title's right end.
	BMessage place;
	place.AddPoint("TitleCoord", BPoint(20, 20));
	place.AddPoint("ValueCoord", BPoint(std::floor(20 + chart->TitleFont().StringWidth("Load average")) - 10, 35));
	chart->LoadPrefsFrom(&place);
	chart->Draw();
	const BRect title = chart->TitleRect();
	const BRect before = chart->ValueRect();
	window->Unlock();
	ASSERT_TRUE(title.Intersects(before));
	ASSERT_GT(before.right, title.right);
	Settle(window);
	auto reds = [&](BRect rect) {
		int32 count = 0;
		for (int32 y = std::max(0, int32(rect.top)); y <= int32(rect.bottom); y++) {
			for (int32 x = std::max(0, int32(rect.left)); x <= int32(rect.right); x++)
				count += SameRgb(At(id, x, y), kValueRed);
		}
		return count;
	};
	ASSERT_GT(reds(before), 0);

	// Pressed where only the value lies, dropped low on the left.
	Press(BPoint(std::floor(before.right) - 2, std::floor((before.top + before.bottom) / 2)));
	ASSERT_TRUE(WaitUntil([] { return Runs("MouseTracker"); }));
	fDisplay->InjectMouseMoved(id, BPoint(5, 54));
	ASSERT_TRUE(WaitUntil([&] { return Locked([&] { return chart->ValuePos(); }) == BPoint(5, 54); }));
	fDisplay->InjectMouseUp(id, BPoint(5, 54));
	ASSERT_TRUE(WaitUntil([] { return !Runs("MouseTracker"); }));
	Settle(window);
	const BRect after = Locked([&] { return chart->ValueRect(); });
	ASSERT_FALSE(after.Intersects(before));
	EXPECT_GT(reds(after), 0);
	EXPECT_EQ(reds(BRect(0, 0, 199, 59)), reds(after)) << "the value left a trace";
	EXPECT_GT(GreyPixels(title), 0) << "the title was not brought back";
}

// The defaults place values at fractional heights ("ValueCoord" (290, 18.462402)): a text
// moved from such a place leaves not a single pixel of its glyphs' edges behind, whether it
// was dragged away or sent there by another chart.
TEST_F(ChartPointerTest, AValueMovedFromAFractionalPlaceLeavesNoEdgePixels)
{
	ShowPlain();
	Feed(chart, 3);
	ASSERT_TRUE(window->Lock());
	chart->SetShowTitle(false);
	// As the defaults draw values: cyan, its edges blending a quarter of the way from the
	// background.
	chart->SetValueColor({0, 200, 200, 255});
	chart->SetValueAATarget(ChartView::AA_TARGET_BACKGROUND);
	chart->SetValueAAValue(0.25f);
	FFont font(chart->ValueFont());
	(void)font.SetFamilyAndStyle("Swis721 BT", "Roman");
	chart->SetValueFont(&font);
	const BPoint places[] = {BPoint(110, 18.462402f), BPoint(110.5f, 40.75f), BPoint(110.3f, 30.2f)};
	window->Unlock();
	for (BPoint place : places) {
		SCOPED_TRACE(testing::Message() << place.x << ", " << place.y);
		ASSERT_TRUE(window->Lock());
		BMessage at;
		at.AddPoint("ValueCoord", place);
		chart->LoadPrefsFrom(&at);
		chart->Draw();
		const BRect drawn = chart->ValueRect();
		BPoint away(5, 54);
		chart->TrackValue(away);
		window->Unlock();
		Settle(window);
		// The old place, a pixel wider on every side, is the background again.
		int32 left = 0;
		for (int32 y = int32(drawn.top) - 1; y <= int32(drawn.bottom) + 1; y++) {
			for (int32 x = int32(drawn.left) - 1; x <= int32(drawn.right) + 1; x++)
				left += !SameRgb(At(id, x, y), kBlack);
		}
		EXPECT_EQ(left, 0) << "pixels of the value left at its old place";
	}
	// Erasing as far as the glyphs reach, a value at the top edge takes no border with it.
	constexpr rgb_color kBorder = {90, 200, 90, 255};
	ASSERT_TRUE(window->Lock());
	chart->SetBorderColor(kBorder);
	chart->SetShowBorder(true);
	BPoint top(110, 0);
	chart->TrackValue(top);
	BPoint away(5, 54);
	chart->TrackValue(away);
	window->Unlock();
	Settle(window);
	int32 border = 0;
	for (int32 x = 100; x <= 170; x++)
		border += SameRgb(At(id, x, 0), kBorder);
	EXPECT_EQ(border, 71) << "the border lost pixels where the value was";
}

TEST_F(ChartPointerTest, DragsStayInsideTheChart)
{
	ShowPlain();
	Feed(chart, 3);   // a value text
	ASSERT_TRUE(window->Lock());
	chart->SetTitle("Load", 0);
	const float titleWidth = chart->TitleFont().StringWidth("Load");
	const float valueWidth = chart->ValueFont().StringWidth(chart->ValueText());
	ASSERT_GT(valueWidth, 0);
	font_height title;
	font_height value;
	chart->TitleFont().GetHeight(&title);
	chart->ValueFont().GetHeight(&value);
	struct Case {
		BPoint to;
		BPoint title;
		BPoint value;
	};
	const Case cases[] = {
		{BPoint(-20, 30), BPoint(1, 30), BPoint(1, 30)},
		{BPoint(0.5f, 30), BPoint(1, 30), BPoint(1, 30)},
		{BPoint(500, 30), BPoint(199 - titleWidth - 1, 30), BPoint(199 - valueWidth - 1, 30)},
		{BPoint(50, -5), BPoint(50, title.ascent + 1), BPoint(50, value.ascent + 1)},
		{BPoint(50, 500), BPoint(50, 59 - title.descent - 1), BPoint(50, 59 - value.descent - 1)},
		{BPoint(-9, 900), BPoint(1, 59 - title.descent - 1), BPoint(1, 59 - value.descent - 1)},
		{BPoint(40, 25), BPoint(40, 25), BPoint(40, 25)},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << c.to.x << ", " << c.to.y);
		BPoint point = c.to;
		chart->TrackTitle(point);
		EXPECT_EQ(point, c.title);
		EXPECT_EQ(chart->TitlePos(), c.title);
		point = c.to;
		chart->TrackValue(point);
		EXPECT_EQ(point, c.value);
		EXPECT_EQ(chart->ValuePos(), c.value);
	}
	window->Unlock();
}

TEST_F(ChartPointerTest, APressTakesTheValueOverTheTitleAndNeverAHiddenText)
{
	ShowPlain();
	Feed(chart, 3);
	ASSERT_TRUE(window->Lock());
	chart->SetTitle("Load average", 0);
	BMessage place;
	place.AddPoint("TitleCoord", BPoint(1, 20));
	place.AddPoint("ValueCoord", BPoint(10, 20));
	chart->LoadPrefsFrom(&place);
	chart->Draw();
	const BRect both = chart->TitleRect() & chart->ValueRect();
	window->Unlock();
	ASSERT_TRUE(both.IsValid());
	const BPoint inBoth(std::floor((both.left + both.right) / 2), std::floor((both.top + both.bottom) / 2));

	struct Step {
		const char* name;
		bool showTitle;
		bool showValue;
		bool titleMoves;
		bool valueMoves;
	} steps[] = {
		{"both shown", true, true, false, true},
		{"the value hidden", true, false, true, false},
		{"both hidden", false, false, false, false},
	};
	for (const Step& step : steps) {
		SCOPED_TRACE(step.name);
		ASSERT_TRUE(window->Lock());
		chart->SetShowTitle(step.showTitle);
		chart->SetShowValue(step.showValue);
		chart->LoadPrefsFrom(&place);
		chart->Draw();
		window->Unlock();
		Press(inBoth);
		Settle(window);
		if (step.titleMoves || step.valueMoves) {
			ASSERT_TRUE(WaitUntil([] { return Runs("MouseTracker"); }));
		}
		fDisplay->InjectMouseMoved(id, BPoint(60, 40));
		snooze(120000);   // two polls of the tracker, if one runs
		fDisplay->InjectMouseUp(id, BPoint(60, 40));
		ASSERT_TRUE(WaitUntil([] { return !Runs("MouseTracker"); }));
		ASSERT_TRUE(window->Lock());
		EXPECT_EQ(chart->TitlePos() == BPoint(60, 40), step.titleMoves);
		EXPECT_EQ(chart->ValuePos() == BPoint(60, 40), step.valueMoves);
		window->Unlock();
	}
}

class ChartResizerTest : public ChartPointerTest {
protected:
	// A replicant of bounds (0, 0, 100, 30) at the left-top of a host window of 300 x 200.
	ChartView* ShowReplicant()
	{
		// No texts: the corner is the replicant's own.
		ChartView model;
		model.SetShowTitle(false);
		model.SetShowValue(false);
		BMessage archive;
		EXPECT_EQ(model.Archive(&archive), B_OK);
		auto* replicant = static_cast<ChartView*>(ChartView::Instantiate(&archive));
		window = new BWindow(BRect(50, 50, 349, 249), "host", B_TITLED_WINDOW, 0);
		window->AddChild(replicant);
		id = Show(window);
		Settle(window);
		chart = replicant;
		return replicant;
	}

	BRect Bounds()
	{
		return Locked([&] { return chart->Bounds(); });
	}
};

TEST_F(ChartResizerTest, AReplicantFollowsThePointerAtItsCornerDownTo20By20)
{
	RunWithKez([&] {
		ShowReplicant();
		Press(BPoint(98, 28));   // 2.8 from the corner (100, 30)
		ASSERT_TRUE(WaitUntil([] { return Runs("Chart Resizer"); }));
		fDisplay->InjectMouseMoved(id, BPoint(150, 80));
		EXPECT_TRUE(WaitUntil([&] { return Bounds() == BRect(0, 0, 150, 80); }));
		fDisplay->InjectMouseMoved(id, BPoint(-40, -10));   // above and left of its origin
		EXPECT_TRUE(WaitUntil([&] { return Bounds() == BRect(0, 0, 20, 20); }));
		fDisplay->InjectMouseMoved(id, BPoint(25, 18));
		EXPECT_TRUE(WaitUntil([&] { return Bounds() == BRect(0, 0, 25, 20); }));
		fDisplay->InjectMouseUp(id, BPoint(25, 18));
		ASSERT_TRUE(WaitUntil([] { return !Runs("Chart Resizer"); }));
		fDisplay->InjectMouseMoved(id, BPoint(90, 90));
		Settle(window);
		EXPECT_EQ(Bounds(), BRect(0, 0, 25, 20));

		// Exactly 6.0 from the corner (25, 20) is too far; just inside it is not.
		struct Case {
			BPoint press;
			bool resizes;
		};
		for (Case c : {Case{BPoint(19, 20), false}, Case{BPoint(25, 14), false},
				 Case{BPoint(21, 16), true}}) {
			SCOPED_TRACE(testing::Message() << c.press.x << ", " << c.press.y);
			Press(c.press);
			Settle(window);
			EXPECT_EQ(Runs("Chart Resizer"), c.resizes);
			fDisplay->InjectMouseMoved(id, BPoint(60, 50));
			snooze(50000);
			fDisplay->InjectMouseUp(id, BPoint(60, 50));
			ASSERT_TRUE(WaitUntil([] { return !Runs("Chart Resizer"); }));
			EXPECT_EQ(Bounds(), c.resizes ? BRect(0, 0, 60, 50) : BRect(0, 0, 25, 20));
			if (c.resizes) {
				ASSERT_TRUE(window->Lock());
				chart->ResizeTo(25, 20);
				window->Unlock();
			}
		}
	});
}

TEST_F(ChartResizerTest, AChartInKezHasNoResizeCorner)
{
	ShowPlain();
	Press(BPoint(198, 58));
	Settle(window);
	EXPECT_FALSE(Runs("Chart Resizer"));
	fDisplay->InjectMouseMoved(id, BPoint(120, 30));
	snooze(50000);
	fDisplay->InjectMouseUp(id, BPoint(120, 30));
	Settle(window);
	EXPECT_EQ(Bounds(), BRect(0, 0, 199, 59));
}

TEST_F(ChartResizerTest, TheResizerEndsWhenTheHostTakesTheChartAwayOrQuits)
{
	RunWithKez([&] {
		for (bool quits : {false, true}) {
			SCOPED_TRACE(quits ? "host quits" : "chart removed");
			ChartView* replicant = ShowReplicant();
			Press(BPoint(99, 29));
			ASSERT_TRUE(WaitUntil([] { return Runs("Chart Resizer"); }));
			fDisplay->InjectMouseMoved(id, BPoint(120, 60));
			ASSERT_TRUE(WaitUntil([&] { return Bounds() == BRect(0, 0, 120, 60); }));
			ASSERT_TRUE(window->Lock());
			if (quits) {
				window->Quit();
				window = nullptr;
			} else {
				window->RemoveChild(replicant);
				window->Unlock();
			}
			// The button is still down: only the chart's going ends the thread.
			ASSERT_TRUE(WaitUntil([] { return !Runs("Chart Resizer"); }));
			if (!quits) {
				fDisplay->InjectMouseMoved(id, BPoint(150, 90));
				fDisplay->InjectMouseUp(id, BPoint(150, 90));
				EXPECT_EQ(replicant->Bounds(), BRect(0, 0, 120, 60));
				delete replicant;
				ASSERT_TRUE(window->Lock());
				window->Quit();
				window = nullptr;
			}
		}
	});
}

}  // namespace
}  // namespace charts_test
