// BColorControl: cells, entry fields and the packed value.
#include "kit/interface/ColorControl.h"

#include "kit/interface/TextControl.h"
#include "tests/kit/interface/ControlTestSupport.h"

namespace kit::test {
namespace {

constexpr uint32 kColor = 'colr';

class ColorControlTest : public ControlTest {
protected:
	BColorControl* MakeControl()
	{
		MakeWindow(400, 120);
		auto* control = Add(new BColorControl(BPoint(5, 5), B_CELLS_32x8, 8, "c",
			new BMessage(kColor)));
		ShowWindow();
		return control;
	}

	rgb_color Color(BColorControl* control)
	{
		return Locked([&] { return control->ValueAsColor(); });
	}

	// The centre of cell (column, row): one pixel of frame, then 8-pixel cells.
	BPoint Cell(int32 column, int32 row) { return BPoint(1 + column * 8 + 4, 1 + row * 8 + 4); }
};

TEST_F(ColorControlTest, CellClickGivesTheCellsColour)
{
	BColorControl* control = MakeControl();
	struct Case {
		int32 column, row;
		rgb_color color;
	};
	const Case cases[] = {
		{31, 0, make_color(255, 255, 255)},   // the grey ramp ends in white
		{31, 1, make_color(255, 0, 0)},       // then the red, green and blue ramps
		{31, 2, make_color(0, 255, 0)},
		{31, 3, make_color(0, 0, 255)},
		{0, 4, make_color(255, 0, 0)},        // the hues start at red
		{0, 0, make_color(0, 0, 0)},
	};
	for (const Case& c : cases) {
		Click(control, Cell(c.column, c.row));
		EXPECT_EQ(Color(control), c.color) << c.column << "," << c.row;
	}
	// What the window shows in that cell is that colour.
	BPoint where = WindowPoint(control, Cell(31, 2));
	EXPECT_TRUE(WaitForColor(fId, int32(where.x), int32(where.y), make_color(0, 255, 0)));
	std::vector<BMessage> messages = fLog->Messages();
	ASSERT_EQ(messages.size(), std::size(cases));
	EXPECT_EQ(uint32(messages[1].GetInt32("be:value", 0)), 0xff000000u);
	// The frame around the cells is not a cell.
	Click(control, BPoint(0, 0));
	EXPECT_EQ(fLog->Messages().size(), std::size(cases));
}

TEST_F(ColorControlTest, FieldsEditTheChannelsAndFollowTheValue)
{
	BColorControl* control = MakeControl();
	auto* red = Locked([&] { return static_cast<BTextControl*>(control->ChildAt(0)); });
	auto* blue = Locked([&] { return static_cast<BTextControl*>(control->ChildAt(2)); });
	Locked([&] { control->SetValue(make_color(10, 20, 30)); return 0; });
	EXPECT_STREQ(Locked([&] { return red->Text(); }), "10");
	Focus(blue);
	Type("\x08");   // "3": a change
	Type("9");      // "39"
	Type("9");      // "399": clamped to 255 and written back
	Type("x");      // not a digit: refused
	Sync();
	EXPECT_EQ(Color(control), make_color(10, 20, 255));
	EXPECT_STREQ(Locked([&] { return blue->Text(); }), "255");
	EXPECT_EQ(fLog->Codes(), (std::vector<uint32>(3, kColor)));
}

TEST_F(ColorControlTest, DisabledControlIgnoresClicksAndArrowsPickCells)
{
	BColorControl* control = MakeControl();
	Locked([&] { control->SetEnabled(false); return 0; });
	Click(control, Cell(31, 1));
	EXPECT_TRUE(fLog->Messages().empty());
	Locked([&] { control->SetEnabled(true); return 0; });
	Focus(control);
	Type("\x1d");   // from the first cell one to the right
	Type("\x1f");   // and one down: the second red
	Sync();
	EXPECT_EQ(Color(control), BColorControl::PaletteColor(33));
	EXPECT_EQ(fLog->Messages().size(), 2u);
}

TEST(ColorControlValue, PackingAndSize)
{
	BColorControl control(BPoint(0, 0), B_CELLS_32x8, 8, nullptr);
	control.SetValue(int32(0x11223344));   // the low byte is not part of the colour
	EXPECT_EQ(control.Value(), int32(0x11223300));
	EXPECT_EQ(control.ValueAsColor(), make_color(0x11, 0x22, 0x33, 255));
	// The grid of 32 x 8 cells of 8 pixels plus its frame, and the fields to its right.
	EXPECT_GE(control.Bounds().Width(), 32 * 8 + 1 + 40);
	EXPECT_GE(control.Bounds().Height(), 8 * 8 + 1);
	BColorControl odd(BPoint(0, 0), color_control_layout(7), -3, nullptr);
	EXPECT_EQ(odd.Layout(), B_CELLS_32x8);
	EXPECT_EQ(odd.CellSize(), 2);
	EXPECT_EQ(odd.CellColor(99, 0), make_color(0, 0, 0));
}

}  // namespace
}  // namespace kit::test
