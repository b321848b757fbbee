// kit::ViewHost: what a tree of views draws into and reports to. Two hosts exist: BWindow (its
// backing buffer, presented to the display) and kit::OffscreenHost (a BBitmap's pixels). A view
// reaches its host through its root and never needs to know which kind it has, so drawing into
// a bitmap takes the same code path as drawing into a window.
//
// Threads: every call is made with the host's lock held (the window's looper lock, or the
// bitmap's lock), from whichever thread holds it.
#pragma once

#include "kit/display/Display.h"
#include "kit/support/Point.h"
#include "kit/support/Rect.h"

class BLooper;
class BView;
class BWindow;

namespace kit {

class ViewHost {
public:
	virtual ~ViewHost() = default;

	// The pixels views draw into (host coordinates: pixel (0, 0) is the host's left-top).
	virtual PixelBuffer HostPixels() = 0;
	// `rect` (host coordinates) was drawn into; a window presents it later.
	virtual void HostDamaged(BRect rect) = 0;
	// `rect` (host coordinates) must be redrawn: its views' Draw runs in a later update.
	virtual void HostInvalidate(BRect rect) = 0;
	// The looper whose lock guards the tree (a window, or the bitmap's private looper).
	virtual BLooper* HostLooper() = 0;
	// The window, or null for a bitmap.
	virtual BWindow* HostWindow() = 0;
	// Where the host's (0, 0) lies on the screen.
	virtual BPoint HostScreenOrigin() = 0;
	// `view` is leaving the tree: the host forgets it (focus, pointer tracking).
	virtual void HostViewRemoved(BView* view) = 0;
	// A view with B_PULSE_NEEDED joined the tree (a window starts its pulse).
	virtual void HostPulseNeeded() {}
};

}  // namespace kit
