// ChartColorTab: the "Colors" page of a chart's settings window. One picker edits, live, the
// colour chosen under "Target:" (the first source's, the background, the border, the value
// text or the title; "< none >" edits a colour that goes nowhere), with the antialiasing
// target and weight of the two texts, and the transparent background. The colour can be
// taken from the desktop, tried out as the desktop's colour, and dragged from the preview
// box onto any chart. Settings window's thread.
#pragma once

#include "settings_ui/ChartPage.h"

class BButton;
class BCheckBox;
class BMenu;
class BMenuField;
class BSlider;
class ColorPreView;
class SmartColorControl;

class ChartColorTab : public ChartPage {
public:
	// What the picker edits ("Target:").
	enum : int16 {
		TARGET_CHART = 0,
		TARGET_BACKGROUND = 1,
		TARGET_VALUE = 2,
		TARGET_TITLE = 3,
		TARGET_BORDER = 4,
		TARGET_NONE = 5,
	};
	// Quick presses of "Pick Desktop": at most this far apart to count as one run.
	static constexpr bigtime_t kQuickPick = 499999;

	explicit ChartColorTab(ChartView* chart);
	// Ends this page's desktop test, if on.
	~ChartColorTab() override;

	void MessageReceived(BMessage* message) override;
	void AllAttached() override;
	void Rerender() override;
	void GetState() override;

	SmartColorControl* ColorControl() const { return colorControl; }
	ColorPreView* Preview() const { return preview; }
	BMenuField* TargetField() const { return targetField; }
	BMenuField* AATargetField() const { return aaTargetField; }
	BSlider* AASlider() const { return aaSlider; }
	BCheckBox* TestOnDesktopBox() const { return testOnDesktopBox; }
	BCheckBox* TransparentBox() const { return transparentBox; }
	BButton* PickButton() const { return pickButton; }
	int16 CurrentTarget() const { return currentTarget; }
	bool DesktopTestActive() const { return desktopTestActive; }
	// Whether the next quick press shows the alert; for "Pick Desktop" at time `now`, the
	// run's bookkeeping (tests give the clock).
	bool CountPick(bigtime_t now);

private:
	void ChooseTarget(int16 target);
	void ShowColor(rgb_color color);
	void ApplyColor(rgb_color color);
	void SetAATarget(int16 target);
	void UpdateAALabel();
	void TestOnDesktop(bool on);
	void PickDesktop();

	bigtime_t lastPickTime = 0;
	SmartColorControl* colorControl;   // children, all of them
	ColorPreView* preview;
	BMenuField* targetField;
	BMenuField* aaTargetField;
	BSlider* aaSlider;
	BCheckBox* testOnDesktopBox;
	BCheckBox* transparentBox;
	BButton* pickButton;
	rgb_color noneColor = {0, 0, 0, 0};
	int16 currentTarget = TARGET_NONE;
	int16 pickCount = 0;
	bool desktopTestActive = false;
};
