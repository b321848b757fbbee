// SmartColorControl: the colour control as the colours page places it.
#include "settings_ui/SmartColorControl.h"

SmartColorControl::SmartColorControl(BPoint where, float cellSize, BMessage* message)
	:
	BColorControl(where, B_CELLS_32x8, cellSize, "", message, true)
{
	ResizeToPreferred();
	SetResizingMode(B_FOLLOW_NONE);
	SetFlags(Flags() | B_NAVIGABLE | B_NAVIGABLE_JUMP);
}

SmartColorControl::~SmartColorControl() = default;
