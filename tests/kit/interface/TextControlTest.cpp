// BTextControl: UTF-8 editing from the keyboard, selecting with keys and pointer, and the
// messages each edit sends.
#include "kit/interface/TextControl.h"

#include <cstdlib>
#include <string>

#include "kit/interface/ControlLook.h"
#include "kit/kernel/OS.h"

#include "tests/kit/interface/ControlTestSupport.h"

namespace kit::test {
namespace {

constexpr uint32 kEdited = 'edtd';
constexpr uint32 kEntered = 'entr';

class TextControlTest : public ControlTest {
protected:
	BTextControl* MakeField(const char* text)
	{
		MakeWindow(300, 60);
		auto* field = Add(new BTextControl(BRect(10, 10, 250, 30), "t", "Title: ", text,
			new BMessage(kEntered)));
		field->SetModificationMessage(new BMessage(kEdited));
		ShowWindow();
		Focus(field);
		return field;
	}

	std::string Text(BTextControl* field)
	{
		return Locked([&] { return std::string(field->Text()); });
	}
};

TEST_F(TextControlTest, EditingKeysInUtf8)
{
	BTextControl* field = MakeField("");
	Type("a");
	Type("\xc3\xa9");
	Type("\xe2\x82\xac");
	Sync();
	EXPECT_EQ(Text(field), "a\xc3\xa9\xe2\x82\xac");
	Type("\x1c");   // left, over the whole €
	Type("\x08");   // backspace removes the whole é
	Sync();
	EXPECT_EQ(Text(field), "a\xe2\x82\xac");
	EXPECT_EQ(Locked([&] { return field->CaretOffset(); }), 1);
	Type("\x01");   // home
	Type("\x7f");   // delete the a
	Type("\x04");   // end
	Type("x");
	Type("\x1c");
	Type("\x1c");
	Type("\x08");   // at the start: nothing to remove, nothing sent
	Type("\x7f");   // removes the €
	Sync();
	EXPECT_EQ(Text(field), "x");
	// One modification per change of the text: a, é, €, backspace, delete, x, delete.
	EXPECT_EQ(fLog->Codes(), (std::vector<uint32>(7, kEdited)));
}

TEST_F(TextControlTest, EnterInvokesAndBadInputIsRefused)
{
	BTextControl* field = MakeField("CPU");
	Type("\xc3");          // half a character
	Type("\x02");          // a control byte
	Type("c", B_COMMAND_KEY | B_CONTROL_KEY);   // a command, not text
	Type("\n");
	Sync();
	EXPECT_EQ(Text(field), "CPU");
	EXPECT_EQ(fLog->Codes(), (std::vector<uint32>{kEntered}));
}

TEST_F(TextControlTest, LeavingAfterEditsCommitsOnce)
{
	BTextControl* field = MakeField("");
	Type("1");
	Sync();
	Locked([&] { field->MakeFocus(false); return 0; });
	Focus(field);
	Locked([&] { field->MakeFocus(false); return 0; });   // no edits since: nothing
	Sync();
	EXPECT_EQ(fLog->Codes(), (std::vector<uint32>{kEdited, kEntered}));
}

TEST_F(TextControlTest, ClickPlacesCaretAndDisabledFieldIgnoresKeys)
{
	BTextControl* field = MakeField("abc");
	float divider = Locked([&] { return field->Divider(); });
	Click(field, BPoint(divider + 4, 10));   // just left of the first letter
	EXPECT_EQ(Locked([&] { return field->CaretOffset(); }), 0);
	Locked([&] { field->SetEnabled(false); return 0; });
	Type("z");
	Type("\n");
	Sync();
	EXPECT_EQ(Text(field), "abc");
	EXPECT_TRUE(fLog->Messages().empty());
}

// Selecting with the keys in "one two three" (each case from the caret at the end of a fresh
// text): what is selected afterwards, and the text when the case edits.
TEST_F(TextControlTest, KeysSelectAndEditsReplaceTheSelection)
{
	BTextControl* field = MakeField("");
	constexpr uint32 kShift = B_SHIFT_KEY;
	constexpr uint32 kCtrl = B_COMMAND_KEY | B_CONTROL_KEY;
	struct Key {
		const char* bytes;
		uint32 modifiers;
	};
	const Key home{"\x01", 0}, end{"\x04", 0}, left{"\x1c", 0}, right{"\x1d", 0};
	const Key shiftLeft{"\x1c", kShift}, shiftRight{"\x1d", kShift};
	struct Case {
		const char* text;
		std::vector<Key> keys;
		int32 start;
		int32 end;
		const char* result;
	};
	const Case cases[] = {
		{"one two three", {shiftLeft, shiftLeft, shiftLeft}, 10, 13, nullptr},
		{"one two three", {home, {"\x04", kShift}}, 0, 13, nullptr},
		{"one two three", {{"a", kCtrl}}, 0, 13, nullptr},
		{"one two three", {{"A", kCtrl | kShift}}, 0, 13, nullptr},
		{"one two three", {home, shiftRight, shiftRight, shiftRight, right}, 3, 3, nullptr},
		{"one two three", {home, shiftRight, shiftRight, shiftRight, left}, 0, 0, nullptr},
		{"one two three", {home, shiftRight, shiftRight, shiftLeft}, 0, 1, nullptr},
		{"one two three", {home, {"\x1d", kShift | kCtrl}}, 0, 3, nullptr},
		{"one two three", {{"\x1c", kShift | kCtrl}, {"\x1c", kShift | kCtrl}}, 4, 13, nullptr},
		{"one two three", {{"\x01", kShift}, end}, 13, 13, nullptr},
		{"one two three", {{"a", kCtrl}, {"x", 0}}, 1, 1, "x"},
		{"one two three", {home, shiftRight, shiftRight, shiftRight, {"\x08", 0}}, 0, 0,
			" two three"},
		{"one two three", {shiftLeft, shiftLeft, {"\x7f", 0}}, 11, 11, "one two thr"},
		{"one two three", {{"\x08", kCtrl}}, 8, 8, "one two "},
		{"a\xc3\xa9 b", {home, shiftRight, shiftRight}, 0, 3, nullptr},
		{"a\xc3\xa9 b", {home, shiftRight, shiftRight, {"\xe2\x82\xac", 0}}, 3, 3,
			"\xe2\x82\xac b"},
		// A refused character leaves the selection (and the text) alone.
		{"one", {{"\x01", kShift}, {"\x02", 0}}, 0, 3, "one"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
		Locked([&] { field->SetText(c.text); return 0; });
		for (const Key& key : c.keys)
			Type(key.bytes, key.modifiers);
		Sync();
		int32 start = -1;
		int32 finish = -1;
		Locked([&] { field->GetSelection(&start, &finish); return 0; });
		EXPECT_EQ(start, c.start);
		EXPECT_EQ(finish, c.end);
		EXPECT_EQ(Text(field), c.result != nullptr ? c.result : c.text);
	}
}

// The pointer: a press and drag selects what it passes, a double click a word (dragging on
// by words), Shift+click extends; the selection shows in the selection colour.
TEST_F(TextControlTest, ThePointerSelectsAndTheSelectionIsHighlighted)
{
	BTextControl* field = MakeField("one two three");
	// The text starts 4 pixels inside the field: its frame and the padding.
	float textLeft = Locked([&] { return field->Divider(); }) + 4;
	auto at = [&](int32 offset) {
		float x = Locked([&] { return field->StringWidth("one two three", offset); });
		return WindowPoint(field, BPoint(textLeft + x, 10));
	};
	auto selection = [&] {
		int32 start = -1;
		int32 end = -1;
		Locked([&] { field->GetSelection(&start, &end); return 0; });
		return std::pair<int32, int32>(start, end);
	};
	fDisplay->InjectMouseDown(fId, at(4), B_PRIMARY_MOUSE_BUTTON);
	fDisplay->InjectMouseMoved(fId, at(6));
	fDisplay->InjectMouseMoved(fId, at(7));
	fDisplay->InjectMouseUp(fId, at(7));
	Sync();
	EXPECT_EQ(selection(), std::make_pair(4, 7));
	EXPECT_EQ(Locked([&] { return field->SelectedText(); }), "two");

	// Drawn: the selection colour just inside the selection's left edge at the text's top
	// row (above the letters), the field's own white outside it.
	BPoint inside = at(4) + BPoint(1, -9 + 2);
	BPoint outside = at(2) + BPoint(0, -9 + 2);
	EXPECT_EQ(fDisplay->ColorAt(fId, int32(inside.x), int32(inside.y)),
		ControlLook::SelectionColor());
	EXPECT_NE(fDisplay->ColorAt(fId, int32(outside.x), int32(outside.y)),
		ControlLook::SelectionColor());
	if (const char* folder = getenv("KEZ_SCREENSHOT_DIR"))
		fDisplay->SavePng(fId, (std::string(folder) + "/kez-text-selection.png").c_str());

	// A double click on "three"; the second press dragged back into "two" takes both words.
	bigtime_t now = system_time();
	fDisplay->InjectMouseDown(fId, at(10), B_PRIMARY_MOUSE_BUTTON, 0, now);
	fDisplay->InjectMouseUp(fId, at(10), 0, now + 1000);
	fDisplay->InjectMouseDown(fId, at(10), B_PRIMARY_MOUSE_BUTTON, 0, now + 2000);
	Sync();
	EXPECT_EQ(selection(), std::make_pair(8, 13));
	fDisplay->InjectMouseMoved(fId, at(5));
	fDisplay->InjectMouseUp(fId, at(5), 0, now + 3000);
	Sync();
	EXPECT_EQ(selection(), std::make_pair(4, 13));

	// A click puts the caret down; Shift+click stretches the selection from it.
	fDisplay->InjectMouseDown(fId, at(2), B_PRIMARY_MOUSE_BUTTON, 0, now + 2000000);
	fDisplay->InjectMouseUp(fId, at(2), 0, now + 2001000);
	fDisplay->InjectMouseDown(fId, at(9), B_PRIMARY_MOUSE_BUTTON, B_SHIFT_KEY, now + 4000000);
	fDisplay->InjectMouseUp(fId, at(9), B_SHIFT_KEY, now + 4001000);
	Sync();
	EXPECT_EQ(selection(), std::make_pair(2, 9));
	EXPECT_EQ(Locked([&] { return field->CaretOffset(); }), 9);
}

// The face the clipboard code uses: Select, SelectedText, ReplaceSelection within the
// field's limits, and the hooks hearing selection changes and command keys.
TEST_F(TextControlTest, EditableTextFaceAndHooks)
{
	static int selectionChanges = 0;
	static std::string commandSelection;
	static uint8 command = 0;
	selectionChanges = 0;
	TextEditHooks hooks;
	hooks.selectionChanged = [](BView*, EditableText*) { selectionChanges++; };
	hooks.commandKey = [](BView*, EditableText* field, uint8 key) {
		command = key;
		commandSelection = field->SelectedText();
		return true;
	};
	SetTextEditHooks(hooks);
	BTextControl* field = MakeField("one two three");
	Locked([&] { field->Select(7, 4); return 0; });   // either order
	Type("c", B_COMMAND_KEY | B_CONTROL_KEY);
	Sync();
	EXPECT_EQ(command, uint8('c'));
	EXPECT_EQ(commandSelection, "two");
	EXPECT_EQ(selectionChanges, 1);

	Locked([&] {
		field->SetMaxBytes(15);
		// Two lines offered, and more than fits: the first line, as far as there is room.
		EXPECT_TRUE(field->ReplaceSelection("2345\nsix", 8));
		EXPECT_STREQ(field->Text(), "one 2345 three");
		EXPECT_EQ(field->CaretOffset(), 8);
		field->Select(0, 3);
		EXPECT_FALSE(field->ReplaceSelection("\x01", 1));   // nothing acceptable: kept
		EXPECT_EQ(field->SelectedText(), "one");
		EXPECT_TRUE(field->ReplaceSelection("", 0));         // cut
		EXPECT_STREQ(field->Text(), " 2345 three");
		field->Select(-5, 1000);
		EXPECT_EQ(field->SelectedText(), " 2345 three");
		return 0;
	});
	Sync();
	EXPECT_EQ(fLog->Codes(), (std::vector<uint32>(2, kEdited)));
	EXPECT_GE(selectionChanges, 4);
	SetTextEditHooks(TextEditHooks{});
}

TEST(TextControlText, SetTextSendsNothingAndRespectsMaxBytes)
{
	BTextControl field(BRect(0, 0, 200, 20), nullptr, nullptr, nullptr, nullptr);
	EXPECT_STREQ(field.Text(), "");
	EXPECT_EQ(field.Divider(), 0);   // no label: the field takes the whole width
	field.SetMaxBytes(4);
	field.SetText("a\xe2\x82\xac" "bc");   // cut before it would split the €
	EXPECT_STREQ(field.Text(), "a\xe2\x82\xac");
	field.SetText("\xc3\xa9t\xc3\xa9");
	EXPECT_STREQ(field.Text(), "\xc3\xa9t");
	EXPECT_EQ(field.CaretOffset(), 3);
	field.SetDivider(1e9f);
	EXPECT_EQ(field.Divider(), 200);
}

}  // namespace
}  // namespace kit::test

namespace kit::test {
namespace {

// Starts a drag of plain text (as another program's address or word would come) when pressed.
class PlainTextSource : public BView {
public:
	explicit PlainTextSource(BRect frame) : BView(frame, "source", B_FOLLOW_NONE, B_WILL_DRAW) {}
	void MouseDown(BPoint) override
	{
		BMessage drag(B_MIME_TYPE);
		drag.AddData("text/plain", B_MIME_TYPE, payload.data(), ssize_t(payload.size()), true, 1);
		DragMessage(&drag, Bounds());
	}
	std::string payload;
};

TEST_F(TextControlTest, DroppedPlainTextGoesInWhereItFallsAsFarAsTheFieldTakesIt)
{
	BTextControl* field = MakeField("CPU");
	auto* source = Add(new PlainTextSource(BRect(10, 40, 50, 55)));
	Sync();
	const float textLeft = Locked([&] { return field->Divider(); }) + 5;
	struct Case {
		std::string payload;
		bool atStart;
		int32 maxBytes;
		bool enabled;
		const char* result;
	} cases[] = {
		{"load", false, 100, true, "CPUload"},
		{"load", true, 100, true, "loadCPU"},
		{"two\nlines", false, 100, true, "CPUtwo"},
		{std::string("zero\0", 5), false, 100, true, "CPUzero"},
		{"\x01x", false, 100, true, "CPU"},
		{"\xc3", false, 100, true, "CPU"},
		{"\xc3\xa9t\xc3", false, 100, true, "CPU\xc3\xa9t"},
		{"abcdef", false, 5, true, "CPUab"},
		{"load", false, 100, false, "CPU"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.result);
		Locked([&] {
			field->SetText("CPU");
			field->SetMaxBytes(c.maxBytes);
			field->SetEnabled(c.enabled);
			source->payload = c.payload;
			return 0;
		});
		fLog->Clear();
		fDisplay->InjectMouseDown(fId, WindowPoint(source, BPoint(5, 5)), B_PRIMARY_MOUSE_BUTTON);
		ASSERT_TRUE(WaitUntil([&] { return fDisplay->IsDragging(); }));
		BPoint to = WindowPoint(field, BPoint(c.atStart ? textLeft : 230, 10));
		fDisplay->InjectMouseMoved(fId, to);
		fDisplay->InjectMouseUp(fId, to);
		bool changed = std::string(c.result) != "CPU";
		const std::vector<uint32> codes = changed ? std::vector<uint32>{kEdited}
			: std::vector<uint32>{};
		// The drop crosses the window's queue after the release: on a loaded machine it may
		// take longer than the round trips of one Sync.
		(void)WaitUntil([&] {
			Sync();
			return Text(field) == c.result && fLog->Codes() == codes;
		});
		EXPECT_EQ(Text(field), c.result);
		EXPECT_EQ(fLog->Codes(), codes);
	}
}

}  // namespace
}  // namespace kit::test
