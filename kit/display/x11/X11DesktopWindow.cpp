#include "kit/display/x11/X11DesktopWindow.h"

#include <X11/Xatom.h>

#include "kit/display/x11/X11Atoms.h"

namespace kit {

namespace {

// A window names only a few types, most preferred first.
constexpr long kMaxTypes = 16;

}  // namespace

bool IsDesktopWindow(::Display* display, Window window, const X11Atoms& atoms)
{
	Atom type = None;
	int format = 0;
	unsigned long count = 0, remaining = 0;
	unsigned char* data = nullptr;
	if (XGetWindowProperty(display, window, atoms.netWmWindowType, 0, kMaxTypes, False,
			XA_ATOM, &type, &format, &count, &remaining, &data) != Success)
		return false;
	bool desktop = false;
	if (data != nullptr && type == XA_ATOM && format == 32) {
		const auto* types = reinterpret_cast<const Atom*>(data);
		for (unsigned long i = 0; i < count && !desktop; i++)
			desktop = types[i] == atoms.netWmWindowTypeDesktop;
	}
	if (data != nullptr)
		XFree(data);
	return desktop;
}

}  // namespace kit
