// ChartColorTab: building the page, its layout, and what each control does to the chart.
#include "settings_ui/ChartColorTab.h"

#include <cmath>
#include <cstdio>

#include "app/KezMessages.h"
#include "charts/ChartView.h"
#include "kit/interface/Alert.h"
#include "kit/interface/Button.h"
#include "kit/interface/CheckBox.h"
#include "kit/interface/MenuField.h"
#include "kit/interface/MenuItem.h"
#include "kit/interface/PopUpMenu.h"
#include "kit/interface/Slider.h"
#include "kit/kernel/OS.h"
#include "settings_ui/ColorPreView.h"
#include "settings_ui/DesktopColorTest.h"
#include "settings_ui/SmartColorControl.h"

namespace {

struct Choice {
	const char* label;
	uint32 what;
	int16 value;
};

constexpr Choice kTargets[] = {
	{"< none >", MSG_COLOR_TARGET_NONE, ChartColorTab::TARGET_NONE},
	{"Chart", MSG_COLOR_TARGET_CHART, ChartColorTab::TARGET_CHART},
	{"Background", MSG_COLOR_TARGET_BACKGROUND, ChartColorTab::TARGET_BACKGROUND},
	{"Border", MSG_COLOR_TARGET_BORDER, ChartColorTab::TARGET_BORDER},
	{"Value", MSG_COLOR_TARGET_VALUE, ChartColorTab::TARGET_VALUE},
	{"Title", MSG_COLOR_TARGET_TITLE, ChartColorTab::TARGET_TITLE},
};

constexpr Choice kAATargets[] = {
	{"Chart", MSG_AA_TARGET_CHART, ChartView::AA_TARGET_CHART},
	{"Background", MSG_AA_TARGET_BACKGROUND, ChartView::AA_TARGET_BACKGROUND},
	{"Average", MSG_AA_TARGET_AVERAGE, ChartView::AA_TARGET_AVERAGE},
};

template <size_t N> BPopUpMenu* NewMenu(const char* name, const Choice (&choices)[N],
	int32 marked)
{
	auto* menu = new BPopUpMenu(name, true, true);
	for (size_t i = 0; i < N; i++) {
		auto* item = new BMenuItem(choices[i].label, new BMessage(choices[i].what));
		menu->AddItem(item);   // the menu owns it
		if (int32(i) == marked)
			item->SetMarked(true);
	}
	return menu;
}

template <size_t N> const Choice* FindChoice(const Choice (&choices)[N], uint32 what)
{
	for (const Choice& choice : choices) {
		if (choice.what == what)
			return &choice;
	}
	return nullptr;
}

BCheckBox* NewCheckBox(const char* label, uint32 what)
{
	return new BCheckBox(BRect(0, 0, 10, 10), "", label, new BMessage(what), B_FOLLOW_NONE,
		B_WILL_DRAW | B_NAVIGABLE);
}

bool SameColor(rgb_color a, rgb_color b)
{
	return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

}  // namespace

ChartColorTab::ChartColorTab(ChartView* chart)
	:
	ChartPage("Colors", chart, &ChartView::SaveColorPrefsTo),
	colorControl(new SmartColorControl(BPoint(0, 0), 8, new BMessage(MSG_COLOR_CHANGED))),
	preview(new ColorPreView(BRect(0, 0, 20, 20), colorControl)),
	targetField(new BMenuField(BRect(0, 0, 100, 20), "", "Target:",
		NewMenu("ColorPM", kTargets, 0))),
	aaTargetField(new BMenuField(BRect(0, 0, 100, 20), "", "AA target:",
		NewMenu("AAPM", kAATargets, 2))),
	aaSlider(new BSlider(BRect(0, 0, 100, 20), "", "Antialiasing (%)",
		new BMessage(MSG_AA_VALUE_CHANGED), 0, 100, B_TRIANGLE_THUMB, B_FOLLOW_NONE,
		B_WILL_DRAW | B_NAVIGABLE | B_FRAME_EVENTS)),
	testOnDesktopBox(NewCheckBox("Test on Desktop", MSG_TEST_ON_DESKTOP)),
	transparentBox(NewCheckBox("Transparent background", MSG_TOGGLE_TRANSPARENT)),
	pickButton(new BButton(BRect(0, 0, 10, 10), "", "Pick Desktop",
		new BMessage(MSG_PICK_DESKTOP), B_FOLLOW_NONE, B_WILL_DRAW | B_NAVIGABLE))
{
	aaSlider->SetLimitLabels("Off", "Full");
	aaSlider->SetHashMarks(B_HASH_MARKS_BOTTOM);
	aaSlider->SetHashMarkCount(10);
	aaSlider->SetEnabled(false);
	aaTargetField->SetEnabled(false);
	// Children from here on.
	AddChild(colorControl);
	AddChild(preview);
	AddChild(pickButton);
	AddChild(targetField);
	AddChild(aaTargetField);
	AddChild(testOnDesktopBox);
	AddChild(transparentBox);
	AddChild(aaSlider);
}

ChartColorTab::~ChartColorTab()
{
	if (desktopTestActive)
		desktop_test::End();
}

void ChartColorTab::AllAttached()
{
	ChartPage::AllAttached();
	colorControl->SetTarget(this);
	for (BMenuField* field : {targetField, aaTargetField})
		field->Menu()->SetTargetForItems(this);
	for (BCheckBox* box : {testOnDesktopBox, transparentBox}) {
		box->SetTarget(this);
		box->ResizeToPreferred();
	}
	aaSlider->SetTarget(this);
	pickButton->SetTarget(this);
	if (!SameColor(preview->ViewColor(), colorControl->ValueAsColor()))
		Looper()->PostMessage(MSG_COLOR_CHANGED, this);
}

void ChartColorTab::Rerender()
{
	ChartPage::Rerender();
	const BRect page = Bounds();
	const float width = page.Width();
	const BRect control = colorControl->Bounds();
	pickButton->ResizeToPreferred();
	const float buttonHeight = pickButton->Bounds().Height();
	const float sideWidth = page.right - control.right - 5;
	preview->MoveTo(control.right + 5, 0);
	preview->ResizeTo(sideWidth, control.Height() - buttonHeight - 3);
	pickButton->MoveTo(control.right + 5, control.Height() - buttonHeight);
	pickButton->ResizeTo(sideWidth, buttonHeight);

	const float top = control.bottom + 1;
	const float free = page.bottom - top;
	float fieldHeight = 0;
	for (BMenuField* field : {targetField, aaTargetField}) {
		field->GetPreferredSize(nullptr, &fieldHeight);
		field->ResizeTo(0.36f * width, fieldHeight);
		field->SetDivider(0.36f * width / 2.3f);
	}
	fieldHeight = targetField->Bounds().Height();
	const float gap = (free - 2 * fieldHeight) / 3;
	targetField->MoveTo(0.02f * width, top + gap);
	aaTargetField->MoveTo(0.02f * width, targetField->Frame().bottom + gap);

	float sliderHeight = 0;
	aaSlider->GetPreferredSize(nullptr, &sliderHeight);
	aaSlider->ResizeTo(0.56f * width, sliderHeight);
	testOnDesktopBox->ResizeToPreferred();
	transparentBox->ResizeToPreferred();
	const float boxHeight = testOnDesktopBox->Bounds().Height();
	const float gap2 = (free - 2 * boxHeight - sliderHeight) / 4;
	testOnDesktopBox->MoveTo(0.42f * width, top + gap2);
	transparentBox->MoveTo(0.42f * width, testOnDesktopBox->Frame().bottom + gap2);
	aaSlider->MoveTo(0.42f * width, transparentBox->Frame().bottom + gap2);
}

void ChartColorTab::GetState()
{
	targetField->Menu()->ItemAt(0)->SetMarked(true);
	if (currentTarget != TARGET_NONE) {
		currentTarget = TARGET_NONE;
		colorControl->SetValue(noneColor);
		if (Looper() != nullptr)
			Looper()->PostMessage(MSG_COLOR_CHANGED, this);
	}
	aaSlider->SetEnabled(false);
	ChartLink::Access chart(link);
	if (chart)
		transparentBox->SetValue(chart->IsTransparent());
}

void ChartColorTab::MessageReceived(BMessage* message)
{
	if (const Choice* target = FindChoice(kTargets, message->what)) {
		ChooseTarget(target->value);
		return;
	}
	if (const Choice* aaTarget = FindChoice(kAATargets, message->what)) {
		SetAATarget(aaTarget->value);
		return;
	}
	switch (message->what) {
		case MSG_COLOR_CHANGED:
			ApplyColor(colorControl->ValueAsColor());
			return;
		case MSG_AA_VALUE_CHANGED:
		{
			ChartLink::Access chart(link);
			if (chart && currentTarget == TARGET_TITLE)
				chart->SetTitleAAValue(aaSlider->Position());
			else if (chart && currentTarget == TARGET_VALUE)
				chart->SetValueAAValue(aaSlider->Position());
			UpdateAALabel();
			return;
		}
		case MSG_TOGGLE_TRANSPARENT:
		{
			ChartLink::Access chart(link);
			if (chart)
				chart->SetTransparent(transparentBox->Value() == B_CONTROL_ON);
			return;
		}
		case MSG_TEST_ON_DESKTOP:
			TestOnDesktop(testOnDesktopBox->Value() == B_CONTROL_ON);
			return;
		case MSG_PICK_DESKTOP:
			PickDesktop();
			return;
	}
	ChartPage::MessageReceived(message);
}

void ChartColorTab::ChooseTarget(int16 target)
{
	currentTarget = target;
	rgb_color color = noneColor;
	{
		ChartLink::Access chart(link);
		if (!chart && target != TARGET_NONE)
			return;
		switch (target) {
			case TARGET_CHART: color = chart->ChartColor(0); break;
			case TARGET_BACKGROUND: color = chart->BackgroundColor(); break;
			case TARGET_BORDER: color = chart->BorderColor(); break;
			case TARGET_VALUE:
				color = chart->ValueColor();
				aaSlider->SetPosition(chart->ValueAAValue());
				break;
			case TARGET_TITLE:
				color = chart->TitleColor();
				aaSlider->SetPosition(chart->TitleAAValue());
				break;
		}
	}
	ShowColor(color);
}

void ChartColorTab::ShowColor(rgb_color color)
{
	const bool text = currentTarget == TARGET_VALUE || currentTarget == TARGET_TITLE;
	aaSlider->SetEnabled(text);
	aaTargetField->SetEnabled(text);
	if (text) {
		UpdateAALabel();
		ChartLink::Access chart(link);
		if (chart) {
			const int16 aa = currentTarget == TARGET_VALUE ? chart->ValueAATarget()
				: chart->TitleAATarget();
			for (const Choice& choice : kAATargets) {
				if (choice.value == aa)
					aaTargetField->Menu()->FindItem(choice.what)->SetMarked(true);
			}
		}
	}
	colorControl->SetValue(color);
	preview->SetViewColor(color);
	preview->Invalidate();
	if (desktopTestActive)
		desktop_test::Show(color);
}

void ChartColorTab::ApplyColor(rgb_color color)
{
	if (currentTarget == TARGET_NONE) {
		noneColor = color;
	} else {
		ChartLink::Access chart(link);
		if (chart) {
			switch (currentTarget) {
				case TARGET_CHART: chart->SetChartColor(color, 0); break;
				case TARGET_BACKGROUND: chart->SetBackgroundColor(color); break;
				case TARGET_BORDER: chart->SetBorderColor(color); break;
				case TARGET_VALUE: chart->SetValueColor(color); break;
				case TARGET_TITLE: chart->SetTitleColor(color); break;
			}
		}
	}
	preview->SetViewColor(color);
	preview->Invalidate();
	if (desktopTestActive)
		desktop_test::Show(color);
}

void ChartColorTab::SetAATarget(int16 target)
{
	ChartLink::Access chart(link);
	if (!chart)
		return;
	// The chart's setters recompute the text's antialiasing colour and redraw it.
	if (currentTarget == TARGET_TITLE)
		chart->SetTitleAATarget(target);
	else if (currentTarget == TARGET_VALUE)
		chart->SetValueAATarget(target);
}

void ChartColorTab::UpdateAALabel()
{
	char label[48];
	snprintf(label, sizeof label, "Antialiasing %d %%", int(aaSlider->Value()));
	aaSlider->SetLabel(label);
}

void ChartColorTab::TestOnDesktop(bool on)
{
	if (on == desktopTestActive)
		return;
	desktopTestActive = on;
	if (on)
		desktop_test::Begin(colorControl->ValueAsColor());
	else
		desktop_test::End();
}

bool ChartColorTab::CountPick(bigtime_t now)
{
	bool alert = false;
	if (now - lastPickTime <= kQuickPick) {
		const int16 count = pickCount++;
		if (count >= 2) {
			alert = true;
			pickCount = 0;
		}
	} else {
		pickCount = 0;
	}
	lastPickTime = now;
	return alert;
}

void ChartColorTab::PickDesktop()
{
	colorControl->SetValue(desktop_test::UserColor());
	if (Looper() != nullptr)
		Looper()->PostMessage(MSG_COLOR_CHANGED, this);
	if (!CountPick(system_time()))
		return;
	// The alert owns itself and goes when answered.
	auto* alert = new BAlert("Fun", "Hey men, stop picking me or... !\n\n\t\t\t\t- Desktop",
		" FunFunFun  :) ", nullptr, nullptr, B_WIDTH_AS_USUAL, B_WARNING_ALERT);
	alert->Go(nullptr);
}
