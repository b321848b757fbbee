// How the tests' other X clients answer a request for a selection they hold: as programs do,
// or as they should not. Plain Xlib; shared by xdnd-peer and the X11 selection tests.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>

namespace kit::test {

enum class PeerAnswer {
	Normal,       // `bytes` in `format`, as the requested type
	OnlyString,   // refuses every type but STRING
	Huge,         // four megabytes of text
	Incr,         // announces an incremental transfer and never sends a piece
	Never,        // no answer at all
};

inline void AnswerSelection(::Display* display, const XSelectionRequestEvent& request,
	PeerAnswer answer, int format, const std::string& bytes)
{
	if (answer == PeerAnswer::Never)
		return;
	XEvent notify{};
	notify.xselection.type = SelectionNotify;
	notify.xselection.requestor = request.requestor;
	notify.xselection.selection = request.selection;
	notify.xselection.target = request.target;
	notify.xselection.time = request.time;
	notify.xselection.property = request.property;
	if (answer == PeerAnswer::Huge) {
		std::string huge(4 << 20, 'h');
		XChangeProperty(display, request.requestor, request.property, request.target, 8,
			PropModeReplace, reinterpret_cast<const unsigned char*>(huge.data()),
			int(huge.size()));
	} else if (answer == PeerAnswer::Incr) {
		long size = 1 << 20;
		XChangeProperty(display, request.requestor, request.property,
			XInternAtom(display, "INCR", False), 32, PropModeReplace,
			reinterpret_cast<unsigned char*>(&size), 1);
	} else if (answer == PeerAnswer::OnlyString && request.target != XA_STRING) {
		notify.xselection.property = None;
	} else {
		int count = int(bytes.size()) / (format / 8);
		XChangeProperty(display, request.requestor, request.property, request.target, format,
			PropModeReplace, reinterpret_cast<const unsigned char*>(bytes.data()), count);
	}
	XSendEvent(display, request.requestor, False, NoEventMask, &notify);
	XFlush(display);
}

}  // namespace kit::test
