// Cut, copy and paste in the text fields and views, and PRIMARY's middle click, on the
// headless display's clipboard (the X11 selections are the e2e tests' part).
#include "kit/interface/TextViewClipboard.h"

#include "kit/app/Clipboard.h"
#include "kit/interface/TextControl.h"
#include "kit/interface/TextView.h"
#include "tests/kit/interface/ControlTestSupport.h"

namespace kit::test {
namespace {

std::string ClipboardText(BClipboard* clipboard = be_clipboard)
{
	std::string text = "(locked out)";
	if (clipboard->Lock()) {
		const void* data = nullptr;
		ssize_t size = 0;
		text = clipboard->Data()->FindData("text/plain", B_MIME_TYPE, &data, &size) == B_OK
			? std::string(static_cast<const char*>(data), size_t(size)) : "(none)";
		clipboard->Unlock();
	}
	return text;
}

void SetClipboardText(const std::string& text, BClipboard* clipboard = be_clipboard)
{
	ASSERT_TRUE(clipboard->Lock());
	clipboard->Clear();
	clipboard->Data()->AddData("text/plain", B_MIME_TYPE, text.data(), ssize_t(text.size()));
	clipboard->Commit();
	clipboard->Unlock();
}

class TextViewClipboardTest : public ControlTest {
protected:
	void SetUp() override
	{
		ControlTest::SetUp();
		fHooks = CurrentTextEditHooks();
		InstallTextClipboard();
		MakeWindow(300, 140);
		fField = Add(new BTextControl(BRect(10, 10, 250, 30), "a", "Title: ", "CPU load",
			new BMessage('entr')));
		fOther = Add(new BTextControl(BRect(10, 40, 250, 60), "b", "Other: ", "",
			new BMessage('entr')));
		fView = new BTextView(BRect(10, 70, 250, 130), "v", BRect(2, 2, 230, 58),
			B_FOLLOW_NONE, B_WILL_DRAW);
		fPanel->AddChild(fView);   // the panel owns it
		ShowWindow();
	}

	void TearDown() override
	{
		ControlTest::TearDown();
		SetTextEditHooks(fHooks);   // the tests after these get the fields as they were
	}

	std::string Text(BTextControl* field)
	{
		return Locked([&] { return std::string(field->Text()); });
	}
	void Select(EditableText* field, BView* view, int32 start, int32 end)
	{
		Locked([&] {
			view->MakeFocus(true);
			field->Select(start, end);
			return 0;
		});
	}

	BTextControl* fField = nullptr;   // owned by the window
	BTextControl* fOther = nullptr;
	BTextView* fView = nullptr;
	TextEditHooks fHooks;
};

TEST_F(TextViewClipboardTest, CtrlXCAndVMoveTheSelectionThroughTheClipboard)
{
	SetClipboardText("unchanged");
	// Nothing selected: copy and cut leave the clipboard as it was.
	Select(fField, fField, 3, 3);
	Type("c", B_CONTROL_KEY);
	Type("x", B_CONTROL_KEY);
	Sync();
	EXPECT_EQ(ClipboardText(), "unchanged");
	EXPECT_EQ(Text(fField), "CPU load");

	Select(fField, fField, 4, 8);
	Type("c", B_CONTROL_KEY);
	Sync();
	EXPECT_EQ(ClipboardText(), "load");
	EXPECT_EQ(Text(fField), "CPU load");
	Select(fField, fField, 0, 4);
	Type("\x18", B_CONTROL_KEY);   // Ctrl+X as the control character some keyboards send
	Sync();
	EXPECT_EQ(ClipboardText(), "CPU ");
	EXPECT_EQ(Text(fField), "load");

	// Paste replaces the selection of the field with the focus.
	Select(fOther, fOther, 0, 0);
	Type("v", B_CONTROL_KEY);
	Sync();
	EXPECT_EQ(Text(fOther), "CPU ");
	Select(fOther, fOther, 0, 3);
	SetClipboardText("Disk\nsecond line");
	Type("V", B_CONTROL_KEY | B_SHIFT_KEY);
	Sync();
	EXPECT_EQ(Text(fOther), "Disk ");   // a one-line field stops at the newline
}

TEST_F(TextViewClipboardTest, AViewThatOnlyShowsIsCopiedFromButNeverChanged)
{
	Locked([&] {
		fView->SetText("first\nsecond");
		fView->MakeEditable(false);
		return 0;
	});
	SetClipboardText("pasted");
	Select(fView, fView, 6, 12);
	Type("x", B_CONTROL_KEY);   // cutting would change it: nothing happens
	Sync();
	EXPECT_EQ(ClipboardText(), "pasted");
	Type("c", B_CONTROL_KEY);
	Sync();
	EXPECT_EQ(ClipboardText(), "second");
	Type("v", B_CONTROL_KEY);
	Sync();
	EXPECT_EQ(Locked([&] { return std::string(fView->Text()); }), "first\nsecond");

	// An editable view takes the newline a field would stop at.
	Locked([&] {
		fView->MakeEditable(true);
		return 0;
	});
	SetClipboardText("one\ntwo");
	Select(fView, fView, 0, 5);
	Type("v", B_CONTROL_KEY);
	Sync();
	EXPECT_EQ(Locked([&] { return std::string(fView->Text()); }), "one\ntwo\nsecond");
}

TEST_F(TextViewClipboardTest, TheLastSelectionIsPrimaryAndAMiddleClickPastesIt)
{
	SetClipboardText("clipboard");
	Select(fField, fField, 0, 3);
	Select(fField, fField, 8, 8);   // emptied again: PRIMARY keeps "CPU"
	std::string primary;
	ASSERT_EQ(fDisplay->GetSelectionText(Selection::Primary, &primary, 0), B_OK);
	EXPECT_EQ(primary, "CPU");

	Locked([&] {
		fOther->SetText("x-y");
		return 0;
	});
	Sync();
	// The press lands between "x" and "-"; the clipboard plays no part.
	float x = Locked([&] { return fOther->Divider() + 4 + fOther->StringWidth("x"); });
	BPoint where = WindowPoint(fOther, BPoint(x, 10));
	fDisplay->InjectMouseDown(fId, where, B_TERTIARY_MOUSE_BUTTON);
	fDisplay->InjectMouseUp(fId, where);
	Sync();
	EXPECT_EQ(Text(fOther), "xCPU-y");
	EXPECT_EQ(ClipboardText(), "clipboard");
}

TEST(ClipboardTest, DataIsTheLockHoldersAndOnlyTheSystemClipboardIsShared)
{
	auto display = std::make_unique<HeadlessDisplay>();
	HeadlessDisplay* headless = display.get();
	Display::SetDefault(std::move(display));
	BClipboard own("kez-private");
	EXPECT_EQ(own.Data(), nullptr);
	EXPECT_EQ(own.Clear(), B_NOT_ALLOWED);
	EXPECT_EQ(own.Commit(), B_NOT_ALLOWED);
	SetClipboardText("mine", &own);
	EXPECT_EQ(own.LocalCount(), 1u);
	EXPECT_EQ(ClipboardText(&own), "mine");
	std::string held;
	EXPECT_EQ(headless->GetSelectionText(Selection::Clipboard, &held, 0), B_ERROR);

	// The system clipboard keeps the other fields of what this process committed while the
	// text is still its own; what another program puts there replaces all of it.
	ASSERT_TRUE(be_clipboard->Lock());
	be_clipboard->Clear();
	be_clipboard->Data()->AddData("text/plain", B_MIME_TYPE, "ours", 4);
	be_clipboard->Data()->AddInt32("extra", 7);
	be_clipboard->Commit();
	be_clipboard->Unlock();
	ASSERT_TRUE(be_clipboard->Lock());
	EXPECT_EQ(be_clipboard->Data()->GetInt32("extra", 0), 7);
	be_clipboard->Unlock();
	headless->SetSelectionText(Selection::Clipboard, "theirs");
	EXPECT_EQ(ClipboardText(), "theirs");
	ASSERT_TRUE(be_clipboard->Lock());
	EXPECT_FALSE(be_clipboard->Data()->HasInt32("extra"));
	be_clipboard->Unlock();
	Display::SetDefault(nullptr);
}

}  // namespace
}  // namespace kit::test
