// BSlider: value follows drags and keys, and the messages it sends while doing so.
#include "kit/interface/Slider.h"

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

}  // namespace
}  // namespace kit::test
