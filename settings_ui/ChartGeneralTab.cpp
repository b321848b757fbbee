// ChartGeneralTab: building the controls, their layout, showing the chart's state and
// applying each control's message to the chart.
#include "settings_ui/ChartGeneralTab.h"

#include <cstdio>
#include <string>

#include "app/KezMessages.h"
#include "charts/ChartView.h"
#include "kit/app/Looper.h"
#include "kit/interface/CheckBox.h"
#include "kit/interface/MenuField.h"
#include "kit/interface/MenuItem.h"
#include "kit/interface/PopUpMenu.h"
#include "kit/interface/Slider.h"
#include "kit/interface/TextControl.h"

namespace {

constexpr int32 kChartItem = 0;
constexpr int32 kGaugeItem = 1;

BCheckBox* NewCheckBox(const char* label, uint32 what)
{
	return new BCheckBox(BRect(0, 0, 10, 10), "", label, new BMessage(what),
		B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
}

BSlider* NewSlider(const char* label, uint32 what, int32 max, const char* maxLabel)
{
	auto* slider = new BSlider(BRect(0, 0, 100, 20), "", label, new BMessage(what), 0, max,
		B_TRIANGLE_THUMB, B_FOLLOW_NONE);
	slider->SetLimitLabels("0", maxLabel);
	slider->SetHashMarks(B_HASH_MARKS_BOTTOM);
	slider->SetHashMarkCount(10);
	return slider;
}

BMenuItem* NewChoice(const char* label, uint32 what, const char* field, int32 type, bool flag)
{
	auto* message = new BMessage(what);
	if (what == MSG_SET_CHART_TYPE)
		message->AddInt32(field, type);
	else
		message->AddBool(field, flag);
	return new BMenuItem(label, message);
}

BPopUpMenu* NewModeMenu(int16 mode)
{
	auto* chartMenu = new BMenu("Chart");
	chartMenu->SetRadioMode(true);
	chartMenu->AddItem(NewChoice("Solid", MSG_SET_CHART_TYPE, "Type", ChartView::TYPE_SOLID, false));
	chartMenu->AddItem(NewChoice("Line", MSG_SET_CHART_TYPE, "Type", ChartView::TYPE_LINE, false));
	chartMenu->AddItem(NewChoice("Point", MSG_SET_CHART_TYPE, "Type", ChartView::TYPE_POINT, false));
	auto* gaugeMenu = new BMenu("Gauge");
	gaugeMenu->SetRadioMode(true);
	gaugeMenu->AddItem(NewChoice("Horizontal", MSG_SET_GAUGE, "Vertical", 0, false));
	gaugeMenu->AddItem(NewChoice("Vertical", MSG_SET_GAUGE, "Vertical", 0, true));

	auto* menu = new BPopUpMenu("", true, true);
	auto* chartItem = new BMenuItem(chartMenu, new BMessage(MSG_SET_CHART_TYPE));
	auto* gaugeItem = new BMenuItem(gaugeMenu, new BMessage(MSG_SET_GAUGE));
	menu->AddItem(chartItem);   // the menus own their items and submenus
	menu->AddItem(gaugeItem);
	(mode == ChartView::MODE_GAUGE ? gaugeItem : chartItem)->SetMarked(true);
	return menu;
}

void MarkOnly(BMenu* menu, int32 index)
{
	if (menu == nullptr)
		return;
	for (int32 i = 0; i < menu->CountItems(); i++)
		menu->ItemAt(i)->SetMarked(i == index);
}

void TargetRecursively(BMenu* menu, BHandler* handler)
{
	if (menu == nullptr)
		return;
	for (int32 i = 0; i < menu->CountItems(); i++) {
		menu->ItemAt(i)->SetTarget(handler);
		TargetRecursively(menu->ItemAt(i)->Submenu(), handler);
	}
}

std::string SkipLabel(int32 skip, const char* every, const char* what)
{
	char label[96];
	switch (skip) {
		case 0:
			snprintf(label, sizeof label, "%s every %s", every, what);
			break;
		case 1:
			snprintf(label, sizeof label, "%s every 2nd %s", every, what);
			break;
		case 2:
			snprintf(label, sizeof label, "%s every 3rd %s", every, what);
			break;
		default:
			snprintf(label, sizeof label, "%s every %dth %s", every, int(skip + 1), what);
	}
	return label;
}

void Place(BView* view, float x, float* y, float gap)
{
	view->MoveTo(x, *y);
	*y += view->Bounds().Height() + gap;
}

}  // namespace

ChartGeneralTab::ChartGeneralTab(ChartView* chart)
	:
	ChartPage("General", chart, &ChartView::SaveGeneralPrefsTo),
	modeField(new BMenuField(BRect(0, 0, 100, 20), "", "Mode:", NewModeMenu(chart->Mode()),
		B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE)),
	pageSizeSlider(NewSlider("Page size (%)", MSG_PAGE_SIZE_CHANGED, 100, "Scrolling")),
	refreshSkipSlider(NewSlider("", MSG_REFRESH_SKIP_CHANGED, 50, "50")),
	valueSkipSlider(NewSlider("", MSG_VALUE_SKIP_CHANGED, 50, "50")),
	showValueBox(NewCheckBox("Show Value", MSG_TOGGLE_SHOW_VALUE)),
	showTitleBox(NewCheckBox("Show Title", MSG_TOGGLE_SHOW_TITLE)),
	drawBorderBox(NewCheckBox("Draw Border", MSG_TOGGLE_BORDER)),
	desktopBgBox(NewCheckBox("BgColor = Desktop", MSG_TOGGLE_DESKTOP_BG)),
	titleControl(new BTextControl(BRect(0, 0, 100, 20), "", "Title: ", chart->Title(),
		new BMessage(MSG_TITLE_EDITED), B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE))
{
	// The title follows every keystroke.
	titleControl->SetModificationMessage(new BMessage(MSG_TITLE_EDITED));
	// Children from here on.
	AddChild(titleControl);
	for (BCheckBox* box : {showValueBox, showTitleBox, drawBorderBox, desktopBgBox})
		AddChild(box);
	AddChild(modeField);
	AddChild(pageSizeSlider);
	AddChild(refreshSkipSlider);
	AddChild(valueSkipSlider);
}

ChartGeneralTab::~ChartGeneralTab() = default;

BMenu* ChartGeneralTab::ModeMenu() const
{
	return modeField->Menu();
}

std::string ChartGeneralTab::RefreshSkipLabel(int32 skip)
{
	return SkipLabel(skip, "Refresh at", "sysinfo sample");
}

std::string ChartGeneralTab::ValueSkipLabel(int32 skip)
{
	if (skip == 0)
		return "Draw value at every refresh";
	return SkipLabel(skip, "Draw value at", "refresh");
}

void ChartGeneralTab::AllAttached()
{
	ChartPage::AllAttached();
	TargetRecursively(ModeMenu(), this);
	for (BSlider* slider : {pageSizeSlider, refreshSkipSlider, valueSkipSlider}) {
		slider->SetTarget(this);
		slider->Invalidate();
	}
	for (BCheckBox* box : {showValueBox, showTitleBox, drawBorderBox, desktopBgBox}) {
		box->SetTarget(this);
		box->ResizeToPreferred();
	}
	titleControl->SetTarget(this);
}

void ChartGeneralTab::Rerender()
{
	ChartPage::Rerender();
	const float width = Bounds().Width();
	const float height = Bounds().Height();

	// At their own size before they are placed: the gaps depend on it.
	for (BCheckBox* box : {showValueBox, showTitleBox, drawBorderBox, desktopBgBox})
		box->ResizeToPreferred();
	float y = (height - 4 * showValueBox->Bounds().Height()) / 5;
	const float leftGap = y;
	for (BCheckBox* box : {showValueBox, showTitleBox, drawBorderBox, desktopBgBox})
		Place(box, 0.02f * width, &y, leftGap);

	const float columnWidth = 0.66f * width;
	float fieldHeight = 0;
	modeField->GetPreferredSize(nullptr, &fieldHeight);
	modeField->ResizeTo(columnWidth, fieldHeight);
	modeField->SetDivider(columnWidth / 2.7f);
	titleControl->GetPreferredSize(nullptr, &fieldHeight);
	titleControl->ResizeTo(columnWidth, fieldHeight);
	titleControl->SetDivider(columnWidth / 2.7f);
	for (BSlider* slider : {pageSizeSlider, refreshSkipSlider, valueSkipSlider}) {
		float sliderHeight = 0;
		slider->GetPreferredSize(nullptr, &sliderHeight);
		slider->ResizeTo(columnWidth, sliderHeight);
	}
	BView* column[] = {modeField, titleControl, pageSizeSlider, refreshSkipSlider,
		valueSkipSlider};
	float used = 0;
	for (BView* view : column)
		used += view->Bounds().Height();
	const float rightGap = (height - used) / 7;
	y = rightGap;
	for (BView* view : column)
		Place(view, 0.32f * width, &y, rightGap);
}

void ChartGeneralTab::GetState()
{
	ChartLink::Access chart(link);
	if (!chart || Looper() == nullptr)
		return;
	titleControl->SetText(chart->Title());
	showValueBox->SetValue(chart->ShowValue());
	showTitleBox->SetValue(chart->ShowTitle());
	drawBorderBox->SetValue(chart->ShowBorder());
	desktopBgBox->SetValue(chart->LockBgColor());
	pageSizeSlider->SetPosition(chart->PageSize());
	char label[64];
	snprintf(label, sizeof label, "Page size %d %%", int(pageSizeSlider->Value()));
	pageSizeSlider->SetLabel(label);
	refreshSkipSlider->SetValue(chart->SkipValue());
	Looper()->PostMessage(MSG_REFRESH_SKIP_CHANGED, this);
	valueSkipSlider->SetValue(chart->ValueSkipValue());
	Looper()->PostMessage(MSG_VALUE_SKIP_CHANGED, this);
	BMenu* menu = ModeMenu();
	if (chart->Mode() == ChartView::MODE_GAUGE) {
		menu->ItemAt(kGaugeItem)->SetMarked(true);
		MarkOnly(menu->ItemAt(kGaugeItem)->Submenu(), chart->IsVertical() ? 1 : 0);
	} else {
		menu->ItemAt(kChartItem)->SetMarked(true);
		// A type the menu does not know marks nothing.
		MarkOnly(menu->ItemAt(kChartItem)->Submenu(), chart->ChartType() - 1);
	}
}

void ChartGeneralTab::ChooseMode(int32 item, BMessage* message)
{
	ChartLink::Access chart(link);
	if (!chart)
		return;
	if (item == kChartItem) {
		chart->SetMode(ChartView::MODE_CHART);
		int32 type = 0;
		if (message->FindInt32("Type", &type) == B_OK && type != 0)
			chart->SetChartType(int16(type));
	} else {
		chart->SetMode(ChartView::MODE_GAUGE);
		bool vertical = false;
		if (message->FindBool("Vertical", &vertical) == B_OK)
			chart->SetVertical(vertical);
	}
	ModeMenu()->ItemAt(item)->SetMarked(true);
}

void ChartGeneralTab::MessageReceived(BMessage* message)
{
	char label[64];
	switch (message->what) {
		case MSG_SET_CHART_TYPE:
			ChooseMode(kChartItem, message);
			return;
		case MSG_SET_GAUGE:
			ChooseMode(kGaugeItem, message);
			return;
	}
	ChartLink::Access chart(link);
	switch (message->what) {
		case MSG_PAGE_SIZE_CHANGED:
			if (chart)
				chart->SetPageSize(pageSizeSlider->Position());
			snprintf(label, sizeof label, "PageSize %d %%", int(pageSizeSlider->Value()));
			pageSizeSlider->SetLabel(label);
			return;
		case MSG_REFRESH_SKIP_CHANGED:
			if (chart)
				chart->SetSkipValue(int16(refreshSkipSlider->Value()));
			refreshSkipSlider->SetLabel(RefreshSkipLabel(refreshSkipSlider->Value()).c_str());
			return;
		case MSG_VALUE_SKIP_CHANGED:
			if (chart)
				chart->SetValueSkipValue(int16(valueSkipSlider->Value()));
			valueSkipSlider->SetLabel(ValueSkipLabel(valueSkipSlider->Value()).c_str());
			return;
		case MSG_TOGGLE_SHOW_VALUE:
			if (chart)
				chart->SetShowValue(showValueBox->Value() == B_CONTROL_ON);
			return;
		case MSG_TOGGLE_SHOW_TITLE:
			if (chart)
				chart->SetShowTitle(showTitleBox->Value() == B_CONTROL_ON);
			return;
		case MSG_TOGGLE_BORDER:
			if (chart)
				chart->SetShowBorder(drawBorderBox->Value() == B_CONTROL_ON);
			return;
		case MSG_TOGGLE_DESKTOP_BG:
			if (chart)
				chart->SetLockBgColor(desktopBgBox->Value() == B_CONTROL_ON);
			return;
		case MSG_TITLE_EDITED:
			if (chart)
				chart->SetTitle(titleControl->Text(), 0);
			return;
	}
	ChartPage::MessageReceived(message);
}
