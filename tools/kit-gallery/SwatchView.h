// SwatchView: a sunken well filled with one colour, its hexadecimal value written below it.
// Window thread.
#pragma once

#include "kit/interface/View.h"

class SwatchView : public BView {
public:
	SwatchView(BRect frame, const char* name, rgb_color color);

	void Draw(BRect updateRect) override;
	// Redraws when the colour changes.
	void SetColor(rgb_color color);
	rgb_color Color() const { return fColor; }

private:
	rgb_color fColor;
};
