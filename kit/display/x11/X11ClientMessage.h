// Sending a client message of five 32-bit values to another client's window, as XDND's
// messages travel. Display thread only.
#pragma once

#include <X11/Xlib.h>

#include <array>

namespace kit {

void SendClientMessage(::Display* display, Window to, Atom type, const std::array<long, 5>& data);

}  // namespace kit
