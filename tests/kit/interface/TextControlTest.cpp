// BTextControl: UTF-8 editing from the keyboard and the messages each edit sends.
#include "kit/interface/TextControl.h"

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
		Sync();
		EXPECT_EQ(Text(field), c.result);
		bool changed = std::string(c.result) != "CPU";
		EXPECT_EQ(fLog->Codes(), changed ? std::vector<uint32>{kEdited} : std::vector<uint32>{});
	}
}

}  // namespace
}  // namespace kit::test
