// Screenshots of every control in its states, for a person to look at, plus the pixel rules
// of the look that a screenshot would show broken: the panel colour and the focus mark.
// Set KIT_SCREENSHOT_DIR to keep the PNG (it is written to the temporary folder otherwise).
#include <cstdlib>
#include <string>

#include "kit/interface/Box.h"
#include "kit/interface/Button.h"
#include "kit/interface/CheckBox.h"
#include "kit/interface/ColorControl.h"
#include "kit/interface/ControlLook.h"
#include "kit/interface/Slider.h"
#include "kit/interface/TextControl.h"
#include "kit/interface/TextView.h"
#include "tests/kit/interface/ControlTestSupport.h"
#include "tests/support/TempDir.h"

namespace kit::test {
namespace {

class ControlGalleryTest : public ControlTest {};

TEST_F(ControlGalleryTest, EveryControlInEveryState)
{
	MakeWindow(719, 419, "gallery");
	auto* box = Add(new BBox(BRect(10, 10, 300, 170), "box"));
	box->SetLabel("Buttons and boxes");
	auto button = [&](float y, const char* label, bool enabled) {
		auto* b = new BButton(BRect(12, y, 13, y + 1), nullptr, label, nullptr);
		b->ResizeToPreferred();
		b->SetEnabled(enabled);
		box->AddChild(b);   // the box owns it
		return b;
	};
	BButton* normal = button(24, "Revert", true);
	BButton* focused = button(56, "Focused", true);
	button(88, "Disabled", false);
	BButton* defaultButton = button(120, "Default", true);
	auto check = [&](float y, const char* label, int32 value, bool enabled) {
		auto* c = new BCheckBox(BRect(130, y, 131, y + 1), nullptr, label, nullptr);
		c->ResizeToPreferred();
		c->SetValue(value);
		c->SetEnabled(enabled);
		box->AddChild(c);   // the box owns it
		return c;
	};
	check(26, "Show Value", B_CONTROL_ON, true);
	check(50, "Show Title", B_CONTROL_OFF, true);
	check(74, "Disabled on", B_CONTROL_ON, false);
	check(98, "Disabled off", B_CONTROL_OFF, false);
	BCheckBox* focusedBox = check(122, "Focused", B_CONTROL_ON, true);

	auto* plain = Add(new BBox(BRect(310, 10, 450, 60), "plain", B_FOLLOW_NONE, B_WILL_DRAW,
		B_PLAIN_BORDER));
	plain->SetLabel("Plain");
	Add(new BBox(BRect(460, 10, 609, 60), "none", B_FOLLOW_NONE, B_WILL_DRAW, B_NO_BORDER))
		->SetLabel("No border");

	auto slider = [&](float y, const char* label, thumb_style style, int32 value) {
		auto* s = Add(new BSlider(BRect(310, y, 609, y + 10), nullptr, label, nullptr, 0, 100,
			style));
		s->SetLimitLabels("0", "Scrolling");
		s->SetHashMarks(B_HASH_MARKS_BOTTOM);
		s->SetHashMarkCount(10);
		s->ResizeToPreferred();
		s->SetValue(value);
		return s;
	};
	slider(70, "Page size 75 %", B_TRIANGLE_THUMB, 75);
	BSlider* focusedSlider = slider(135, "Focused", B_TRIANGLE_THUMB, 0);
	slider(200, "Block thumb, disabled", B_BLOCK_THUMB, 30)->SetEnabled(false);

	auto field = [&](float y, const char* text, bool enabled) {
		auto* t = Add(new BTextControl(BRect(10, y, 300, y + 1), nullptr, "Title: ", text,
			nullptr));
		float height;
		t->GetPreferredSize(nullptr, &height);
		t->ResizeTo(290, height);
		t->SetDivider(60);
		t->SetEnabled(enabled);
		return t;
	};
	field(180, "CPU usage", true);
	BTextControl* focusedField = field(206, "Focused field", true);
	field(232, "Disabled", false);

	auto* colors = Add(new BColorControl(BPoint(10, 265), B_CELLS_32x8, 8, "colors"));
	colors->SetValue(make_color(255, 0, 0));
	auto* text = new BTextView(BRect(400, 265, 709, 409), "text", BRect(4, 4, 305, 140),
		B_FOLLOW_NONE, B_WILL_DRAW);
	text->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	text->MakeEditable(false);
	text->MakeSelectable(false);
	text->SetText("Current uptime: one day 01:01:01\tBoots: 3\n\nTop 10 uptimes:\n"
		"01:\t2 weeks 00:00:05\n02:\tn/a\nA long line that wraps at the edge of the text "
		"rectangle into the next line.");
	fPanel->AddChild(text);   // the panel owns it
	ShowWindow();
	Locked([&] { defaultButton->MakeDefault(true); return 0; });

	// Focus marks, one control at a time, each photographed.
	BView* focusViews[] = {focused, focusedBox, focusedSlider, focusedField, colors};
	std::string dir = getenv("KIT_SCREENSHOT_DIR") != nullptr ? getenv("KIT_SCREENSHOT_DIR")
		: std::string(::testing::TempDir());
	for (size_t i = 0; i < std::size(focusViews); i++) {
		Focus(focusViews[i]);
		Sync();
		std::string path = dir + "/controls-" + std::to_string(i) + ".png";
		EXPECT_EQ(fDisplay->SavePng(fId, path.c_str()), B_OK);
	}

	// The panel colour shows between the controls, and the focused colour control's grid is
	// framed in the focus colour.
	EXPECT_EQ(At(fId, 715, 415), ControlLook::PanelColor());
	EXPECT_EQ(At(fId, 10, 265), ControlLook::FocusColor());
	Focus(normal);
	Sync();
	EXPECT_EQ(At(fId, 10, 265), ControlLook::BorderColor(true));
}

}  // namespace
}  // namespace kit::test
