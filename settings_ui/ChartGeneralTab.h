// ChartGeneralTab: the "General" page of a chart's settings window: title, which texts and
// the border show, the background following the desktop colour, strip chart (solid, line,
// point) or gauge (horizontal, vertical), page size and how many samples and refreshes are
// skipped. Every change goes to the chart at once. Settings window's thread.
#pragma once

#include <string>

#include "settings_ui/ChartPage.h"

class BCheckBox;
class BMenu;
class BMenuField;
class BPopUpMenu;
class BSlider;
class BTextControl;

class ChartGeneralTab : public ChartPage {
public:
	explicit ChartGeneralTab(ChartView* chart);
	~ChartGeneralTab() override;

	void AllAttached() override;
	void Rerender() override;
	void GetState() override;
	void MessageReceived(BMessage* message) override;

	BMenuField* ModeField() const { return modeField; }
	BSlider* PageSizeSlider() const { return pageSizeSlider; }
	BSlider* RefreshSkipSlider() const { return refreshSkipSlider; }
	BSlider* ValueSkipSlider() const { return valueSkipSlider; }
	BCheckBox* ShowValueBox() const { return showValueBox; }
	BCheckBox* ShowTitleBox() const { return showTitleBox; }
	BCheckBox* DrawBorderBox() const { return drawBorderBox; }
	BCheckBox* DesktopBgBox() const { return desktopBgBox; }
	BTextControl* TitleControl() const { return titleControl; }

	// The skip sliders' labels for `skip` skipped samples (refreshes).
	static std::string RefreshSkipLabel(int32 skip);
	static std::string ValueSkipLabel(int32 skip);

private:
	BMenu* ModeMenu() const;
	void ChooseMode(int32 item, BMessage* message);

	BMenuField* modeField;          // children, all of them
	BSlider* pageSizeSlider;
	BSlider* refreshSkipSlider;
	BSlider* valueSkipSlider;
	BCheckBox* showValueBox;
	BCheckBox* showTitleBox;
	BCheckBox* drawBorderBox;
	BCheckBox* desktopBgBox;
	BTextControl* titleControl;
};
