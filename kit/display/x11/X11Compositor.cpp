// X11Display: following the compositing manager. One runs while it owns the screen's
// _NET_WM_CM_Sn selection (EWMH); XFixes tells when the owner changes, or its window or
// client goes away, so see-through windows switch between the alpha of their ARGB visual and
// the bounding shape while they stay open. Display thread only.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include "kit/display/x11/X11Display.h"
#include "kit/display/x11/X11Window.h"

namespace kit {

void X11Display::WatchCompositor()
{
	::Display* display = fConnection->Get();
	int eventBase = 0, errorBase = 0, major = 0, minor = 0;
	// Without XFixes the state at start is all there is: windows keep their first way.
	if (XFixesQueryExtension(display, &eventBase, &errorBase)
		&& XFixesQueryVersion(display, &major, &minor) && major >= 1) {
		fCompositorNotifyType = eventBase + XFixesSelectionNotify;
		XFixesSelectSelectionInput(display, DefaultRootWindow(display), fAtoms.netWmCmScreen,
			XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask
				| XFixesSelectionClientCloseNotifyMask);
	}
	// After selecting, so that a manager starting in between is not missed.
	fCompositing = XGetSelectionOwner(display, fAtoms.netWmCmScreen) != None;
}

void X11Display::OnCompositorChange(XEvent& xevent)
{
	auto& notify = reinterpret_cast<XFixesSelectionNotifyEvent&>(xevent);
	if (notify.selection != fAtoms.netWmCmScreen)
		return;
	// The event's owner is the old one for a destroyed window or a closed client; the server's
	// answer now is what counts.
	bool compositing = XGetSelectionOwner(fConnection->Get(), fAtoms.netWmCmScreen) != None;
	if (compositing == fCompositing)
		return;
	fCompositing = compositing;
	for (auto& [id, window] : fWindows)
		window->SetCompositing(compositing);
}

}  // namespace kit
