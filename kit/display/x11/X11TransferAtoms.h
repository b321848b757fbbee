// X11TransferAtoms: the atoms of data exchange with other programs: XDND (drag and drop) and
// the ICCCM selections (CLIPBOARD, PRIMARY), with the data types Kez reads and offers.
// Interned once per connection in one round trip. Display thread only.
#pragma once

#include <X11/Xlib.h>

namespace kit {

// The XDND version Kez speaks; sources and targets of 3 and later are understood.
inline constexpr long kXdndVersion = 5;
inline constexpr long kXdndOldestVersion = 3;

struct X11TransferAtoms {
	Atom xdndAware = None;
	Atom xdndEnter = None;
	Atom xdndPosition = None;
	Atom xdndStatus = None;
	Atom xdndLeave = None;
	Atom xdndDrop = None;
	Atom xdndFinished = None;
	Atom xdndSelection = None;
	Atom xdndTypeList = None;
	Atom xdndActionCopy = None;
	Atom clipboard = None;
	Atom targets = None;
	Atom incr = None;
	Atom utf8String = None;
	Atom textPlain = None;
	Atom textPlainUtf8 = None;
	Atom color = None;            // application/x-color
	// Where answers to Kez's own requests land, on its transfer window: one per selection.
	Atom dropProperty = None;
	Atom clipboardProperty = None;
	Atom primaryProperty = None;

	void Intern(::Display* display);
};

}  // namespace kit
