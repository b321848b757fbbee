// BScrollBar, BScrollView and BView scrolling on the headless display: a list in a scroll view
// keeps the bar fitting its rows; the wheel, the arrows, the trough and a thumb drag scroll it,
// a held arrow or trough repeats;
// a scrolled view draws and hit-tests its content at the new origin.
#include <cmath>
#include <string>

#include "kit/interface/AutoRepeat.h"
#include "kit/interface/ListView.h"
#include "kit/interface/ScrollBar.h"
#include "kit/interface/ScrollView.h"
#include "kit/interface/StringItem.h"
#include "kit/kernel/OS.h"
#include "tests/kit/interface/ListsTestSupport.h"

namespace kit::test {
namespace {

class ScrollBarTest : public ListsTest {
protected:
	// A 50-row list 200 pixels high in a scroll view with a vertical bar.
	void ShowList()
	{
		MakeWindow(300, 260);
		fList = new BListView(BRect(10, 10, 200, 209), "list");
		for (int i = 0; i < 50; i++)
			fList->AddItem(new BStringItem(("row " + std::to_string(i)).c_str()));
		fScroll = new BScrollView("scroll", fList, B_FOLLOW_ALL, 0, false, true);
		fPanel->AddChild(fScroll);
		fBar = fScroll->ScrollBar(B_VERTICAL);
		ShowWindow();
	}

	float Value() { return Locked([&] { return fBar->Value(); }); }
	float ListTop() { return Locked([&] { return fList->Bounds().top; }); }
	float RowHeight() { return Locked([&] { return fList->ItemFrame(0).Height() + 1; }); }
	float MaxValue()
	{
		return Locked([&] {
			float min = 0;
			float max = 0;
			fBar->GetRange(&min, &max);
			return max;
		});
	}

	BListView* fList = nullptr;     // owned by the scroll view
	BScrollView* fScroll = nullptr; // owned by the window
	BScrollBar* fBar = nullptr;     // owned by the scroll view
};

TEST_F(ScrollBarTest, TheBarFitsTheListInsideTheScrollView)
{
	ShowList();
	Locked([&] {
		// The scroll view took the list's place and grew round it by the border and the bar.
		EXPECT_EQ(fScroll->Frame(), BRect(8, 8, 202 + B_V_SCROLL_BAR_WIDTH, 211));
		EXPECT_EQ(fList->Frame(), BRect(2, 2, 192, 201));
		EXPECT_EQ(fBar->Frame().left, fList->Frame().right + 1);
		EXPECT_EQ(fBar->Target(), fList);
		EXPECT_EQ(BScrollBar::ForTarget(fList, B_VERTICAL), fBar);
		EXPECT_EQ(BScrollBar::ForTarget(fList, B_HORIZONTAL), nullptr);
		return 0;
	});
	float rows = 50 * RowHeight();
	EXPECT_EQ(MaxValue(), rows - 200);
	EXPECT_NEAR(Locked([&] { return fBar->Proportion(); }), 200 / rows, 1e-4);
	// Fewer rows: less to scroll; a list that fits has nothing to scroll.
	Locked([&] {
		for (int i = 0; i < 40; i++)
			delete fList->RemoveItem(int32(0));
		return 0;
	});
	EXPECT_EQ(MaxValue(), 0);
	EXPECT_EQ(Locked([&] { return fBar->Proportion(); }), 1);
}

TEST_F(ScrollBarTest, TheWheelScrollsTheListAndStopsAtTheEnds)
{
	ShowList();
	Wheel(fList, BPoint(50, 50), 1);
	EXPECT_EQ(Value(), 3 * RowHeight());
	EXPECT_EQ(ListTop(), 3 * RowHeight());
	// Turned over the bar, too.
	Wheel(fBar, BPoint(5, 100), 2);
	EXPECT_EQ(ListTop(), 9 * RowHeight());
	// (Points in the list's coordinates move with its content.)
	Wheel(fList, BPoint(50, ListTop() + 50), 1000);
	EXPECT_EQ(ListTop(), MaxValue());
	Wheel(fList, BPoint(50, ListTop() + 50), -1000);
	EXPECT_EQ(ListTop(), 0);
	// A scrolled list still finds the row under the pointer.
	Wheel(fList, BPoint(50, 50), 1);
	Click(fList, BPoint(50, ListTop() + 1));
	EXPECT_EQ(Locked([&] { return fList->CurrentSelection(); }), 3);
}

TEST_F(ScrollBarTest, ArrowsStepTheTroughPagesAndTheThumbDrags)
{
	ShowList();
	BRect bar = Locked([&] { return fBar->Bounds(); });
	float small = 0;
	float large = 0;
	Locked([&] {
		fBar->GetSteps(&small, &large);
		return 0;
	});
	EXPECT_EQ(small, RowHeight());

	Click(fBar, BPoint(5, bar.bottom - 3));   // the lower arrow
	EXPECT_EQ(Value(), small);
	Click(fBar, BPoint(5, 3));                // the upper arrow
	EXPECT_EQ(Value(), 0);
	Click(fBar, BPoint(5, bar.bottom - 25));  // the trough below the thumb
	EXPECT_EQ(Value(), large);
	EXPECT_EQ(ListTop(), large);

	// Dragging the thumb to the bottom scrolls to the end; half way back, to about the middle.
	Locked([&] {
		fBar->SetValue(0);
		return 0;
	});
	float arrows = bar.Width() + 1;
	BPoint thumb(5, arrows + 4);
	Drag(fBar, thumb, thumb + BPoint(0, 500));
	EXPECT_EQ(Value(), MaxValue());
	float travel = (bar.Height() + 1 - 2 * arrows)
		- Locked([&] { return std::round((bar.Height() + 1 - 2 * arrows) * fBar->Proportion()); });
	BPoint bottomThumb(5, bar.bottom - arrows - 4);
	Drag(fBar, bottomThumb, bottomThumb - BPoint(0, travel / 2));
	EXPECT_NEAR(Value(), MaxValue() / 2, MaxValue() / travel + 1);
	EXPECT_EQ(ListTop(), std::round(Value()));
}

// The timing of a held button, on a clock of the test's own: nothing until the delay, then
// one repeat per interval; a stalled caller catches up by a little, not by a leap; Stop ends it.
TEST(AutoRepeatTiming, DelayThenSteadyRepeats)
{
	AutoRepeat repeat(300000, 50000);
	EXPECT_EQ(repeat.Take(1000000), 0);   // not started
	repeat.Start(1000000);
	struct Step {
		bigtime_t at;
		int32 repeats;
	};
	const Step steps[] = {
		{1000000, 0}, {1299999, 0}, {1300000, 1}, {1310000, 0}, {1349999, 0}, {1350000, 1},
		{1400000, 1}, {1420000, 0}, {1450000, 1},
		{1900000, AutoRepeat::kMaxBurst},   // a stall of half a second
		{1950000, 1},
	};
	for (const Step& step : steps)
		EXPECT_EQ(repeat.Take(step.at), step.repeats) << step.at;
	repeat.Stop();
	EXPECT_EQ(repeat.Take(2500000), 0);
	repeat.Start(3000000);   // a new press starts afresh
	EXPECT_EQ(repeat.Take(3299999), 0);
	EXPECT_EQ(repeat.Take(3300000), 1);
}

// Holding the lower arrow: one step at once, none more before the delay, then more while
// held; none after the release. Holding in the trough pages until the thumb reaches the
// pointer, and no further.
TEST_F(ScrollBarTest, AHeldArrowOrTroughRepeats)
{
	ShowList();
	BRect bar = Locked([&] { return fBar->Bounds(); });
	float small = RowHeight();
	BPoint arrow = WindowPoint(fBar, BPoint(5, bar.bottom - 3));
	bigtime_t pressed = system_time();
	fDisplay->InjectMouseDown(fId, arrow, B_PRIMARY_MOUSE_BUTTON);
	Sync();
	EXPECT_EQ(Value(), small);
	snooze(150000);
	if (system_time() - pressed < AutoRepeat::kDelay) {   // too slow a machine proves nothing
		EXPECT_EQ(Value(), small);
	}
	EXPECT_TRUE(WaitUntil([&] { return Value() >= 4 * small; }));
	fDisplay->InjectMouseUp(fId, arrow);
	Sync();
	float released = Value();
	snooze(2 * AutoRepeat::kInterval);
	EXPECT_EQ(Value(), released);

	// The trough: press near the bottom, with the thumb at the top.
	Locked([&] { fBar->SetValue(0); return 0; });
	BPoint trough = WindowPoint(fBar, BPoint(5, bar.bottom - 30));
	fDisplay->InjectMouseDown(fId, trough, B_PRIMARY_MOUSE_BUTTON);
	auto thumbUnderPointer = [&] {
		return Locked([&] {
			// Where the thumb's lower end is: the trough below the upper arrow, scaled.
			float arrows = bar.Width() + 1;
			float length = bar.Height() + 1 - 2 * arrows;
			float thumb = std::max(12.0f, std::round(length * fBar->Proportion()));
			float min = 0;
			float max = 0;
			fBar->GetRange(&min, &max);
			float top = arrows + (max > min ? fBar->Value() / (max - min) : 0) * (length - thumb);
			return top + thumb > bar.bottom - 30;
		});
	};
	EXPECT_TRUE(WaitUntil(thumbUnderPointer));
	float reached = Value();
	snooze(4 * AutoRepeat::kInterval);
	EXPECT_EQ(Value(), reached);
	EXPECT_LT(reached, MaxValue());
	fDisplay->InjectMouseUp(fId, trough);
	Sync();
}

TEST_F(ScrollBarTest, AScrolledViewDrawsAndConvertsAtItsNewOrigin)
{
	MakeWindow(200, 200);
	auto* content = new BView(BRect(10, 10, 109, 109), "content", B_FOLLOW_NONE, 0);
	content->SetViewColor(kWhite);
	auto* child = new PaintView(BRect(0, 100, 49, 149), "child", kRed);
	content->AddChild(child);
	fPanel->AddChild(content);
	ShowWindow();
	EXPECT_EQ(At(fId, 15, 15), kWhite);

	Locked([&] {
		content->ScrollBy(0, 100);
		EXPECT_EQ(content->Bounds(), BRect(0, 100, 99, 199));
		EXPECT_EQ(child->ConvertToParent(BPoint(0, 0)), BPoint(0, 100));
		EXPECT_EQ(content->ConvertToParent(BPoint(0, 100)), BPoint(10, 10));
		EXPECT_EQ(child->ConvertToScreen(BPoint(0, 0)), content->ConvertToScreen(BPoint(0, 100)));
		return 0;
	});
	EXPECT_TRUE(WaitForColor(fId, 15, 15, kRed));
	EXPECT_EQ(At(fId, 65, 15), kWhite);
	EXPECT_EQ(Locked([&] { return fWindow->FindView(BPoint(15, 15)); }), child);
	// Non-finite and fractional positions are made whole.
	Locked([&] {
		content->ScrollTo(NAN, 20.6f);
		EXPECT_EQ(content->Bounds().LeftTop(), BPoint(0, 21));
		return 0;
	});
}

TEST_F(ScrollBarTest, DeletingEitherSideUnlinksTheOther)
{
	auto* target = new BView(BRect(0, 0, 99, 99), "target", B_FOLLOW_NONE, 0);
	auto* bar = new BScrollBar(BRect(0, 0, 13, 99), "bar", target, 0, 100, B_VERTICAL);
	auto* other = new BScrollBar(BRect(0, 0, 13, 99), "other", target, 0, 100, B_VERTICAL);
	// A second bar of the same orientation takes the target over.
	EXPECT_EQ(BScrollBar::ForTarget(target, B_VERTICAL), other);
	EXPECT_EQ(bar->Target(), nullptr);
	delete target;
	EXPECT_EQ(other->Target(), nullptr);
	other->SetValue(50);   // scrolls nothing, and does not crash
	EXPECT_EQ(other->Value(), 50);
	delete other;
	delete bar;
	// Ranges stay sane whatever they are given.
	BScrollBar sane(BRect(0, 0, 13, 99), "sane", nullptr, 10, 5, B_VERTICAL);
	float min = 0;
	float max = 0;
	sane.GetRange(&min, &max);
	EXPECT_EQ(max, 10);
	sane.SetRange(0, NAN);
	sane.SetValue(INFINITY);
	EXPECT_EQ(sane.Value(), 0);
}

}  // namespace
}  // namespace kit::test
