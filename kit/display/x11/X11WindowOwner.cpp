// The kit's window property, written when a window is made and read by drags. Reading costs
// three small round trips (the property, _NET_WM_PID, WM_CLIENT_MACHINE); drags cache it.
#include "kit/display/x11/X11WindowOwner.h"

#include <X11/Xatom.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>

#include "kit/display/x11/X11Atoms.h"
#include "kit/display/x11/X11Property.h"

namespace kit {

namespace {

bool FitsInt32(long value)
{
	return value >= INT32_MIN && value <= INT32_MAX;
}

bool OnThisMachine(::Display* display, Window window)
{
	char host[256] = {};
	if (gethostname(host, sizeof(host) - 1) != 0)
		return false;
	X11Property machine(display, window, XA_WM_CLIENT_MACHINE, XA_STRING, 64);
	if (!machine.Is(XA_STRING, 8))
		return false;
	size_t length = strlen(host);
	return machine.Count() == length && memcmp(machine.Data(), host, length) == 0;
}

}  // namespace

void WriteWindowOwner(::Display* display, Window window, const X11Atoms& atoms,
	const DisplayWindowOwner& owner)
{
	if (!owner.IsSet() || atoms.kitWindowOwner == None)
		return;
	long values[kWindowOwnerValues] = {kWindowOwnerMagic, kWindowOwnerVersion, owner.team,
		owner.port, owner.token};
	XChangeProperty(display, window, atoms.kitWindowOwner, atoms.kitWindowOwner, 32,
		PropModeReplace, reinterpret_cast<unsigned char*>(values), kWindowOwnerValues);
}

DisplayWindowOwner DecodeWindowOwner(const long* values, unsigned long count, long windowPid)
{
	if (values == nullptr || count != kWindowOwnerValues || values[0] != kWindowOwnerMagic
		|| values[1] != kWindowOwnerVersion)
		return {};
	long team = values[2], port = values[3], token = values[4];
	// Tokens start at 1; -2 is a looper's preferred handler, never a window's own.
	if (!FitsInt32(team) || !FitsInt32(port) || !FitsInt32(token) || team <= 0 || port <= 0
		|| token <= 0 || team != windowPid)
		return {};
	return DisplayWindowOwner{int32(team), int32(port), int32(token)};
}

DisplayWindowOwner ReadWindowOwner(::Display* display, Window window, const X11Atoms& atoms)
{
	if (atoms.kitWindowOwner == None)
		return {};
	X11Property owner(display, window, atoms.kitWindowOwner, atoms.kitWindowOwner,
		kWindowOwnerValues + 1);
	if (!owner.Is(atoms.kitWindowOwner, 32))
		return {};
	X11Property pid(display, window, atoms.netWmPid, XA_CARDINAL, 1);
	long windowPid = pid.Is(XA_CARDINAL, 32) && pid.Count() == 1
		? reinterpret_cast<const long*>(pid.Data())[0] : -1;
	DisplayWindowOwner decoded = DecodeWindowOwner(
		reinterpret_cast<const long*>(owner.Data()), owner.Count(), windowPid);
	if (!decoded.IsSet() || !OnThisMachine(display, window))
		return {};
	return decoded;
}

}  // namespace kit
