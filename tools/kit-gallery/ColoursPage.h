// ColoursPage: a colour control (32 x 8 cells and its red, green and blue fields) and a
// swatch that shows the colour it holds. The page is the colour control's target: it prints
// the message and repaints the swatch. Window thread.
#pragma once

#include "tools/kit-gallery/PageView.h"

class BColorControl;
class SwatchView;

class ColoursPage : public PageView {
public:
	explicit ColoursPage(BRect frame);

	void AllAttached() override;
	void MessageReceived(BMessage* message) override;

private:
	BColorControl* fColorControl;   // a child
	SwatchView* fSwatch;            // a child
};
