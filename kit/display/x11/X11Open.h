// The X11 backend's entry point, for code outside kit/display/x11 (which must not see Xlib).
#pragma once

#include <memory>

#include "kit/display/Display.h"

namespace kit {

// Connects to the X server `name` (null: $DISPLAY) and starts its display thread. Null when
// the server cannot be reached.
std::unique_ptr<Display> OpenX11Display(const char* name);

}  // namespace kit
