// X11Atoms: the atoms of the window manager protocols (ICCCM, EWMH, Motif hints) that the
// backend speaks, interned once per connection (two round trips). Display thread only.
#pragma once

#include <X11/Xlib.h>

#include <cstddef>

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

// One atom of a table struct and its name.
template <typename Table>
struct AtomEntry {
	const char* name;
	Atom Table::*field;
};

// Interns every entry's name on `display` in one round trip, into `table`'s fields; leaves
// them as they were when the server refuses.
template <typename Table, size_t Count>
void InternAtomTable(::Display* display, Table& table, const AtomEntry<Table> (&entries)[Count])
{
	char* names[Count];
	Atom atoms[Count];
	for (size_t i = 0; i < Count; i++)
		names[i] = const_cast<char*>(entries[i].name);
	if (XInternAtoms(display, names, int(Count), False, atoms) == 0)
		return;
	for (size_t i = 0; i < Count; i++)
		table.*entries[i].field = atoms[i];
}

}  // namespace kit
