// ControlsPage: laid out by hand in two columns of boxes; each control is sized to what it
// prefers, so the page shows the controls' own measurements.
#include "tools/kit-gallery/ControlsPage.h"

#include <cmath>

#include "kit/app/Message.h"
#include "kit/interface/Box.h"
#include "kit/interface/Button.h"
#include "kit/interface/CheckBox.h"
#include "kit/interface/ControlLook.h"
#include "kit/interface/Slider.h"
#include "kit/interface/TextControl.h"
#include "tools/kit-gallery/GalleryMessages.h"

namespace {

// A labelled box added to `page`, which owns it.
BBox* AddBox(BView* page, BRect frame, const char* label)
{
	auto* box = new BBox(frame, label);
	box->SetLabel(label);
	page->AddChild(box);
	return box;
}

}  // namespace

ControlsPage::ControlsPage(BRect frame)
	:
	PageView(frame, "Controls")
{
	float middle = std::floor(Bounds().Width() / 2);
	AddButtons(BRect(10, 8, middle - 6, 78));
	AddCheckBoxes(BRect(10, 88, middle - 6, 210));
	AddSliders(BRect(middle + 6, 8, Bounds().right - 10, 210));
	AddTextControls(BRect(10, 220, Bounds().right - 10, 330));
}

void ControlsPage::AllAttached()
{
	fDefaultButton->MakeDefault(true);
	PageView::AllAttached();
}

void ControlsPage::AddButtons(BRect frame)
{
	BBox* box = AddBox(this, frame, "Buttons");
	BRect inner = box->InnerFrame();
	float x = inner.left + 8;
	float top = inner.top + 6;
	// Every button is owned by the box. The default one has its ring outside the others' line.
	fDefaultButton = new BButton(BRect(x, top, x, top), "default", "Default",
		new BMessage(kMsgButton));
	fDefaultButton->MakeDefault(true);
	fDefaultButton->ResizeToPreferred();
	box->AddChild(fDefaultButton);
	x = fDefaultButton->Frame().right + 8;
	float inset = kit::ControlLook::DefaultButtonInset();
	auto* plain = new BButton(BRect(x, top + inset, x, top + inset), "plain", "Button",
		new BMessage(kMsgButton));
	plain->ResizeToPreferred();
	box->AddChild(plain);
	x = plain->Frame().right + 8;
	auto* disabled = new BButton(BRect(x, top + inset, x, top + inset), "disabled", "Disabled",
		new BMessage(kMsgButton));
	disabled->ResizeToPreferred();
	disabled->SetEnabled(false);
	box->AddChild(disabled);
	Report(fDefaultButton);
	Report(plain);
	Report(disabled);
}

void ControlsPage::AddCheckBoxes(BRect frame)
{
	BBox* box = AddBox(this, frame, "Check boxes");
	BRect inner = box->InnerFrame();
	struct Row {
		const char* name;
		const char* label;
		int32 value;
		bool enabled;
	};
	static const Row kRows[] = {
		{"grid", "Show the grid", B_CONTROL_ON, true},
		{"smooth", "Smooth lines", B_CONTROL_OFF, true},
		{"locked-on", "Locked on", B_CONTROL_ON, false},
		{"locked-off", "Locked off", B_CONTROL_OFF, false},
	};
	float top = inner.top + 4;
	for (const Row& row : kRows) {
		// Owned by the box.
		auto* check = new BCheckBox(BRect(inner.left + 8, top, inner.left + 8, top), row.name,
			row.label, new BMessage(kMsgCheckBox));
		check->ResizeToPreferred();
		check->SetValue(row.value);
		check->SetEnabled(row.enabled);
		box->AddChild(check);
		Report(check);
		top = check->Frame().bottom + 4;
	}
}

void ControlsPage::AddSliders(BRect frame)
{
	BBox* box = AddBox(this, frame, "Sliders");
	BRect inner = box->InnerFrame();
	BRect row(inner.left + 8, inner.top + 4, inner.right - 8, inner.top + 4);
	// Every slider is owned by the box.
	auto* volume = new BSlider(row, "volume", "Volume", new BMessage(kMsgSlider), 0, 100);
	volume->SetModificationMessage(new BMessage(kMsgSliderMoved));
	volume->SetHashMarks(B_HASH_MARKS_BOTTOM);
	volume->SetHashMarkCount(11);
	volume->SetLimitLabels("Quiet", "Loud");
	volume->SetValue(30);
	volume->ResizeToPreferred();
	box->AddChild(volume);
	Report(volume);

	row.OffsetTo(row.left, volume->Frame().bottom + 8);
	auto* speed = new BSlider(row, "speed", "Speed", new BMessage(kMsgSlider), 1, 10,
		B_TRIANGLE_THUMB);
	speed->SetHashMarks(B_HASH_MARKS_BOTH);
	speed->SetHashMarkCount(10);
	speed->SetLimitLabels("Slow", "Fast");
	speed->UseFillColor(true);
	speed->SetValue(6);
	speed->ResizeToPreferred();
	box->AddChild(speed);
	Report(speed);

	row.OffsetTo(row.left, speed->Frame().bottom + 8);
	auto* locked = new BSlider(row, "locked-slider", "Locked", new BMessage(kMsgSlider), 0, 10);
	locked->SetValue(4);
	locked->SetEnabled(false);
	locked->ResizeToPreferred();
	box->AddChild(locked);
}

void ControlsPage::AddTextControls(BRect frame)
{
	BBox* box = AddBox(this, frame, "Text controls");
	BRect inner = box->InnerFrame();
	struct Row {
		const char* name;
		const char* label;
		const char* text;
		bool enabled;
	};
	static const Row kRows[] = {
		{"name", "Name:", "", true},
		{"host", "Host:", "localhost", true},
		{"serial", "Serial:", "K-2041", false},
	};
	float top = inner.top + 4;
	for (const Row& row : kRows) {
		// Owned by the box.
		auto* text = new BTextControl(BRect(inner.left + 8, top, inner.left + 300, top),
			row.name, row.label, row.text, new BMessage(kMsgText));
		text->SetModificationMessage(new BMessage(kMsgTextEdited));
		text->SetDivider(60);
		text->ResizeToPreferred();
		text->SetEnabled(row.enabled);
		box->AddChild(text);
		Report(text);
		top = text->Frame().bottom + 6;
	}
}
