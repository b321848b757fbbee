// X11Display's event dispatch: a table from X event type to one small handler, each turning
// the X event into a DisplayEvent for the window's listener. Display thread only.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <array>

#include "kit/display/x11/X11Display.h"
#include "kit/display/x11/X11Keys.h"
#include "kit/display/x11/X11Window.h"
#include "kit/kernel/OS.h"

namespace kit {

const std::array<X11Display::EventHandler, LASTEvent> X11Display::kEventHandlers = [] {
	std::array<EventHandler, LASTEvent> table{};
	table[KeyPress] = &X11Display::OnKey;
	table[KeyRelease] = &X11Display::OnKey;
	table[ButtonPress] = &X11Display::OnButtonPress;
	table[ButtonRelease] = &X11Display::OnButtonRelease;
	table[MotionNotify] = &X11Display::OnMotion;
	table[EnterNotify] = &X11Display::OnCrossing;
	table[LeaveNotify] = &X11Display::OnCrossing;
	table[FocusIn] = &X11Display::OnFocus;
	table[FocusOut] = &X11Display::OnFocus;
	table[Expose] = &X11Display::OnExpose;
	table[ConfigureNotify] = &X11Display::OnConfigure;
	table[PropertyNotify] = &X11Display::OnProperty;
	table[ClientMessage] = &X11Display::OnClientMessage;
	table[MappingNotify] = &X11Display::OnMapping;
	table[SelectionNotify] = &X11Display::OnSelectionNotify;
	table[SelectionRequest] = &X11Display::OnSelectionRequest;
	table[SelectionClear] = &X11Display::OnSelectionClear;
	return table;
}();

void X11Display::Dispatch(XEvent& event)
{
	if (event.type == fShmCompletionType) {
		OnShmCompletion(event);
		return;
	}
	if (event.type == fCompositorNotifyType) {
		OnCompositorChange(event);
		return;
	}
	if (event.type < 0 || event.type >= LASTEvent)
		return;
	if (EventHandler handler = kEventHandlers[event.type])
		(this->*handler)(event);
}

X11Window* X11Display::WindowOf(Window xid)
{
	auto found = fByXid.find(xid);
	return found != fByXid.end() ? found->second : nullptr;
}

void X11Display::Deliver(X11Window& window, DisplayEvent& event)
{
	event.window = window.Id();
	if (event.when == 0)
		event.when = system_time();
	window.Listener()->DisplayEventArrived(event);
}

void X11Display::OnButtonPress(XEvent& xevent)
{
	XButtonEvent& button = xevent.xbutton;
	X11Window* window = WindowOf(button.window);
	if (window == nullptr)
		return;
	DisplayEvent event;
	event.where.Set(button.x, button.y);
	event.screenWhere.Set(button.x_root, button.y_root);
	event.modifiers = ModifiersFromState(button.state);
	// Wheel: 4 and 5 scroll up and down, 6 and 7 left and right.
	if (button.button >= 4 && button.button <= 7) {
		event.type = DisplayEventType::MouseWheel;
		event.wheelY = button.button == 4 ? -1 : button.button == 5 ? 1 : 0;
		event.wheelX = button.button == 6 ? -1 : button.button == 7 ? 1 : 0;
		event.buttons = ButtonsFromState(button.state);
		Deliver(*window, event);
		return;
	}
	uint32 flag = ButtonFlag(button.button);
	if (flag == 0)
		return;
	event.type = DisplayEventType::MouseDown;
	// The state is from before the press: add the new button.
	event.buttons = ButtonsFromState(button.state) | flag;
	Deliver(*window, event);
}

void X11Display::OnButtonRelease(XEvent& xevent)
{
	XButtonEvent& button = xevent.xbutton;
	X11Window* window = WindowOf(button.window);
	uint32 flag = ButtonFlag(button.button);
	if (window == nullptr || flag == 0)
		return;
	DisplayEvent event;
	event.type = DisplayEventType::MouseUp;
	event.where.Set(button.x, button.y);
	event.screenWhere.Set(button.x_root, button.y_root);
	event.modifiers = ModifiersFromState(button.state);
	event.buttons = ButtonsFromState(button.state) & ~flag;
	Deliver(*window, event);
	// A drag's source hears the release first, then the drop is made.
	DragRelease(xevent);
}

void X11Display::OnMotion(XEvent& xevent)
{
	if (DragMotion(xevent))
		return;
	X11Window* window = WindowOf(xevent.xmotion.window);
	if (window == nullptr)
		return;
	// Only the newest position matters; older queued motion is skipped.
	::Display* display = fConnection->Get();
	while (XCheckTypedWindowEvent(display, xevent.xmotion.window, MotionNotify, &xevent)) {
	}
	XMotionEvent& motion = xevent.xmotion;
	DisplayEvent event;
	event.type = DisplayEventType::MouseMoved;
	event.where.Set(motion.x, motion.y);
	event.screenWhere.Set(motion.x_root, motion.y_root);
	event.modifiers = ModifiersFromState(motion.state);
	event.buttons = ButtonsFromState(motion.state);
	Deliver(*window, event);
}

void X11Display::OnCrossing(XEvent& xevent)
{
	// Entering and leaving are moves to the crossing point; a point outside the content tells
	// the window that the pointer has left it.
	XCrossingEvent& crossing = xevent.xcrossing;
	X11Window* window = WindowOf(crossing.window);
	if (window == nullptr || crossing.mode != NotifyNormal)
		return;
	DisplayEvent event;
	event.type = DisplayEventType::MouseMoved;
	event.where.Set(crossing.x, crossing.y);
	if (crossing.type == LeaveNotify) {
		BRect frame = window->Frame();
		// The leave point can still be on the edge pixel; move it one step out.
		if (event.where.x >= 0 && event.where.x <= frame.Width()
			&& event.where.y >= 0 && event.where.y <= frame.Height())
			event.where.Set(-1, -1);
	}
	event.screenWhere.Set(crossing.x_root, crossing.y_root);
	event.modifiers = ModifiersFromState(crossing.state);
	event.buttons = ButtonsFromState(crossing.state);
	Deliver(*window, event);
}

void X11Display::OnKey(XEvent& xevent)
{
	if (DragKey(xevent))
		return;
	XKeyEvent& key = xevent.xkey;
	X11Window* window = WindowOf(key.window);
	if (window == nullptr)
		return;
	DisplayEvent event;
	event.type = key.type == KeyPress ? DisplayEventType::KeyDown : DisplayEventType::KeyUp;
	event.where.Set(key.x, key.y);
	event.screenWhere.Set(key.x_root, key.y_root);
	event.modifiers = ModifiersFromState(key.state);
	event.buttons = ButtonsFromState(key.state);
	event.key = int32(key.keycode);
	event.bytes = KeyBytes(key, window->InputContext());
	Deliver(*window, event);
}

void X11Display::OnFocus(XEvent& xevent)
{
	XFocusChangeEvent& focus = xevent.xfocus;
	X11Window* window = WindowOf(focus.window);
	// Focus moving inside the window, or the pointer's focus, is no change of activation.
	if (window == nullptr || focus.detail == NotifyInferior || focus.detail == NotifyPointer
		|| focus.mode == NotifyGrab || focus.mode == NotifyUngrab)
		return;
	bool active = focus.type == FocusIn;
	if (XIC context = window->InputContext())
		active ? XSetICFocus(context) : XUnsetICFocus(context);
	DisplayEvent event;
	event.type = DisplayEventType::Activated;
	event.active = active;
	Deliver(*window, event);
}

void X11Display::OnConfigure(XEvent& xevent)
{
	XConfigureEvent& configure = xevent.xconfigure;
	::Display* display = fConnection->Get();
	if (configure.window == DefaultRootWindow(display)) {
		std::lock_guard<std::mutex> lock(fLock);
		fScreenFrame = BRect(0, 0, configure.width - 1, configure.height - 1);
		return;
	}
	X11Window* window = WindowOf(configure.window);
	if (window == nullptr)
		return;
	// A real event gives the position in the window manager's frame; a synthetic one (ICCCM
	// 4.1.5) gives it on the root. Asking the server covers both.
	int x = configure.x, y = configure.y;
	if (!configure.send_event) {
		Window child = None;
		XTranslateCoordinates(display, configure.window, DefaultRootWindow(display), 0, 0, &x,
			&y, &child);
	}
	BRect frame(x, y, x + configure.width - 1, y + configure.height - 1);
	if (!window->UpdateFrame(frame))
		return;
	DisplayEvent event;
	event.type = DisplayEventType::FrameChanged;
	event.frame = frame;
	Deliver(*window, event);
}

void X11Display::OnProperty(XEvent& xevent)
{
	XPropertyEvent& property = xevent.xproperty;
	if (property.window == DefaultRootWindow(fConnection->Get())) {
		OnRootProperty(property);
		return;
	}
	X11Window* window = WindowOf(property.window);
	if (window == nullptr || property.atom != fAtoms.wmState)
		return;
	Atom type = None;
	int format = 0;
	unsigned long count = 0, remaining = 0;
	unsigned char* data = nullptr;
	bool minimized = false;
	if (XGetWindowProperty(fConnection->Get(), property.window, fAtoms.wmState, 0, 2, False,
			fAtoms.wmState, &type, &format, &count, &remaining, &data) == Success
		&& data != nullptr && format == 32 && count >= 1) {
		minimized = reinterpret_cast<long*>(data)[0] == IconicState;
	}
	if (data != nullptr)
		XFree(data);
	if (!window->UpdateMinimized(minimized))
		return;
	DisplayEvent event;
	event.type = DisplayEventType::Minimized;
	event.minimized = minimized;
	Deliver(*window, event);
}

void X11Display::OnClientMessage(XEvent& xevent)
{
	XClientMessageEvent& message = xevent.xclient;
	if (TransferMessage(message))
		return;
	X11Window* window = WindowOf(message.window);
	if (window == nullptr || message.message_type != fAtoms.wmProtocols || message.format != 32)
		return;
	Atom protocol = Atom(message.data.l[0]);
	if (protocol == fAtoms.netWmPing) {
		// Answering tells the window manager we are alive (it offers to kill hung windows).
		::Display* display = fConnection->Get();
		message.window = DefaultRootWindow(display);
		XSendEvent(display, message.window, False,
			SubstructureNotifyMask | SubstructureRedirectMask, &xevent);
		return;
	}
	if (protocol != fAtoms.wmDeleteWindow)
		return;
	DisplayEvent event;
	event.type = DisplayEventType::CloseRequested;
	Deliver(*window, event);
}

void X11Display::OnMapping(XEvent& xevent)
{
	// The keyboard map changed (another layout): Xlib must reload it before the next lookup.
	XRefreshKeyboardMapping(&xevent.xmapping);
}

}  // namespace kit
