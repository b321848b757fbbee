// BSlider: value follows drags and keys, and the messages it sends while doing so; the
// standing slider's drawing and travel, and rounding to the nearest value.
#include "kit/interface/Slider.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "tests/kit/interface/ControlTestSupport.h"

namespace kit::test {
namespace {

constexpr uint32 kChanged = 'chgd';
constexpr uint32 kModified = 'modf';

class SliderTest : public ControlTest {
protected:
	BSlider* MakeSlider(int32 min, int32 max)
	{
		MakeWindow(260, 100);
		auto* slider = Add(new BSlider(BRect(10, 10, 210, 60), "s", "Delay",
			new BMessage(kChanged), min, max, B_TRIANGLE_THUMB));
		slider->SetLimitLabels("0", "100");
		slider->SetHashMarks(B_HASH_MARKS_BOTTOM);
		slider->SetHashMarkCount(10);
		ShowWindow();
		return slider;
	}

	// The window x of value `value` (the thumb's centre), at the bar's height.
	BPoint ValuePoint(BSlider* slider, float fraction)
	{
		// The bar runs from 7 to width - 7 with one pixel of frame at each end.
		float width = Locked([&] { return slider->Bounds().Width(); });
		float left = 8;
		float span = (width - 7) - 7 - 2;
		return WindowPoint(slider, BPoint(left + fraction * span, 25));
	}
};

TEST_F(SliderTest, DragSendsAsTheValueChangesAndFollowsThePointer)
{
	BSlider* slider = MakeSlider(0, 100);
	fDisplay->InjectMouseDown(fId, ValuePoint(slider, 0.5f), B_PRIMARY_MOUSE_BUTTON);
	fDisplay->InjectMouseMoved(fId, ValuePoint(slider, 0.75f));
	fDisplay->InjectMouseMoved(fId, ValuePoint(slider, 0.75f));   // no change, no message
	fDisplay->InjectMouseMoved(fId, ValuePoint(slider, 2.0f));    // clamped at the end
	fDisplay->InjectMouseUp(fId, ValuePoint(slider, 2.0f));
	Sync();
	EXPECT_EQ(fLog->Values(), (std::vector<int32>{50, 75, 100}));
	EXPECT_EQ(fLog->Codes(), (std::vector<uint32>(3, kChanged)));
	EXPECT_EQ(Locked([&] { return slider->Value(); }), 100);
	EXPECT_FLOAT_EQ(Locked([&] { return slider->Position(); }), 1.0f);
}

TEST_F(SliderTest, ModificationMessageDuringDragMainMessageOnRelease)
{
	BSlider* slider = MakeSlider(0, 100);
	Locked([&] { slider->SetModificationMessage(new BMessage(kModified)); return 0; });
	fDisplay->InjectMouseDown(fId, ValuePoint(slider, 0.2f), B_PRIMARY_MOUSE_BUTTON);
	fDisplay->InjectMouseMoved(fId, ValuePoint(slider, 0.4f));
	fDisplay->InjectMouseUp(fId, ValuePoint(slider, 0.4f));
	Sync();
	EXPECT_EQ(fLog->Codes(), (std::vector<uint32>{kModified, kModified, kChanged}));
	EXPECT_EQ(fLog->Values(), (std::vector<int32>{20, 40, 40}));
}

TEST_F(SliderTest, KeysStepWithinTheRange)
{
	BSlider* slider = MakeSlider(2, 200);
	Focus(slider);
	struct Case {
		const char* key;
		int32 expected;
	};
	const Case cases[] = {
		{"\x1d", 3}, {"\x1e", 4}, {"\x1c", 3}, {"\x1f", 2},
		{"\x1c", 2},             // already at the minimum: nothing sent
		{"\x04", 200}, {"\x1d", 200}, {"\x01", 2},
	};
	std::vector<int32> sent;
	int32 previous = 2;
	for (const Case& c : cases) {
		Type(c.key);
		Sync();
		EXPECT_EQ(Locked([&] { return slider->Value(); }), c.expected) << int(c.key[0]);
		if (c.expected != previous)
			sent.push_back(c.expected);
		previous = c.expected;
	}
	EXPECT_EQ(fLog->Values(), sent);
}

TEST_F(SliderTest, DisabledSliderIgnoresDragAndKeys)
{
	BSlider* slider = MakeSlider(0, 100);
	Locked([&] { slider->SetEnabled(false); return 0; });
	Focus(slider);
	fDisplay->InjectMouseDown(fId, ValuePoint(slider, 0.5f), B_PRIMARY_MOUSE_BUTTON);
	fDisplay->InjectMouseUp(fId, ValuePoint(slider, 0.5f));
	Type("\x1d");
	Sync();
	EXPECT_TRUE(fLog->Messages().empty());
	EXPECT_EQ(Locked([&] { return slider->Value(); }), 0);
}

TEST(SliderValues, PositionAndLimits)
{
	BSlider slider(BRect(0, 0, 200, 50), nullptr, nullptr, nullptr, 200, 0);   // reversed
	int32 min, max;
	slider.GetLimits(&min, &max);
	EXPECT_EQ(min, 0);
	EXPECT_EQ(max, 200);
	// Positions round to the nearest value; out-of-range values clamp.
	slider.SetPosition(0.0381f);
	EXPECT_EQ(slider.Value(), 8);
	slider.SetPosition(std::numeric_limits<float>::quiet_NaN());
	EXPECT_EQ(slider.Value(), 8);
	slider.SetValue(500);
	EXPECT_EQ(slider.Value(), 200);
	slider.SetLimits(10, 50);
	EXPECT_EQ(slider.Value(), 50);
	EXPECT_FLOAT_EQ(slider.Position(), 1.0f);
	BSlider flat(BRect(0, 0, 200, 50), nullptr, nullptr, nullptr, 5, 5);
	EXPECT_EQ(flat.Position(), 0);   // an empty range never divides by zero
	// The parts below the bar make the slider taller.
	float bare, full;
	slider.GetPreferredSize(nullptr, &bare);
	slider.SetLabel("Delay");
	slider.SetLimitLabels("0", "5 sec");
	slider.SetHashMarks(B_HASH_MARKS_BOTH);
	slider.GetPreferredSize(nullptr, &full);
	EXPECT_GT(full, bare + 25);
}

// A standing slider 61 x 221 pixels: label row, max's limit label, the bar, min's label.
// Its numbers, from the layout as a user sees it (L is the font's line height): the label row
// takes L + 2 pixels and max's label L + 1, then half a thumb (6) before the bar starts; at
// the bottom min's label takes L + 1 and half a thumb lies below the bar. The bar is 6 wide in
// the middle of the width; min sits one pixel inside its bottom end, max one inside its top.
class VerticalSliderTest : public SliderTest {
protected:
	BSlider* MakeVertical(int32 min, int32 max)
	{
		MakeWindow(120, 260);
		auto* slider = Add(new BSlider(BRect(10, 10, 70, 230), "v", "Level",
			new BMessage(kChanged), min, max, B_TRIANGLE_THUMB));
		slider->SetOrientation(B_VERTICAL);
		slider->SetLimitLabels("0", "Top");
		slider->SetHashMarks(B_HASH_MARKS_BOTH);
		slider->SetHashMarkCount(5);
		ShowWindow();
		float line = Locked([&] { return ControlLook::FontLineHeight(slider); });
		fMaxY = (line + 2) + (line + 1) + 6 + 1;
		fMinY = 220 - (line + 1) - 6 - 1;
		return slider;
	}

	// The window point `travel` pixels up from min, on the bar's middle column.
	BPoint Up(BSlider* slider, float travel)
	{
		return WindowPoint(slider, BPoint(30, fMinY - travel));
	}

	float fMaxY = 0;
	float fMinY = 0;
};

TEST_F(VerticalSliderTest, TheThumbStandsAtItsValueAndTheBarRunsUpwards)
{
	BSlider* slider = MakeVertical(0, 100);
	rgb_color face = ControlLook::ControlColor();
	// Inside the triangle, five pixels right of its tip (which rests at x 32).
	auto thumbAt = [&](float y) {
		BPoint where = WindowPoint(slider, BPoint(37, y));
		return fDisplay->ColorAt(fId, int32(where.x), int32(where.y)) == face;
	};
	EXPECT_TRUE(thumbAt(fMinY));
	EXPECT_FALSE(thumbAt(fMaxY));
	Locked([&] { slider->SetValue(100); return 0; });
	Sync();
	EXPECT_TRUE(thumbAt(fMaxY));
	EXPECT_FALSE(thumbAt(fMinY));
	Locked([&] { slider->SetValue(50); return 0; });
	Sync();
	EXPECT_TRUE(thumbAt(std::round((fMinY + fMaxY) / 2)));
	if (const char* folder = getenv("KEZ_SCREENSHOT_DIR"))
		fDisplay->SavePng(fId, (std::string(folder) + "/kez-vertical-slider.png").c_str());

	// A press on the bar jumps there; dragging up raises the value, past the end clamps.
	float span = fMinY - fMaxY;
	fDisplay->InjectMouseDown(fId, Up(slider, span / 4), B_PRIMARY_MOUSE_BUTTON);
	fDisplay->InjectMouseMoved(fId, Up(slider, span * 3 / 4));
	fDisplay->InjectMouseMoved(fId, Up(slider, span + 40));
	fDisplay->InjectMouseMoved(fId, Up(slider, -40));
	fDisplay->InjectMouseUp(fId, Up(slider, -40));
	Sync();
	EXPECT_EQ(fLog->Values(), (std::vector<int32>{25, 75, 100, 0}));

	// Up raises, Down lowers.
	Focus(slider);
	Type("\x1e");
	Type("\x1e");
	Type("\x1f");
	Sync();
	EXPECT_EQ(Locked([&] { return slider->Value(); }), 1);
}

// A point between two values takes the nearer one. On 0..200 each pixel is worth more than a
// value, so some pixels fall past the middle of a step: truncating would lose them.
TEST_F(VerticalSliderTest, PositionsRoundToTheNearestValue)
{
	BSlider* slider = MakeVertical(0, 200);
	float span = fMinY - fMaxY;
	ASSERT_LT(span, 200);
	int32 pastHalf = 0;
	for (int32 travel = 1; travel <= 12; travel++) {
		double exact = travel * 200.0 / span;
		pastHalf += exact - std::floor(exact) >= 0.5 ? 1 : 0;
		// Taken at min's thumb and dragged there (a press near the thumb only grabs it).
		Locked([&] { slider->SetValue(0); return 0; });
		fDisplay->InjectMouseDown(fId, Up(slider, 0), B_PRIMARY_MOUSE_BUTTON);
		fDisplay->InjectMouseMoved(fId, Up(slider, float(travel)));
		fDisplay->InjectMouseUp(fId, Up(slider, float(travel)));
		Sync();
		EXPECT_EQ(Locked([&] { return slider->Value(); }), int32(std::lround(exact)))
			<< "travel " << travel;
	}
	EXPECT_GT(pastHalf, 0);
}

TEST_F(VerticalSliderTest, PreferredSizeIsNarrowAndAsTallAsGiven)
{
	BSlider* slider = MakeVertical(0, 100);
	float width = 0;
	float height = 0;
	Locked([&] { slider->GetPreferredSize(&width, &height); return 0; });
	EXPECT_EQ(height, 220);
	EXPECT_LT(width, 60);
	EXPECT_GE(width, Locked([&] { return slider->StringWidth("Level"); }) - 1);
}

}  // namespace
}  // namespace kit::test
