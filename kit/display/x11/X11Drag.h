// X11Drag: one drag on the X server. Owns the pointer grab, the small override-redirect
// window that shows the outline (a two-tone ring) or the image under the pointer, and the
// kit's DragListener. Finds the kit window under the pointer from the window property each
// top-level carries (X11WindowOwner.h); the drag window takes no input (an empty input
// shape), so it never hides what is under it. Display thread only; X11Display holds the
// running drag and feeds it pointer events (X11Drag.cpp, the glue at its end).
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <unordered_map>

#include "kit/display/Display.h"

namespace kit {

class X11Connection;
class XdndSource;
struct X11Atoms;
struct X11TransferAtoms;

class X11Drag {
public:
	// `xdnd` (not owned, may be null) speaks to other programs' windows the drag passes
	// over; it outlives the drag.
	X11Drag(X11Connection& connection, const X11Atoms& atoms,
		const X11TransferAtoms& transferAtoms, const DragSpec& spec,
		std::unique_ptr<DragListener> listener, XdndSource* xdnd);
	// Tells the listener the drag was cancelled, unless it already ended; ungrabs and
	// removes the drag window.
	~X11Drag();

	X11Drag(const X11Drag&) = delete;
	X11Drag& operator=(const X11Drag&) = delete;

	// Grabs the pointer for `sourceXid` and shows the drag window. False when the drag cannot
	// go on: the pointer is held by another client, or the buttons were released before the
	// drag began (with no release left to come).
	bool Begin(Window sourceXid);
	DisplayWindowId Source() const { return fSpec.source; }

	void Moved(int rootX, int rootY, unsigned int state);
	// The drop at the release point; the drag is over afterwards.
	void Dropped(int rootX, int rootY, unsigned int state, Time time);

private:
	void CreateWindow(int rootX, int rootY);
	Pixmap MakeBackground(int depth, Visual* visual);
	void SetShapes();
	// What a window under the pointer is to a drag: a kit window, another program's that
	// takes XDND drops (its version; 0: none), or one of the desktop's own.
	struct Target {
		DisplayWindowOwner owner;
		Window xdnd = None;
		long xdndVersion = 0;
		bool desktop = false;
	};

	DragPosition PositionAt(int rootX, int rootY, unsigned int state);
	Target TargetAt(int rootX, int rootY, bool* overDesktop);
	Target CachedTarget(Window window);
	long XdndVersionOf(Window window);

	X11Connection& fConnection;
	const X11Atoms& fAtoms;
	const X11TransferAtoms& fTransferAtoms;
	const DragSpec fSpec;
	std::unique_ptr<DragListener> fListener;
	XdndSource* fXdnd;
	Window fXdndTarget = None;   // under the pointer at the last position
	long fXdndVersion = 0;
	Window fWindow = None;
	bool fGrabbed = false;
	bool fEnded = false;
	DragPosition fLast;
	// The windows met during this drag: a property read costs round trips.
	std::unordered_map<Window, Target> fTargets;
};

}  // namespace kit
