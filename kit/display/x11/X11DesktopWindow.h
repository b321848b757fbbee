// Whether an X window is the desktop's own (EWMH _NET_WM_WINDOW_TYPE_DESKTOP, as a file
// manager's desktop window is): a drop there is a drop on the bare desktop. Display thread.
#pragma once

#include <X11/Xlib.h>

namespace kit {

struct X11Atoms;

// False also for a window that is gone or has no type.
bool IsDesktopWindow(::Display* display, Window window, const X11Atoms& atoms);

}  // namespace kit
