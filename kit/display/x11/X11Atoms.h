// X11Atoms: the atoms of the window manager protocols (ICCCM, EWMH, Motif hints) that the
// backend speaks, interned once per connection in one round trip. Display thread only.
#pragma once

#include <X11/Xlib.h>

namespace kit {

struct X11Atoms {
	Atom wmProtocols = None;
	Atom wmDeleteWindow = None;
	Atom wmState = None;
	Atom wmChangeState = None;
	Atom utf8String = None;
	Atom netWmName = None;
	Atom netWmIconName = None;
	Atom netWmPid = None;
	Atom netWmPing = None;
	Atom netActiveWindow = None;
	Atom netSupportingWmCheck = None;
	Atom netWmState = None;
	Atom netWmStateAbove = None;
	Atom netWmStateModal = None;
	Atom netWmWindowType = None;
	Atom netWmWindowTypeNormal = None;
	Atom netWmWindowTypeDialog = None;
	// Desktop widgets (DisplayWindowSpec::desktop) and the desktop's own windows (drops).
	Atom netWmStateBelow = None;
	Atom netWmStateSkipTaskbar = None;
	Atom netWmStateSkipPager = None;
	Atom netWmStateSticky = None;
	Atom netWmDesktop = None;
	Atom netWmWindowTypeUtility = None;
	Atom netWmWindowTypeDesktop = None;
	Atom netWmWindowTypePopupMenu = None;
	Atom motifWmHints = None;
	Atom xrootpmapId = None;      // the desktop's background pixmap, as desktops publish it
	Atom kitWindowOwner = None;   // X11WindowOwner.h
	// _NET_WM_CM_Sn of the default screen: owned while a compositing manager runs there.
	Atom netWmCmScreen = None;

	// Interns every atom above on `display`.
	void Intern(::Display* display);
};

}  // namespace kit
