// BTextView: line layout with tab stops and wrapping, and what it draws.
#include "kit/interface/TextView.h"

#include "tests/kit/interface/ControlTestSupport.h"

namespace kit::test {
namespace {

TEST(TextViewLayout, TextLinesAndWrapping)
{
	BTextView view(BRect(0, 0, 399, 199), "t", BRect(0, 0, 399, 199), B_FOLLOW_ALL,
		B_WILL_DRAW);
	EXPECT_STREQ(view.Text(), "");
	EXPECT_EQ(view.CountLines(), 1);
	view.SetText("one\ntwo\n\nfour");
	EXPECT_EQ(view.TextLength(), 13);
	EXPECT_EQ(view.CountLines(), 4);
	view.SetText("abcdef", 3);
	EXPECT_STREQ(view.Text(), "abc");
	view.SetText(nullptr);
	EXPECT_STREQ(view.Text(), "");

	// A narrow text rectangle wraps at spaces; without wrap the line stays whole.
	view.SetText("alpha beta gamma delta epsilon");
	view.SetTextRect(BRect(0, 0, view.StringWidth("alpha beta "), 199));
	EXPECT_GE(view.CountLines(), 3);
	view.SetWordWrap(false);
	EXPECT_EQ(view.CountLines(), 1);
	// A long word in a tiny rectangle is cut, never looped on.
	view.SetWordWrap(true);
	view.SetTextRect(BRect(0, 0, 1, 10));
	view.SetText("\xc3\xa9\xc3\xa9\xc3\xa9");
	EXPECT_EQ(view.CountLines(), 3);

	view.MakeEditable(false);
	view.MakeSelectable(false);
	EXPECT_FALSE(view.IsEditable());
	EXPECT_FALSE(view.IsSelectable());
	view.SetTabWidth(-5);
	EXPECT_EQ(view.TabWidth(), 1);
}

class TextViewTest : public ControlTest {};

TEST_F(TextViewTest, TabsAlignColumnsOfText)
{
	MakeWindow(300, 80);
	auto* view = new BTextView(fPanel->Bounds(), "t", BRect(10, 5, 290, 75), B_FOLLOW_ALL,
		B_WILL_DRAW);
	view->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	view->SetTabWidth(100);
	view->SetText("a\tX\nlonger text\tX");
	fPanel->AddChild(view);   // the panel owns it
	ShowWindow();
	// The X after each tab starts at the same stop: the column x = 110 has dark pixels on
	// both lines, the column before the stop has none.
	auto darkIn = [&](int32 x, int32 top, int32 bottom) {
		for (int32 y = top; y <= bottom; y++) {
			if (At(fId, x, y).red < 128)
				return true;
		}
		return false;
	};
	float line = Locked([&] { return view->LineHeight(); });
	for (int32 i = 0; i < 2; i++) {
		int32 top = 5 + int32(i * line);
		int32 bottom = top + int32(line) - 1;
		bool found = false;
		for (int32 x = 110; x < 118 && !found; x++)
			found = darkIn(x, top, bottom);
		EXPECT_TRUE(found) << "line " << i;
		EXPECT_FALSE(darkIn(108, top, bottom)) << "line " << i;
	}
}

}  // namespace
}  // namespace kit::test
