// Answering selection requests (ICCCM 2.2).
#include "kit/display/x11/X11SelectionAnswer.h"

#include <X11/Xatom.h>

#include <algorithm>

namespace kit {

std::vector<Atom> OfferedTypes(const X11TransferAtoms& atoms, const TransferOffer& offer)
{
	std::vector<Atom> types{atoms.targets};
	if (!offer.text.empty()) {
		types.insert(types.end(), {atoms.textPlainUtf8, atoms.utf8String, atoms.textPlain,
			XA_STRING});
	}
	if (offer.hasColor)
		types.push_back(atoms.color);
	return types;
}

namespace {

// True when the property was written.
bool WriteAnswer(::Display* display, const X11TransferAtoms& atoms, Window requestor,
	Atom property, Atom target, const TransferOffer& offer)
{
	std::vector<Atom> types = OfferedTypes(atoms, offer);
	if (std::find(types.begin(), types.end(), target) == types.end())
		return false;
	if (target == atoms.targets) {
		std::vector<long> values(types.begin(), types.end());
		XChangeProperty(display, requestor, property, XA_ATOM, 32, PropModeReplace,
			reinterpret_cast<unsigned char*>(values.data()), int(values.size()));
	} else if (target == atoms.color) {
		uint16 channels[4];
		ColorToTransfer(offer.color, channels);
		short values[4];
		for (int i = 0; i < 4; i++)
			values[i] = short(channels[i]);
		XChangeProperty(display, requestor, property, target, 16, PropModeReplace,
			reinterpret_cast<unsigned char*>(values), 4);
	} else {
		std::string text = CutAtCharacter(offer.text, kMaxOfferTextBytes);
		if (target == XA_STRING)
			text = Latin1FromUtf8(text);
		XChangeProperty(display, requestor, property, target, 8, PropModeReplace,
			reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
	}
	return true;
}

}  // namespace

void AnswerSelectionRequest(::Display* display, const X11TransferAtoms& atoms,
	const XSelectionRequestEvent& request, const TransferOffer* offer)
{
	// Clients older than ICCCM 2.0 leave the property out: the target names it then.
	Atom property = request.property != None ? request.property : request.target;
	bool written = offer != nullptr && request.requestor != None
		&& WriteAnswer(display, atoms, request.requestor, property, request.target, *offer);
	XEvent notify{};
	notify.xselection.type = SelectionNotify;
	notify.xselection.display = display;
	notify.xselection.requestor = request.requestor;
	notify.xselection.selection = request.selection;
	notify.xselection.target = request.target;
	notify.xselection.property = written ? property : None;
	notify.xselection.time = request.time;
	XSendEvent(display, request.requestor, False, NoEventMask, &notify);
}

}  // namespace kit
