// X11Drag: grabbing, showing and following; then X11Display's glue: starting a drag from any
// thread and routing the pointer and Escape to it while it runs. Display thread only, except
// StartDrag's queueing.
#include "kit/display/x11/X11Drag.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/shape.h>
#include <X11/keysym.h>

#include <vector>

#include "kit/display/x11/X11Connection.h"
#include "kit/display/x11/X11DesktopWindow.h"
#include "kit/display/x11/X11Display.h"
#include "kit/display/x11/X11Image.h"
#include "kit/display/x11/X11Keys.h"
#include "kit/display/x11/X11Window.h"
#include "kit/display/x11/X11WindowOwner.h"
#include "kit/display/x11/X11Property.h"
#include "kit/display/x11/X11TransferAtoms.h"
#include "kit/display/x11/XdndSource.h"
#include "kit/kernel/OS.h"

namespace kit {

namespace {

constexpr unsigned int kHeldButtons = Button1Mask | Button2Mask | Button3Mask;
constexpr long kGrabMask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
// Frame window, decoration and client: the kit's property is never deeper than this.
constexpr int kMaxDepth = 6;
// An image whose shape needs more rectangles than this is shown whole.
constexpr size_t kMaxShapeRects = 20000;

Bool FindRelease(::Display*, XEvent* event, XPointer found)
{
	if (event->type == ButtonRelease)
		*reinterpret_cast<bool*>(found) = true;
	return False;   // leave every event where it is
}

// Whether a button release waits in the queue. Called right after a round trip, so every
// release the server sent before it has arrived.
bool ReleaseQueued(::Display* display)
{
	bool found = false;
	XEvent event;
	XCheckIfEvent(display, &event, FindRelease, reinterpret_cast<XPointer>(&found));
	return found;
}

void AddRect(std::vector<XRectangle>& rects, int x, int y, int width, int height)
{
	rects.push_back(XRectangle{short(x), short(y), static_cast<unsigned short>(width),
		static_cast<unsigned short>(height)});
}

}  // namespace

X11Drag::X11Drag(X11Connection& connection, const X11Atoms& atoms,
	const X11TransferAtoms& transferAtoms, const DragSpec& spec,
	std::unique_ptr<DragListener> listener, XdndSource* xdnd)
	:
	fConnection(connection),
	fAtoms(atoms),
	fTransferAtoms(transferAtoms),
	fSpec(spec),
	fListener(std::move(listener)),
	fXdnd(xdnd)
{
}

X11Drag::~X11Drag()
{
	if (!fEnded && fListener != nullptr)
		fListener->DragEnded(fLast, false);
	if (fConnection.IsLost())
		return;
	if (!fEnded && fXdnd != nullptr)
		fXdnd->Cancel();
	::Display* display = fConnection.Get();
	if (fGrabbed)
		XUngrabPointer(display, CurrentTime);
	if (fWindow != None)
		XDestroyWindow(display, fWindow);
	XFlush(display);
}

bool X11Drag::Begin(Window sourceXid)
{
	::Display* display = fConnection.Get();
	Window root = DefaultRootWindow(display), rootReturn = None, child = None;
	int rootX = 0, rootY = 0, x = 0, y = 0;
	unsigned int state = 0;
	if (!XQueryPointer(display, root, &rootReturn, &child, &rootX, &rootY, &x, &y, &state))
		return false;
	// A release still queued ends the drag as a drop when it is handled; one already handled
	// means the user let go before the drag began.
	if ((state & kHeldButtons) == 0 && !ReleaseQueued(display))
		return false;
	if (XGrabPointer(display, sourceXid, False, kGrabMask, GrabModeAsync, GrabModeAsync, None,
			None, CurrentTime) != GrabSuccess)
		return false;
	fGrabbed = true;
	CreateWindow(rootX, rootY);
	Moved(rootX, rootY, state);
	return true;
}

void X11Drag::CreateWindow(int rootX, int rootY)
{
	::Display* display = fConnection.Get();
	int screen = DefaultScreen(display);
	XSetWindowAttributes attributes{};
	attributes.override_redirect = True;
	fWindow = XCreateWindow(display, DefaultRootWindow(display),
		rootX - int(fSpec.offset.x), rootY - int(fSpec.offset.y), unsigned(fSpec.width),
		unsigned(fSpec.height), 0, CopyFromParent, InputOutput, CopyFromParent,
		CWOverrideRedirect, &attributes);
	Pixmap background = MakeBackground(DefaultDepth(display, screen),
		DefaultVisual(display, screen));
	if (background != None) {
		// The server paints exposures from it; the window keeps its own reference.
		XSetWindowBackgroundPixmap(display, fWindow, background);
		XFreePixmap(display, background);
	}
	SetShapes();
	XMapRaised(display, fWindow);
}

Pixmap X11Drag::MakeBackground(int depth, Visual* visual)
{
	::Display* display = fConnection.Get();
	Pixmap pixmap = XCreatePixmap(display, fWindow, unsigned(fSpec.width),
		unsigned(fSpec.height), unsigned(depth));
	GC gc = XCreateGC(display, pixmap, 0, nullptr);
	int screen = DefaultScreen(display);
	if (fSpec.image.empty()) {
		// A dark edge with a light one inside shows on any background.
		XSetForeground(display, gc, WhitePixel(display, screen));
		XFillRectangle(display, pixmap, gc, 0, 0, unsigned(fSpec.width),
			unsigned(fSpec.height));
		XSetForeground(display, gc, BlackPixel(display, screen));
		XDrawRectangle(display, pixmap, gc, 0, 0, unsigned(fSpec.width - 1),
			unsigned(fSpec.height - 1));
	} else if (auto image = X11Image::Create(fConnection, visual, depth, fSpec.width,
				   fSpec.height, false)) {
		image->Write(0, 0, fSpec.width, fSpec.height, fSpec.image.data(), fSpec.width * 4);
		image->Send(pixmap, gc, 0, 0, fSpec.width, fSpec.height, false, false);
	}
	XFreeGC(display, gc);
	return pixmap;
}

void X11Drag::SetShapes()
{
	::Display* display = fConnection.Get();
	int eventBase = 0, errorBase = 0;
	// FIXME: without the shape extension the drag window hides what is under it from
	// TargetAt, so drops find no target.
	if (!XShapeQueryExtension(display, &eventBase, &errorBase))
		return;
	XShapeCombineRectangles(display, fWindow, ShapeInput, 0, 0, nullptr, 0, ShapeSet,
		Unsorted);
	std::vector<XRectangle> rects;
	int width = fSpec.width, height = fSpec.height;
	if (fSpec.image.empty()) {
		if (width <= 4 || height <= 4)
			return;
		AddRect(rects, 0, 0, width, 2);
		AddRect(rects, 0, height - 2, width, 2);
		AddRect(rects, 0, 2, 2, height - 4);
		AddRect(rects, width - 2, 2, 2, height - 4);
	} else {
		bool cut = false;
		for (int y = 0; y < height && rects.size() <= kMaxShapeRects; y++) {
			const uint32* row = &fSpec.image[size_t(y) * size_t(width)];
			for (int x = 0; x < width;) {
				if ((row[x] >> 24) < 128) {
					cut = true;
					x++;
					continue;
				}
				int start = x;
				while (x < width && (row[x] >> 24) >= 128)
					x++;
				AddRect(rects, start, y, x - start, 1);
			}
		}
		if (!cut || rects.size() > kMaxShapeRects)
			return;
	}
	XShapeCombineRectangles(display, fWindow, ShapeBounding, 0, 0, rects.data(),
		int(rects.size()), ShapeSet, Unsorted);
}

void X11Drag::Moved(int rootX, int rootY, unsigned int state)
{
	if (fEnded)
		return;
	if (fWindow != None) {
		XMoveWindow(fConnection.Get(), fWindow, rootX - int(fSpec.offset.x),
			rootY - int(fSpec.offset.y));
	}
	fLast = PositionAt(rootX, rootY, state);
	fListener->DragMoved(fLast);
	if (fXdnd != nullptr)
		fXdnd->Moved(fXdndTarget, fXdndVersion, rootX, rootY);
}

void X11Drag::Dropped(int rootX, int rootY, unsigned int state, Time time)
{
	if (fEnded)
		return;
	fEnded = true;
	fLast = PositionAt(rootX, rootY, state);
	fListener->DragEnded(fLast, true);
	if (fXdnd != nullptr) {
		fXdnd->Moved(fXdndTarget, fXdndVersion, rootX, rootY);
		fXdnd->Released(time, system_time());
	}
}

DragPosition X11Drag::PositionAt(int rootX, int rootY, unsigned int state)
{
	DragPosition position;
	position.screenWhere.Set(float(rootX), float(rootY));
	Target target = TargetAt(rootX, rootY, &position.overDesktop);
	position.over = target.owner;
	fXdndTarget = target.xdnd;
	fXdndVersion = target.xdndVersion;
	position.buttons = ButtonsFromState(state);
	position.modifiers = ModifiersFromState(state);
	return position;
}

// From the root down through the windows under the point (a window manager's frame, then the
// client) until one names its kit owner or takes XDND drops. No window under the point, or one
// of the desktop's own on the way, is the bare desktop.
X11Drag::Target X11Drag::TargetAt(int rootX, int rootY, bool* overDesktop)
{
	::Display* display = fConnection.Get();
	Window root = DefaultRootWindow(display);
	Window parent = root;
	*overDesktop = false;
	for (int depth = 0; depth < kMaxDepth; depth++) {
		Window child = None;
		int x = 0, y = 0;
		if (!XTranslateCoordinates(display, root, parent, rootX, rootY, &x, &y, &child))
			return {};
		if (child == None || child == fWindow) {
			*overDesktop = *overDesktop || depth == 0;
			return {};
		}
		Target target = CachedTarget(child);
		*overDesktop = *overDesktop || target.desktop;
		if (target.owner.IsSet() || target.xdnd != None)
			return target;
		parent = child;
	}
	return {};
}

X11Drag::Target X11Drag::CachedTarget(Window window)
{
	auto found = fTargets.find(window);
	if (found != fTargets.end())
		return found->second;
	Target target;
	target.owner = ReadWindowOwner(fConnection.Get(), window, fAtoms);
	if (!target.owner.IsSet())
		target.desktop = IsDesktopWindow(fConnection.Get(), window, fAtoms);
	// Only drags that offer something to other programs look for their windows.
	if (!target.owner.IsSet() && fXdnd != nullptr) {
		target.xdndVersion = XdndVersionOf(window);
		if (target.xdndVersion >= kXdndOldestVersion)
			target.xdnd = window;
	}
	fTargets.emplace(window, target);
	return target;
}

long X11Drag::XdndVersionOf(Window window)
{
	X11Property aware(fConnection.Get(), window, fTransferAtoms.xdndAware, XA_ATOM, 1);
	if (!aware.Is(XA_ATOM, 32) || aware.Count() != 1)
		return 0;
	return reinterpret_cast<const long*>(aware.Data())[0];
}

// X11Display's glue

status_t X11Display::StartDrag(const DragSpec& spec, std::unique_ptr<DragListener> listener)
{
	if (listener == nullptr || spec.width <= 0 || spec.height <= 0 || spec.width > 32767
		|| spec.height > 32767)
		return B_BAD_VALUE;
	if (!spec.image.empty() && spec.image.size() != size_t(spec.width) * size_t(spec.height))
		return B_BAD_VALUE;
	// Commands are copyable; the listener moves through a shared holder.
	auto holder = std::make_shared<std::unique_ptr<DragListener>>(std::move(listener));
	Post([this, spec, holder] {
		fDrag.reset();
		fXdndSource.reset();
		auto source = fWindows.find(spec.source);
		if (source == fWindows.end())
			return;
		TransferOffer offer{CutAtCharacter(spec.text, kMaxOfferTextBytes), spec.offersColor,
			spec.color};
		if (!offer.IsEmpty() && fTransferWindow != None) {
			fXdndSource = std::make_unique<XdndSource>(*fConnection, fTransferAtoms,
				fTransferWindow, std::move(offer));
		}
		fDrag = std::make_unique<X11Drag>(*fConnection, fAtoms, fTransferAtoms, spec,
			std::move(*holder), fXdndSource.get());
		if (!fDrag->Begin(source->second->Xid()))
			fDrag.reset();
	});
	return B_OK;
}

bool X11Display::DragMotion(XEvent& xevent)
{
	if (fDrag == nullptr)
		return false;
	// Only the newest position matters.
	while (XCheckTypedEvent(fConnection->Get(), MotionNotify, &xevent)) {
	}
	fDrag->Moved(xevent.xmotion.x_root, xevent.xmotion.y_root, xevent.xmotion.state);
	return true;
}

void X11Display::DragRelease(XEvent& xevent)
{
	XButtonEvent& button = xevent.xbutton;
	if (fDrag == nullptr || ButtonFlag(button.button) == 0)
		return;
	// The state is from before the release: the drop waits for the last button.
	unsigned int buttonMask = Button1Mask << (button.button - 1);
	if ((button.state & kHeldButtons & ~buttonMask) != 0)
		return;
	fDrag->Dropped(button.x_root, button.y_root, button.state & ~buttonMask, button.time);
	fDrag.reset();
}

// FIXME: the keyboard is not grabbed, so Escape cancels only while one of our windows has
// the focus; and a grab another client takes over ends the drag without telling us.
bool X11Display::DragKey(XEvent& xevent)
{
	if (fDrag == nullptr)
		return false;
	if (xevent.type == KeyPress && XLookupKeysym(&xevent.xkey, 0) == XK_Escape)
		fDrag.reset();
	// Keys other than Escape still reach the window (modifiers change the drag's meaning).
	return fDrag == nullptr;
}

void X11Display::CancelDragFrom(DisplayWindowId source)
{
	if (fDrag != nullptr && fDrag->Source() == source)
		fDrag.reset();
}

}  // namespace kit
