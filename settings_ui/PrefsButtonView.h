// PrefsButtonView: the strip along the bottom of a settings window with "Revert all",
// "Revert" and "Cancel". The buttons send their messages to the window. Window thread.
#pragma once

#include "kit/interface/View.h"

class BButton;

class PrefsButtonView : public BView {
public:
	explicit PrefsButtonView(BRect frame);
	~PrefsButtonView() override;

	// Width 100; height 1.2 times the buttons' height.
	void GetPreferredSize(float* width, float* height);
	void FrameResized(float width, float height) override;
	// The buttons, left to right "Revert all", "Revert", "Cancel", centred vertically, the
	// row ending at 98 % of the width.
	void Rerender();

	BButton* CancelButton() const { return cancelButton; }
	BButton* RevertButton() const { return revertButton; }
	BButton* RevertAllButton() const { return revertAllButton; }

private:
	BButton* cancelButton;      // children
	BButton* revertButton;
	BButton* revertAllButton;
};
