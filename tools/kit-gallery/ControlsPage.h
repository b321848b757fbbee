// ControlsPage: the gallery's first page: buttons (a default one and a disabled one), check
// boxes on, off and disabled, sliders with hash marks and limit labels, and text controls,
// grouped in labelled boxes. Every control sends its message to the window. Window thread.
#pragma once

#include "tools/kit-gallery/PageView.h"

class BButton;

class ControlsPage : public PageView {
public:
	explicit ControlsPage(BRect frame);

	// The default button belongs to the window only while the page is in it.
	void AllAttached() override;

private:
	void AddButtons(BRect frame);
	void AddCheckBoxes(BRect frame);
	void AddSliders(BRect frame);
	void AddTextControls(BRect frame);

	BButton* fDefaultButton = nullptr;   // a descendant
};
