// Reading window properties: an owner of what XGetWindowProperty returns, and a bounded read
// of data another client wrote (a selection's answer, a drag's type list). Display thread only.
#pragma once

#include <X11/Xlib.h>

#include <cstddef>
#include <optional>
#include <vector>

namespace kit {

// One property of `window` as Xlib returns it (at most `maxLength` 32-bit units of it); owns
// what Xlib allocated.
class X11Property {
public:
	X11Property(::Display* display, Window window, Atom name, Atom type, long maxLength,
		bool remove = false);
	~X11Property();
	X11Property(const X11Property&) = delete;
	X11Property& operator=(const X11Property&) = delete;

	// Whether it is there, whole, of `type` and `format`.
	bool Is(Atom type, int format) const
	{
		return fData != nullptr && fType == type && fFormat == format && fRemaining == 0;
	}
	Atom Type() const { return fType; }
	int Format() const { return fFormat; }
	const unsigned char* Data() const { return fData; }
	unsigned long Count() const { return fCount; }
	bool IsWhole() const { return fData != nullptr && fRemaining == 0; }

private:
	Atom fType = None;
	int fFormat = 0;
	unsigned long fCount = 0;
	unsigned long fRemaining = 0;
	unsigned char* fData = nullptr;
};

// A property's items packed as the wire has them: 1, 2 or 4 bytes each for formats 8, 16
// and 32 (Xlib hands 16- and 32-bit items as shorts and longs; they are narrowed here).
struct PropertyData {
	Atom type = None;
	int format = 0;
	std::vector<unsigned char> bytes;
};

// The property of any type, deleted once read, when it holds at most `maxBytes` bytes;
// nothing when it is missing, larger, or an incremental transfer (INCR, refused: a peer could
// make it last forever).
std::optional<PropertyData> ReadBoundedProperty(::Display* display, Window window, Atom name,
	size_t maxBytes, Atom incr);

}  // namespace kit
