// BTextView: line layout with tab stops and wrapping, what it draws, and selecting and
// editing with the keys and the pointer.
#include "kit/interface/TextView.h"

#include <cmath>

#include "kit/interface/ControlLook.h"
#include "kit/kernel/OS.h"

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

// Three lines: "alpha beta" (0..10), "gamma delta" (11..22), "epsilon" (23..30), in a view
// whose text rectangle starts at (10, 5).
class TextViewSelectionTest : public ControlTest {
protected:
	BTextView* MakeView(bool editable, bool selectable = true)
	{
		MakeWindow(300, 100);
		fView = new BTextView(fPanel->Bounds(), "t", BRect(10, 5, 290, 95), B_FOLLOW_ALL,
			B_WILL_DRAW | B_NAVIGABLE);
		fView->MakeEditable(editable);
		fView->MakeSelectable(selectable);
		fView->SetText(kText);
		fPanel->AddChild(fView);   // the panel owns it
		ShowWindow();
		Focus(fView);
		return fView;
	}

	std::pair<int32, int32> Selection()
	{
		int32 start = -1;
		int32 end = -1;
		Locked([&] { fView->GetSelection(&start, &end); return 0; });
		return {start, end};
	}

	// The window point of `offset`, in the middle of its line's height.
	BPoint At(int32 offset)
	{
		BPoint point = Locked([&] { return fView->PointAt(offset); });
		float line = Locked([&] { return fView->LineHeight(); });
		return WindowPoint(fView, point + BPoint(0, std::floor(line / 2)));
	}

	static constexpr const char* kText = "alpha beta\ngamma delta\nepsilon";
	BTextView* fView = nullptr;   // owned by the panel
};

TEST_F(TextViewSelectionTest, KeysWalkLinesAndSelect)
{
	MakeView(true);
	constexpr uint32 kShift = B_SHIFT_KEY;
	constexpr uint32 kCtrl = B_COMMAND_KEY | B_CONTROL_KEY;
	struct Key {
		const char* bytes;
		uint32 modifiers;
	};
	const Key top{"\x01", kCtrl}, down{"\x1f", 0}, up{"\x1e", 0};
	struct Case {
		std::vector<Key> keys;
		int32 start;
		int32 end;
		const char* text;   // null: unchanged
	};
	const Case cases[] = {
		{{top, {"\x1f", kShift}}, 0, 11, nullptr},
		{{top, {"\x04", kShift}}, 0, 10, nullptr},
		{{top, down, {"\x04", kShift}}, 11, 22, nullptr},
		{{top, down, down, {"\x04", kShift}}, 23, 30, nullptr},
		{{{"\x01", kShift | kCtrl}}, 0, 30, nullptr},
		{{{"\x1e", kShift}, {"\x1e", kShift}, {"\x1e", kShift}}, 0, 30, nullptr},
		{{top, {"\x1d", 0}, up}, 0, 0, nullptr},
		{{down}, 30, 30, nullptr},
		{{{"a", kCtrl}}, 0, 30, nullptr},
		{{{"a", kCtrl}, {"z", 0}}, 1, 1, "z"},
		{{top, {"\x04", kShift}, {"\n", 0}}, 1, 1, "\n\ngamma delta\nepsilon"},
		{{top, down, {"\x04", kShift}, {"\x08", 0}}, 11, 11, "alpha beta\n\nepsilon"},
		{{{"\x08", 0}, {"\x08", kCtrl}}, 23, 23, "alpha beta\ngamma delta\n"},
		{{top, {"\t", 0}}, 1, 1, "\talpha beta\ngamma delta\nepsilon"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
		Locked([&] {
			fView->SetText(kText);
			fView->Select(30, 30);
			return 0;
		});
		for (const Key& key : c.keys)
			Type(key.bytes, key.modifiers);
		Sync();
		EXPECT_EQ(Selection(), std::make_pair(c.start, c.end));
		EXPECT_EQ(Locked([&] { return std::string(fView->Text()); }),
			c.text != nullptr ? c.text : kText);
	}
}

TEST_F(TextViewSelectionTest, ShownTextSelectsButTakesNoTyping)
{
	MakeView(false);
	Type("\x01", B_COMMAND_KEY | B_CONTROL_KEY);
	Type("\x04", B_SHIFT_KEY);
	Type("z");
	Type("\x08");
	Sync();
	EXPECT_EQ(Selection(), std::make_pair(0, 10));
	EXPECT_STREQ(Locked([&] { return fView->Text(); }), kText);
	EXPECT_FALSE(Locked([&] { return fView->ReplaceSelection("x", 1); }));
	EXPECT_EQ(Locked([&] { return fView->SelectedText(); }), "alpha beta");
}

TEST_F(TextViewSelectionTest, ANonSelectableViewIgnoresKeysAndPointer)
{
	MakeView(false, false);
	Type("a", B_COMMAND_KEY | B_CONTROL_KEY);
	fDisplay->InjectMouseDown(fId, At(0), B_PRIMARY_MOUSE_BUTTON);
	fDisplay->InjectMouseMoved(fId, At(20));
	fDisplay->InjectMouseUp(fId, At(20));
	Sync();
	EXPECT_EQ(Selection(), std::make_pair(30, 30));
}

TEST_F(TextViewSelectionTest, ThePointerSelectsAcrossLinesByWordsAndByLines)
{
	MakeView(true);
	fDisplay->InjectMouseDown(fId, At(6), B_PRIMARY_MOUSE_BUTTON);
	fDisplay->InjectMouseMoved(fId, At(17));
	fDisplay->InjectMouseUp(fId, At(17));
	Sync();
	EXPECT_EQ(Selection(), std::make_pair(6, 17));
	EXPECT_EQ(Locked([&] { return fView->SelectedText(); }), "beta\ngamma ");
	// Drawn: the selection colour at the start of the second line (inside it), the view's
	// own colour at the start of the first (before it); on the lines' top rows, above the
	// letters.
	auto topRow = [&](int32 offset) {
		return WindowPoint(fView, Locked([&] { return fView->PointAt(offset); }) + BPoint(1, 0));
	};
	BPoint second = topRow(11);
	BPoint first = topRow(0);
	EXPECT_EQ(fDisplay->ColorAt(fId, int32(second.x), int32(second.y)),
		ControlLook::SelectionColor());
	EXPECT_NE(fDisplay->ColorAt(fId, int32(first.x), int32(first.y)),
		ControlLook::SelectionColor());

	bigtime_t now = system_time();
	auto click = [&](BPoint where, bigtime_t when, uint32 modifiers = 0) {
		fDisplay->InjectMouseDown(fId, where, B_PRIMARY_MOUSE_BUTTON, modifiers, when);
		fDisplay->InjectMouseUp(fId, where, modifiers, when + 1000);
	};
	click(At(19), now);
	click(At(19), now + 2000);
	Sync();
	EXPECT_EQ(Selection(), std::make_pair(17, 22));   // "delta"
	click(At(19), now + 4000);
	Sync();
	EXPECT_EQ(Selection(), std::make_pair(11, 22));   // the line
	// Shift+click after a plain click stretches from the caret.
	click(At(2), now + 2000000);
	click(At(25), now + 4000000, B_SHIFT_KEY);
	Sync();
	EXPECT_EQ(Selection(), std::make_pair(2, 25));
	// Typing replaces it.
	Type("X");
	Sync();
	EXPECT_STREQ(Locked([&] { return fView->Text(); }), "alXsilon");
}

}  // namespace
}  // namespace kit::test
