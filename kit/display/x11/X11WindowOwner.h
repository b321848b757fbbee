// The kit's window property: every top-level window of a kit process names its team, looper
// port and handler token, so that a drag from another kit process can send its drop there.
// Five 32-bit values: kMagic, kVersion, team, port, token. Another program can set anything
// on its windows, so reading checks every value and that the team is the process that owns
// the window (its _NET_WM_PID, on this machine); anything else means "not a kit window".
// Display thread only.
#pragma once

#include <X11/Xlib.h>

#include "kit/display/Display.h"

namespace kit {

struct X11Atoms;

inline constexpr long kWindowOwnerMagic = 0x4b695457;   // 'KiTW'
inline constexpr long kWindowOwnerVersion = 1;
inline constexpr int kWindowOwnerValues = 5;

// Sets (or, for an unset owner, leaves out) the property on `window`.
void WriteWindowOwner(::Display* display, Window window, const X11Atoms& atoms,
	const DisplayWindowOwner& owner);
// The owner `window` names, unset when it names none or its property is not well formed.
DisplayWindowOwner ReadWindowOwner(::Display* display, Window window, const X11Atoms& atoms);
// The check itself: the property's values as Xlib returns them (format 32: one long each),
// and the process id the window manager protocol gives for the window (-1: none).
DisplayWindowOwner DecodeWindowOwner(const long* values, unsigned long count, long windowPid);

}  // namespace kit
