// Answering another program's request for data Kez holds: a selection (CLIPBOARD, PRIMARY)
// or the XDND selection of a drag Kez dropped on it. Display thread only.
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "kit/display/x11/TransferData.h"
#include "kit/display/x11/X11TransferAtoms.h"

namespace kit {

// The types `offer` is given as: TARGETS, then the texts (UTF-8 ones first) and the colour.
std::vector<Atom> OfferedTypes(const X11TransferAtoms& atoms, const TransferOffer& offer);

// Writes what `request` asks for onto the requestor's property and tells it (SelectionNotify);
// a type that is not offered, or no offer, is refused (property None), as ICCCM says.
// MULTIPLE is refused too: nothing Kez offers needs it.
void AnswerSelectionRequest(::Display* display, const X11TransferAtoms& atoms,
	const XSelectionRequestEvent& request, const TransferOffer* offer);

}  // namespace kit
