// SmartColorControl: the colours page's picker: a 32 x 8 palette with its entry fields,
// at its preferred size, fixed in place, reachable with the keyboard. Window thread.
#pragma once

#include "kit/interface/ColorControl.h"

class SmartColorControl : public BColorControl {
public:
	// Takes ownership of `message`.
	SmartColorControl(BPoint where, float cellSize, BMessage* message);
	~SmartColorControl() override;
};
