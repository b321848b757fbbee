// X11Window: creating the X window and the window manager hints (ICCCM and EWMH). Positions
// use StaticGravity, so the position the program asks for is where the content appears,
// whatever border the window manager adds around it.
#include "kit/display/x11/X11Window.h"

#include <X11/Xatom.h>
#include <X11/extensions/shape.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>

#include "kit/display/x11/X11Atoms.h"
#include "kit/display/x11/X11Connection.h"
#include "kit/display/x11/X11WindowOwner.h"

namespace kit {

namespace {

constexpr long kEventMask = ExposureMask | StructureNotifyMask | PropertyChangeMask
	| FocusChangeMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask
	| EnterWindowMask | LeaveWindowMask | KeyPressMask | KeyReleaseMask;

// The pixel count of an edge given as the kit's width (right - left, one less than the count).
unsigned int PixelCount(float width)
{
	if (!std::isfinite(width) || width < 0)
		return 1;
	return unsigned(std::min(std::floor(width), 32766.0f)) + 1;
}

int Coordinate(float value)
{
	if (!std::isfinite(value))
		return 0;
	return int(std::clamp(std::floor(value), -32768.0f, 32767.0f));
}

// The _MOTIF_WM_HINTS layout: flags, functions, decorations, input mode, status.
struct MotifHints {
	unsigned long flags;
	unsigned long functions;
	unsigned long decorations;
	long inputMode;
	unsigned long status;
};
constexpr unsigned long kMotifDecorationsFlag = 1 << 1;

}  // namespace

X11Window::X11Window(X11Connection& connection, const X11Atoms& atoms, XIM inputMethod,
	DisplayWindowId id, const DisplayWindowSpec& spec, DisplayListener* listener,
	bool compositing)
	:
	fConnection(connection),
	fAtoms(atoms),
	fId(id),
	fListener(listener),
	fFrame(spec.frame),
	fSizeLimits(spec.sizeLimits),
	fResizable(spec.resizable),
	fPopUp(spec.popUp),
	fCompositing(compositing)
{
	::Display* display = connection.Get();
	int screen = DefaultScreen(display);
	fVisual = DefaultVisual(display, screen);
	fDepth = DefaultDepth(display, screen);
	XSetWindowAttributes attributes{};
	// No background: exposed parts are painted from our image without a grey flash first, and
	// a resize keeps what is drawn at the top left.
	attributes.background_pixmap = None;
	attributes.bit_gravity = NorthWestGravity;
	attributes.event_mask = kEventMask;
	// A menu is the program's alone: no window manager frames it, moves it or gives it focus,
	// and it opens where it was placed at once (menus live for a moment, as tooltips do).
	attributes.override_redirect = spec.popUp ? True : False;
	attributes.save_under = spec.popUp ? True : False;
	unsigned long mask = CWBackPixmap | CWBitGravity | CWEventMask | CWOverrideRedirect
		| CWSaveUnder;
	int shapeEvent = 0, shapeError = 0;
	bool shapes = XShapeQueryExtension(display, &shapeEvent, &shapeError);
	// Without shapes an ARGB window is see-through only under a compositing manager.
	bool argb = spec.seeThrough && (shapes || compositing) && ChooseArgbVisual();
	if (argb) {
		// A visual other than the parent's needs its own colormap and border pixel.
		fColormap = XCreateColormap(display, DefaultRootWindow(display), fVisual, AllocNone);
		attributes.colormap = fColormap;
		attributes.border_pixel = 0;
		mask |= CWColormap | CWBorderPixel;
	}
	fXid = XCreateWindow(display, DefaultRootWindow(display), Coordinate(spec.frame.left),
		Coordinate(spec.frame.top), PixelCount(spec.frame.Width()),
		PixelCount(spec.frame.Height()), 0, fDepth, InputOutput, fVisual, mask, &attributes);
	if (argb)
		fOwnGC = XCreateGC(display, fXid, 0, nullptr);

	SetClassAndProtocols();
	SetNormalHints();
	SetWindowType(spec);
	SetTitle(spec.title);
	if (spec.seeThrough && shapes)
		fShape = std::make_unique<ShapeMask>();
	WriteWindowOwner(display, fXid, atoms, spec.owner);

	if (inputMethod != nullptr) {
		fInputContext = XCreateIC(inputMethod, XNInputStyle,
			XIMPreeditNothing | XIMStatusNothing, XNClientWindow, fXid, XNFocusWindow, fXid,
			nullptr);
	}
	if (fInputContext != nullptr) {
		long filterMask = 0;
		XGetICValues(fInputContext, XNFilterEvents, &filterMask, nullptr);
		XSelectInput(display, fXid, kEventMask | filterMask);
	}
}

X11Window::~X11Window()
{
	fImage.reset();
	if (fConnection.IsLost()) {
		// Xlib's memory for them is kept listed with the dead connection's, not freed.
		X11Connection::Abandon(fInputContext);
		X11Connection::Abandon(fOwnGC);
		return;
	}
	if (fInputContext != nullptr)
		XDestroyIC(fInputContext);
	if (fOwnGC != nullptr)
		XFreeGC(fConnection.Get(), fOwnGC);
	XDestroyWindow(fConnection.Get(), fXid);
	if (fColormap != 0)
		XFreeColormap(fConnection.Get(), fColormap);
}

// A see-through window takes the ARGB visual whenever the server has one, with or without a
// compositing manager, so that one starting or stopping later needs no new window: only
// which shape follows the drawn pixels changes (SetCompositing).
bool X11Window::ChooseArgbVisual()
{
	::Display* display = fConnection.Get();
	XVisualInfo info{};
	if (!XMatchVisualInfo(display, DefaultScreen(display), 32, TrueColor, &info)
		|| info.red_mask != 0xff0000 || info.green_mask != 0x00ff00
		|| info.blue_mask != 0x0000ff)
		return false;
	fVisual = info.visual;
	fDepth = 32;
	return true;
}

void X11Window::SetClassAndProtocols()
{
	::Display* display = fConnection.Get();
	// WM_CLASS names the application, so desktops group its windows and find its icon.
	std::string name = program_invocation_short_name;
	XClassHint classHint{name.data(), name.data()};
	XSetClassHint(display, fXid, &classHint);

	Atom protocols[] = {fAtoms.wmDeleteWindow, fAtoms.netWmPing};
	XSetWMProtocols(display, fXid, protocols, 2);

	long pid = getpid();
	XChangeProperty(display, fXid, fAtoms.netWmPid, XA_CARDINAL, 32, PropModeReplace,
		reinterpret_cast<unsigned char*>(&pid), 1);
	char host[256] = {};
	if (gethostname(host, sizeof(host) - 1) == 0) {
		XChangeProperty(display, fXid, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
			reinterpret_cast<unsigned char*>(host), int(strlen(host)));
	}
	XWMHints hints{};
	hints.flags = InputHint | StateHint;
	hints.input = True;
	hints.initial_state = NormalState;
	XSetWMHints(display, fXid, &hints);
}

void X11Window::SetNormalHints()
{
	XSizeHints hints{};
	hints.flags = USPosition | PPosition | USSize | PSize | PMinSize | PMaxSize | PWinGravity;
	hints.x = Coordinate(fFrame.left);
	hints.y = Coordinate(fFrame.top);
	hints.width = int(PixelCount(fFrame.Width()));
	hints.height = int(PixelCount(fFrame.Height()));
	if (fResizable) {
		hints.min_width = int(PixelCount(fSizeLimits.left));
		hints.min_height = int(PixelCount(fSizeLimits.top));
		hints.max_width = int(PixelCount(fSizeLimits.right));
		hints.max_height = int(PixelCount(fSizeLimits.bottom));
	} else {
		hints.min_width = hints.max_width = hints.width;
		hints.min_height = hints.max_height = hints.height;
	}
	hints.win_gravity = StaticGravity;
	XSetWMNormalHints(fConnection.Get(), fXid, &hints);
}

void X11Window::SetWindowType(const DisplayWindowSpec& spec)
{
	::Display* display = fConnection.Get();
	Atom type = spec.modal ? fAtoms.netWmWindowTypeDialog : fAtoms.netWmWindowTypeNormal;
	if (spec.desktop)
		type = fAtoms.netWmWindowTypeUtility;
	// Compositors and screen readers tell menus by their type, even unmanaged.
	if (spec.popUp)
		type = fAtoms.netWmWindowTypePopupMenu;
	XChangeProperty(display, fXid, fAtoms.netWmWindowType, XA_ATOM, 32, PropModeReplace,
		reinterpret_cast<unsigned char*>(&type), 1);
	// Before the first map the window manager reads the initial state from this property.
	Atom states[5];
	int stateCount = 0;
	if (spec.floating)
		states[stateCount++] = fAtoms.netWmStateAbove;
	if (spec.modal)
		states[stateCount++] = fAtoms.netWmStateModal;
	if (spec.desktop) {
		for (Atom state : {fAtoms.netWmStateBelow, fAtoms.netWmStateSkipTaskbar,
				 fAtoms.netWmStateSkipPager, fAtoms.netWmStateSticky})
			states[stateCount++] = state;
		// Every workspace, before the window manager places it on the current one.
		long allDesktops = 0xFFFFFFFF;
		XChangeProperty(display, fXid, fAtoms.netWmDesktop, XA_CARDINAL, 32, PropModeReplace,
			reinterpret_cast<unsigned char*>(&allDesktops), 1);
	}
	if (stateCount > 0) {
		XChangeProperty(display, fXid, fAtoms.netWmState, XA_ATOM, 32, PropModeReplace,
			reinterpret_cast<unsigned char*>(states), stateCount);
	}
	if (!spec.bordered || spec.desktop) {
		MotifHints motif{kMotifDecorationsFlag, 0, 0, 0, 0};
		XChangeProperty(display, fXid, fAtoms.motifWmHints, fAtoms.motifWmHints, 32,
			PropModeReplace, reinterpret_cast<unsigned char*>(&motif), 5);
	}
	// FIXME: modal windows should also name their parent (WM_TRANSIENT_FOR); the seam does
	// not say which window that is yet.
}

void X11Window::SetTitle(const std::string& title)
{
	::Display* display = fConnection.Get();
	auto* bytes = reinterpret_cast<const unsigned char*>(title.data());
	XChangeProperty(display, fXid, fAtoms.netWmName, fAtoms.utf8String, 8, PropModeReplace,
		bytes, int(title.size()));
	XChangeProperty(display, fXid, fAtoms.netWmIconName, fAtoms.utf8String, 8,
		PropModeReplace, bytes, int(title.size()));
	// The old property too, for window managers that know no UTF-8: Xlib converts what the
	// locale allows.
	XTextProperty property{};
	char* text = const_cast<char*>(title.c_str());
	if (Xutf8TextListToTextProperty(display, &text, 1, XStdICCTextStyle, &property) >= 0) {
		XSetWMName(display, fXid, &property);
		XSetWMIconName(display, fXid, &property);
		XFree(property.value);
	}
}

void X11Window::SetFrame(BRect frame)
{
	fFrame = frame;
	SetNormalHints();
	XMoveResizeWindow(fConnection.Get(), fXid, Coordinate(frame.left), Coordinate(frame.top),
		PixelCount(frame.Width()), PixelCount(frame.Height()));
}

void X11Window::SetSizeLimits(BRect limits)
{
	fSizeLimits = limits;
	SetNormalHints();
}

void X11Window::Show()
{
	XMapRaised(fConnection.Get(), fXid);
}

void X11Window::Hide()
{
	::Display* display = fConnection.Get();
	if (fPopUp) {
		XUnmapWindow(display, fXid);   // no window manager to tell
		return;
	}
	// Withdrawing (not just unmapping) tells the window manager the window is gone for now.
	XWithdrawWindow(display, fXid, DefaultScreen(display));
}

void X11Window::Minimize(bool minimize)
{
	::Display* display = fConnection.Get();
	if (minimize) {
		XIconifyWindow(display, fXid, DefaultScreen(display));
		return;
	}
	XMapRaised(display, fXid);
	Activate();
}

void X11Window::Activate()
{
	::Display* display = fConnection.Get();
	Window root = DefaultRootWindow(display);
	Atom type = None;
	int format = 0;
	unsigned long count = 0, remaining = 0;
	unsigned char* data = nullptr;
	bool managed = XGetWindowProperty(display, root, fAtoms.netSupportingWmCheck, 0, 1, False,
		XA_WINDOW, &type, &format, &count, &remaining, &data) == Success && count == 1;
	if (data != nullptr)
		XFree(data);
	if (!managed) {
		XRaiseWindow(display, fXid);
		XSetInputFocus(display, fXid, RevertToParent, CurrentTime);
		return;
	}
	XEvent event{};
	event.xclient.type = ClientMessage;
	event.xclient.window = fXid;
	event.xclient.message_type = fAtoms.netActiveWindow;
	event.xclient.format = 32;
	event.xclient.data.l[0] = 1;   // the request comes from an application
	event.xclient.data.l[1] = CurrentTime;
	XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask,
		&event);
}

bool X11Window::UpdateFrame(BRect frame)
{
	if (frame == fFrame)
		return false;
	fFrame = frame;
	return true;
}

bool X11Window::UpdateMinimized(bool minimized)
{
	if (minimized == fMinimized)
		return false;
	fMinimized = minimized;
	return true;
}

// Under a compositing manager the alpha of an ARGB window shows the desktop, and the input
// shape lets clicks on those pixels through to it; without one (or without the visual) the
// bounding shape cuts them away, input included.
bool X11Window::BlendsAlpha() const
{
	return fCompositing && fOwnGC != nullptr;
}

void X11Window::ApplyShape()
{
	if (fShape == nullptr || !fShape->HasRead())
		return;
	std::vector<XRectangle> rects = fShape->Rectangles();
	XShapeCombineRectangles(fConnection.Get(), fXid, BlendsAlpha() ? ShapeInput : ShapeBounding,
		0, 0, rects.data(), int(rects.size()), ShapeSet, YXBanded);
}

void X11Window::SetCompositing(bool compositing)
{
	bool blended = BlendsAlpha();
	fCompositing = compositing;
	if (fShape == nullptr || blended == BlendsAlpha())
		return;
	// The shape no longer used goes back to the whole window, then the other one is set.
	XShapeCombineMask(fConnection.Get(), fXid, blended ? ShapeInput : ShapeBounding, 0, 0,
		None, ShapeSet);
	ApplyShape();
}

X11Image* X11Window::ImageOfSize(int32 width, int32 height, bool tryShm)
{
	if (fImage != nullptr && fImage->Width() == width && fImage->Height() == height)
		return fImage.get();
	fImage.reset();
	fImageBusy = false;
	fImage = X11Image::Create(fConnection, fVisual, fDepth, width, height, tryShm);
	if (fImage != nullptr)
		fImage->SetSeeThrough(fOwnGC != nullptr);
	return fImage.get();
}

}  // namespace kit
