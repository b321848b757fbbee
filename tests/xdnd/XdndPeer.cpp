// xdnd-peer: another X11 program for the tests of drag and drop and the clipboard with Kez,
// speaking XDND and the selections with plain Xlib (no kit). Modes:
//   xdnd-peer text X Y TEXT [TYPE...]   drags TEXT (offered as the TYPEs, default
//                                       text/plain;charset=utf-8 UTF8_STRING text/plain) onto
//                                       the XdndAware window at screen point (X, Y)
//   xdnd-peer color X Y R G B [A]       drags a colour (application/x-color, 8-bit values)
//   xdnd-peer target [--silent]         a window "xdnd peer" at (600, 400), 200 x 150, that
//                                       takes text drops and prints them (silent: says
//                                       nothing to the source, ever)
//   xdnd-peer hostile X Y               misbehaves at the window at (X, Y): stray and
//                                       malformed messages, a huge type list, a drop whose
//                                       data is huge, one in INCR pieces, one never answered
//   xdnd-peer hold-clipboard            owns CLIPBOARD and never answers a request for it
// Lines on stdout, flushed: "ready", "status accepted=0|1", "finished accepted=0|1",
// "no target", "timeout", "enter", "leave", "drop TYPE TEXT"; exit status 0 unless the X
// server is unreachable or the arguments are wrong. Every wait has a deadline.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/xdnd/PeerAnswer.h"

namespace {

using kit::test::AnswerSelection;
using kit::test::PeerAnswer;

Display* gDisplay = nullptr;

void Say(const std::string& line)
{
	printf("%s\n", line.c_str());
	fflush(stdout);
}

Atom A(const char* name)
{
	return XInternAtom(gDisplay, name, False);
}

int IgnoreErrors(Display*, XErrorEvent*)
{
	return 0;
}

// Waits up to `ms` for an event that `wanted` takes; false at the deadline.
bool WaitEvent(int ms, const std::function<bool(XEvent&)>& wanted)
{
	auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
	for (;;) {
		while (XPending(gDisplay) > 0) {
			XEvent event;
			XNextEvent(gDisplay, &event);
			if (wanted(event))
				return true;
		}
		auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
			deadline - std::chrono::steady_clock::now()).count();
		if (left <= 0)
			return false;
		pollfd fd{ConnectionNumber(gDisplay), POLLIN, 0};
		poll(&fd, 1, int(left));
	}
}

void SendMessage(Window to, Atom type, long l0, long l1, long l2, long l3, long l4, int format = 32)
{
	XEvent event{};
	event.xclient.type = ClientMessage;
	event.xclient.window = to;
	event.xclient.message_type = type;
	event.xclient.format = format;
	long values[5] = {l0, l1, l2, l3, l4};
	for (int i = 0; i < 5; i++)
		event.xclient.data.l[i] = values[i];
	XSendEvent(gDisplay, to, False, NoEventMask, &event);
	XFlush(gDisplay);
}

long XdndVersionOf(Window window)
{
	Atom type = None;
	int format = 0;
	unsigned long count = 0, after = 0;
	unsigned char* data = nullptr;
	long version = 0;
	if (XGetWindowProperty(gDisplay, window, A("XdndAware"), 0, 1, False, XA_ATOM, &type,
			&format, &count, &after, &data) == Success && data != nullptr && count == 1
		&& format == 32)
		version = reinterpret_cast<long*>(data)[0];
	if (data != nullptr)
		XFree(data);
	return version;
}

// The XdndAware window under the screen point, searched from the root down.
Window TargetAt(int x, int y, long* version)
{
	Window root = DefaultRootWindow(gDisplay), parent = root;
	for (int depth = 0; depth < 8; depth++) {
		Window child = None;
		int cx = 0, cy = 0;
		if (!XTranslateCoordinates(gDisplay, root, parent, x, y, &cx, &cy, &child)
			|| child == None)
			return None;
		*version = XdndVersionOf(child);
		if (*version >= 3)
			return child;
		parent = child;
	}
	return None;
}

// What a source offers: each type with its format and bytes.
struct Offer {
	std::vector<Atom> types;
	int format = 8;
	std::string bytes;
};

Window MakeSourceWindow()
{
	Window window = XCreateSimpleWindow(gDisplay, DefaultRootWindow(gDisplay), -10, -10, 1, 1,
		0, 0, 0);
	XSelectInput(gDisplay, window, PropertyChangeMask);
	return window;
}

// One drag from `source` onto the target at (x, y); returns false without one.
bool Drag(Window source, int x, int y, const Offer& offer, PeerAnswer answer)
{
	long version = 0;
	Window target = TargetAt(x, y, &version);
	if (target == None) {
		Say("no target");
		return false;
	}
	XSetSelectionOwner(gDisplay, A("XdndSelection"), source, CurrentTime);
	bool many = offer.types.size() > 3;
	if (many) {
		std::vector<long> list(offer.types.begin(), offer.types.end());
		XChangeProperty(gDisplay, source, A("XdndTypeList"), XA_ATOM, 32, PropModeReplace,
			reinterpret_cast<unsigned char*>(list.data()), int(list.size()));
	}
	long types[3] = {0, 0, 0};
	for (size_t i = 0; i < offer.types.size() && i < 3; i++)
		types[i] = long(offer.types[i]);
	SendMessage(target, A("XdndEnter"), long(source), (5L << 24) | (many ? 1 : 0), types[0],
		types[1], types[2]);
	SendMessage(target, A("XdndPosition"), long(source), 0, (long(x) << 16) | y, CurrentTime,
		long(A("XdndActionCopy")));
	bool accepted = false;
	if (!WaitEvent(3000, [&](XEvent& event) {
			if (event.type != ClientMessage || event.xclient.message_type != A("XdndStatus"))
				return false;
			accepted = (event.xclient.data.l[1] & 1) != 0;
			return true;
		})) {
		Say("timeout");
		return true;
	}
	Say(std::string("status accepted=") + (accepted ? "1" : "0"));
	if (!accepted) {
		SendMessage(target, A("XdndLeave"), long(source), 0, 0, 0, 0);
		return true;
	}
	SendMessage(target, A("XdndDrop"), long(source), 0, CurrentTime, 0, 0);
	bool finished = WaitEvent(6000, [&](XEvent& event) {
		if (event.type == SelectionRequest) {
			AnswerSelection(gDisplay, event.xselectionrequest, answer, offer.format, offer.bytes);
			return false;
		}
		if (event.type != ClientMessage || event.xclient.message_type != A("XdndFinished"))
			return false;
		Say(std::string("finished accepted=") + ((event.xclient.data.l[1] & 1) ? "1" : "0"));
		return true;
	});
	if (!finished)
		Say("timeout");
	return true;
}

int RunTarget(bool silent)
{
	Window window = XCreateSimpleWindow(gDisplay, DefaultRootWindow(gDisplay), 600, 400, 200,
		150, 0, 0, 0xc0c0ff);
	XStoreName(gDisplay, window, "xdnd peer");
	long version = 5;
	XChangeProperty(gDisplay, window, A("XdndAware"), XA_ATOM, 32, PropModeReplace,
		reinterpret_cast<unsigned char*>(&version), 1);
	XSizeHints hints{};
	hints.flags = USPosition | PPosition;
	hints.x = 600;
	hints.y = 400;
	XSetWMNormalHints(gDisplay, window, &hints);
	XSelectInput(gDisplay, window, PropertyChangeMask | StructureNotifyMask);
	XMapWindow(gDisplay, window);
	XFlush(gDisplay);
	Say("ready");
	Window source = None;
	Atom chosen = None;
	std::vector<Atom> wanted = {A("UTF8_STRING"), A("text/plain;charset=utf-8"),
		A("text/plain")};
	for (;;) {
		WaitEvent(60000, [&](XEvent& event) {
			if (event.type == SelectionNotify && source != None) {
				std::string text = "-";
				Atom type = None;
				int format = 0;
				unsigned long count = 0, after = 0;
				unsigned char* data = nullptr;
				if (event.xselection.property != None
					&& XGetWindowProperty(gDisplay, window, event.xselection.property, 0, 65536,
						True, AnyPropertyType, &type, &format, &count, &after, &data) == Success
					&& data != nullptr && format == 8)
					text.assign(reinterpret_cast<char*>(data), count);
				if (data != nullptr)
					XFree(data);
				char* name = XGetAtomName(gDisplay, event.xselection.target);
				Say(std::string("drop ") + (name ? name : "?") + " " + text);
				if (name != nullptr)
					XFree(name);
				SendMessage(source, A("XdndFinished"), long(window), 1,
					long(A("XdndActionCopy")), 0, 0);
				source = None;
				return true;
			}
			if (event.type != ClientMessage)
				return false;
			const long* l = event.xclient.data.l;
			Atom type = event.xclient.message_type;
			if (type == A("XdndEnter")) {
				source = Window(l[0]);
				chosen = None;
				std::vector<Atom> offered;
				for (int i = 2; i < 5; i++)
					offered.push_back(Atom(l[i]));
				for (Atom want : wanted) {
					for (Atom atom : offered) {
						if (chosen == None && atom == want)
							chosen = atom;
					}
				}
				Say("enter");
			} else if (type == A("XdndPosition") && Window(l[0]) == source) {
				if (silent)
					return true;
				SendMessage(source, A("XdndStatus"), long(window), chosen != None ? 3 : 2, 0, 0,
					chosen != None ? long(A("XdndActionCopy")) : 0);
			} else if (type == A("XdndLeave")) {
				Say("leave");
				source = None;
			} else if (type == A("XdndDrop") && Window(l[0]) == source) {
				XConvertSelection(gDisplay, A("XdndSelection"), chosen, A("PEER_DROP"), window,
					Time(l[2]));
				XFlush(gDisplay);
			}
			return true;
		});
	}
}

// Each stray message alone, then drops whose data never comes right; the caller checks that
// the target still answers a good drop afterwards.
int RunHostile(int x, int y)
{
	long version = 0;
	Window target = TargetAt(x, y, &version);
	if (target == None) {
		Say("no target");
		return 0;
	}
	Window source = MakeSourceWindow();
	Atom utf8 = A("UTF8_STRING");
	// Messages of no drag, of a window that does not exist, in the wrong format, of an
	// ancient version, about an unknown type.
	SendMessage(target, A("XdndPosition"), long(source), 0, (long(x) << 16) | y, 0, 0);
	SendMessage(target, A("XdndDrop"), long(source), 0, 0, 0, 0);
	SendMessage(target, A("XdndEnter"), 0x7fffffff, 5L << 24, long(utf8), 0, 0);
	SendMessage(target, A("XdndPosition"), 0x7fffffff, 0, -1, -1, -1);
	SendMessage(target, A("XdndEnter"), long(source), 5L << 24, long(utf8), 0, 0, 8);
	SendMessage(target, A("XdndEnter"), long(source), 1L << 24, long(utf8), 0, 0);
	SendMessage(target, A("XdndEnter"), long(source), 5L << 24, 0x12345678, -1, 0);
	SendMessage(target, A("XdndDrop"), long(source), 0, 0, 0, 0);
	SendMessage(target, A("XdndLeave"), long(source), 0, 0, 0, 0);
	// A type list of a million atoms.
	std::vector<long> many(1 << 20, long(utf8));
	XChangeProperty(gDisplay, source, A("XdndTypeList"), XA_ATOM, 32, PropModeReplace,
		reinterpret_cast<unsigned char*>(many.data()), int(many.size()));
	SendMessage(target, A("XdndEnter"), long(source), (5L << 24) | 1, 0, 0, 0);
	SendMessage(target, A("XdndLeave"), long(source), 0, 0, 0, 0);
	XDeleteProperty(gDisplay, source, A("XdndTypeList"));
	Offer offer{{utf8}, 8, "hostile"};
	for (PeerAnswer answer : {PeerAnswer::Huge, PeerAnswer::Incr, PeerAnswer::Never})
		Drag(source, x, y, offer, answer);
	return 0;
}

int RunHoldClipboard()
{
	Window window = MakeSourceWindow();
	XSetSelectionOwner(gDisplay, A("CLIPBOARD"), window, CurrentTime);
	XFlush(gDisplay);
	Say("ready");
	for (;;)
		WaitEvent(60000, [](XEvent&) { return false; });
}

int Usage()
{
	fprintf(stderr, "usage: xdnd-peer text X Y TEXT [TYPE...] | color X Y R G B [A]"
		" | target [--silent] | hostile X Y | hold-clipboard\n");
	return 2;
}

}  // namespace

int main(int argc, char** argv)
{
	if (argc < 2)
		return Usage();
	gDisplay = XOpenDisplay(nullptr);
	if (gDisplay == nullptr) {
		fprintf(stderr, "xdnd-peer: no X display\n");
		return 1;
	}
	XSetErrorHandler(IgnoreErrors);
	std::string mode = argv[1];
	if (mode == "target")
		return RunTarget(argc >= 3 && strcmp(argv[2], "--silent") == 0);
	if (mode == "hold-clipboard")
		return RunHoldClipboard();
	if (argc < 4)
		return Usage();
	int x = atoi(argv[2]), y = atoi(argv[3]);
	if (mode == "hostile")
		return RunHostile(x, y);
	if (mode == "text" && argc >= 5) {
		Offer offer;
		offer.bytes = argv[4];
		for (int i = 5; i < argc; i++)
			offer.types.push_back(A(argv[i]));
		if (offer.types.empty())
			offer.types = {A("text/plain;charset=utf-8"), A("UTF8_STRING"), A("text/plain")};
		Drag(MakeSourceWindow(), x, y, offer, PeerAnswer::Normal);
		return 0;
	}
	if (mode == "color" && argc >= 7) {
		Offer offer;
		offer.types = {A("application/x-color")};
		offer.format = 16;
		unsigned short values[4];
		for (int i = 0; i < 4; i++) {
			int value = i + 4 < argc ? atoi(argv[i + 4]) : 255;
			values[i] = (unsigned short)(value << 8 | value);
		}
		offer.bytes.assign(reinterpret_cast<char*>(values), sizeof(values));
		Drag(MakeSourceWindow(), x, y, offer, PeerAnswer::Normal);
		return 0;
	}
	return Usage();
}
