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
