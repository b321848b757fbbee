// Where a window goes so that a person can see and reach it: onto one of the connected
// monitors. Used when a window reopens at a frame stored on a monitor that may be gone.
#pragma once

#include <vector>

#include "kit/support/Rect.h"

namespace kit {

// `frame` (a window's content area, screen coordinates) unchanged when one monitor holds it
// whole. Otherwise moved onto the monitor it overlaps most (none: the nearest one, the first
// on a tie) by the least distance, and shrunk to that monitor's size where it is larger,
// though never below `minWidth` x `minHeight` (the left-top corner then stays on the monitor).
// An empty `monitors` leaves the frame as it is.
BRect FrameOnMonitors(BRect frame, const std::vector<BRect>& monitors, float minWidth,
	float minHeight);

}  // namespace kit
