// X11Atoms: one XInternAtoms call for the whole table, and one for the screen's compositing
// manager selection.
#include "kit/display/x11/X11Atoms.h"

#include <string>

namespace kit {

void X11Atoms::Intern(::Display* display)
{
	static const AtomEntry<X11Atoms> kEntries[] = {
		{"WM_PROTOCOLS", &X11Atoms::wmProtocols},
		{"WM_DELETE_WINDOW", &X11Atoms::wmDeleteWindow},
		{"WM_STATE", &X11Atoms::wmState},
		{"WM_CHANGE_STATE", &X11Atoms::wmChangeState},
		{"UTF8_STRING", &X11Atoms::utf8String},
		{"_NET_WM_NAME", &X11Atoms::netWmName},
		{"_NET_WM_ICON_NAME", &X11Atoms::netWmIconName},
		{"_NET_WM_PID", &X11Atoms::netWmPid},
		{"_NET_WM_PING", &X11Atoms::netWmPing},
		{"_NET_ACTIVE_WINDOW", &X11Atoms::netActiveWindow},
		{"_NET_SUPPORTING_WM_CHECK", &X11Atoms::netSupportingWmCheck},
		{"_NET_WM_STATE", &X11Atoms::netWmState},
		{"_NET_WM_STATE_ABOVE", &X11Atoms::netWmStateAbove},
		{"_NET_WM_STATE_MODAL", &X11Atoms::netWmStateModal},
		{"_NET_WM_WINDOW_TYPE", &X11Atoms::netWmWindowType},
		{"_NET_WM_WINDOW_TYPE_NORMAL", &X11Atoms::netWmWindowTypeNormal},
		{"_NET_WM_WINDOW_TYPE_DIALOG", &X11Atoms::netWmWindowTypeDialog},
		{"_NET_WM_STATE_BELOW", &X11Atoms::netWmStateBelow},
		{"_NET_WM_STATE_SKIP_TASKBAR", &X11Atoms::netWmStateSkipTaskbar},
		{"_NET_WM_STATE_SKIP_PAGER", &X11Atoms::netWmStateSkipPager},
		{"_NET_WM_STATE_STICKY", &X11Atoms::netWmStateSticky},
		{"_NET_WM_DESKTOP", &X11Atoms::netWmDesktop},
		{"_NET_WM_WINDOW_TYPE_UTILITY", &X11Atoms::netWmWindowTypeUtility},
		{"_NET_WM_WINDOW_TYPE_DESKTOP", &X11Atoms::netWmWindowTypeDesktop},
		{"_NET_WM_WINDOW_TYPE_POPUP_MENU", &X11Atoms::netWmWindowTypePopupMenu},
		{"_MOTIF_WM_HINTS", &X11Atoms::motifWmHints},
		{"_XROOTPMAP_ID", &X11Atoms::xrootpmapId},
		{"_KIT_WINDOW_OWNER", &X11Atoms::kitWindowOwner},
	};
	InternAtomTable(display, *this, kEntries);
	// The compositing manager's selection names the screen.
	std::string compositor = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
	netWmCmScreen = XInternAtom(display, compositor.c_str(), False);
}

}  // namespace kit
