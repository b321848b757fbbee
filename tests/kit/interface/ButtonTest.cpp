// BButton and BCheckBox under injected pointer and keys: what they send, and when not.
#include "kit/interface/Button.h"
#include "kit/interface/CheckBox.h"
#include "kit/interface/TextControl.h"
#include "tests/kit/interface/ControlTestSupport.h"

namespace kit::test {
namespace {

constexpr uint32 kPressed = 'prsd';
constexpr uint32 kToggled = 'togl';

class ButtonTest : public ControlTest {};

TEST_F(ButtonTest, ClickInvokesOnceOnRelease)
{
	MakeWindow(200, 100);
	auto* button = Add(new BButton(BRect(10, 10, 109, 39), "ok", "OK", new BMessage(kPressed)));
	ShowWindow();

	// Pressing alone sends nothing; sliding off before release cancels.
	BPoint inside = WindowPoint(button, BPoint(20, 10));
	fDisplay->InjectMouseDown(fId, inside, B_PRIMARY_MOUSE_BUTTON);
	Sync();
	EXPECT_TRUE(fLog->Messages().empty());
	EXPECT_EQ(Locked([&] { return button->Value(); }), B_CONTROL_ON);
	fDisplay->InjectMouseMoved(fId, WindowPoint(button, BPoint(150, 10)));
	fDisplay->InjectMouseUp(fId, WindowPoint(button, BPoint(150, 10)));
	Sync();
	EXPECT_TRUE(fLog->Messages().empty());
	EXPECT_EQ(Locked([&] { return button->Value(); }), B_CONTROL_OFF);

	Click(button, BPoint(20, 10));
	std::vector<BMessage> messages = fLog->Messages();
	ASSERT_EQ(messages.size(), 1u);
	EXPECT_EQ(messages[0].what, kPressed);
	EXPECT_TRUE(messages[0].HasInt64("when"));
	void* source = nullptr;
	EXPECT_EQ(messages[0].FindPointer("source", &source), B_OK);
	EXPECT_EQ(source, static_cast<void*>(static_cast<BControl*>(button)));
}

TEST_F(ButtonTest, KeysAndDefaultButton)
{
	MakeWindow(300, 120);
	auto* button = Add(new BButton(BRect(10, 10, 109, 39), "a", "Apply", new BMessage(kPressed)));
	auto* other = Add(new BButton(BRect(120, 10, 219, 39), "b", "Other", new BMessage('othr')));
	auto* field = Add(new BTextControl(BRect(10, 60, 200, 80), "t", "Name:", "", new BMessage('text')));
	ShowWindow();
	Locked([&] { button->MakeDefault(true); return 0; });
	EXPECT_TRUE(Locked([&] { return button->IsDefault() && fWindow->DefaultButton() == button; }));

	Focus(other);
	Type(" ");        // space presses the focused button
	Type("\n");       // Enter goes to the default button, not the focused one
	Sync();           // the keys are queued; focus must not move before they are handled
	Focus(field);
	Type("\n");       // a text field keeps Enter for itself
	Sync();
	EXPECT_EQ(fLog->Codes(), (std::vector<uint32>{'othr', kPressed, 'text'}));

	// Only one default button at a time; removing it clears the window's pointer.
	Locked([&] { other->MakeDefault(true); return 0; });
	EXPECT_FALSE(Locked([&] { return button->IsDefault(); }));
	Locked([&] { other->RemoveSelf(); return 0; });
	EXPECT_EQ(Locked([&] { return fWindow->DefaultButton(); }), nullptr);
	delete other;
}

TEST_F(ButtonTest, CheckBoxTogglesWithValue)
{
	MakeWindow(200, 100);
	auto* box = Add(new BCheckBox(BRect(10, 10, 150, 30), "c", "Show Value",
		new BMessage(kToggled)));
	ShowWindow();
	Click(box, BPoint(5, 10));
	Click(box, BPoint(60, 10));   // the label is part of the control
	Focus(box);
	Type(" ");
	Sync();
	EXPECT_EQ(fLog->Codes(), (std::vector<uint32>(3, kToggled)));
	EXPECT_EQ(fLog->Values(), (std::vector<int32>{1, 0, 1}));
	EXPECT_EQ(Locked([&] { return box->Value(); }), B_CONTROL_ON);
	// SetValue from the program sends nothing and normalises any non-zero value.
	Locked([&] { box->SetValue(7); return 0; });
	Sync();
	EXPECT_EQ(fLog->Messages().size(), 3u);
	EXPECT_EQ(Locked([&] { return box->Value(); }), B_CONTROL_ON);
}

TEST_F(ButtonTest, DisabledControlsIgnoreInput)
{
	MakeWindow(300, 100);
	auto* button = Add(new BButton(BRect(10, 10, 109, 39), "b", "OK", new BMessage(kPressed)));
	auto* box = Add(new BCheckBox(BRect(120, 10, 250, 30), "c", "Box", new BMessage(kToggled)));
	ShowWindow();
	Locked([&] {
		button->SetEnabled(false);
		box->SetEnabled(false);
		button->MakeDefault(true);
		return 0;
	});
	Click(button, BPoint(20, 10));
	Click(box, BPoint(5, 10));
	Focus(box);
	Type(" ");
	Type("\n");   // a disabled default button stays quiet too
	Sync();
	EXPECT_TRUE(fLog->Messages().empty());
	EXPECT_EQ(Locked([&] { return box->Value(); }), B_CONTROL_OFF);
}

TEST_F(ButtonTest, TabMovesFocusOverEnabledNavigableControls)
{
	MakeWindow(400, 100);
	auto* first = Add(new BButton(BRect(10, 10, 89, 39), "1", "One", new BMessage('one ')));
	auto* skipped = Add(new BButton(BRect(100, 10, 179, 39), "2", "Two", new BMessage('two ')));
	auto* third = Add(new BCheckBox(BRect(190, 10, 290, 30), "3", "Three", new BMessage('thr ')));
	ShowWindow();
	Locked([&] { skipped->SetEnabled(false); return 0; });
	Focus(first);
	Type("\t");
	Sync();
	EXPECT_EQ(Locked([&] { return fWindow->CurrentFocus(); }), third);
	Type("\t");   // wraps round
	Sync();
	EXPECT_EQ(Locked([&] { return fWindow->CurrentFocus(); }), first);
	Type("\t", B_SHIFT_KEY);
	Sync();
	EXPECT_EQ(Locked([&] { return fWindow->CurrentFocus(); }), third);
}

TEST(ButtonLayout, PreferredSizeFitsLabelAndDefaultRing)
{
	BButton shortLabel(BRect(0, 0, 5, 5), nullptr, "OK", nullptr);
	BButton longLabel(BRect(0, 0, 5, 5), nullptr, "A much longer button label", nullptr);
	float width, height, longWidth;
	shortLabel.GetPreferredSize(&width, &height);
	longLabel.GetPreferredSize(&longWidth, nullptr);
	EXPECT_EQ(width, 74);   // the minimum width
	EXPECT_GT(longWidth, longLabel.StringWidth("A much longer button label"));
	EXPECT_GE(height, 20);
	shortLabel.MakeDefault(true);   // outside a window: only the flag
	float defaultWidth, defaultHeight;
	shortLabel.GetPreferredSize(&defaultWidth, &defaultHeight);
	EXPECT_EQ(defaultWidth, width + 6);
	EXPECT_EQ(defaultHeight, height + 6);
}

}  // namespace
}  // namespace kit::test
