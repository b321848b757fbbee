// Reading window properties.
#include "kit/display/x11/X11Property.h"

#include <X11/Xatom.h>

#include <cstdint>
#include <cstring>

namespace kit {

X11Property::X11Property(::Display* display, Window window, Atom name, Atom type,
	long maxLength, bool remove)
{
	if (XGetWindowProperty(display, window, name, 0, maxLength, remove ? True : False, type,
			&fType, &fFormat, &fCount, &fRemaining, &fData) != Success) {
		fData = nullptr;
		fCount = 0;
	}
}

X11Property::~X11Property()
{
	if (fData != nullptr)
		XFree(fData);
}

std::optional<PropertyData> ReadBoundedProperty(::Display* display, Window window, Atom name,
	size_t maxBytes, Atom incr)
{
	// One unit past the bound tells a larger property from one that fits exactly.
	X11Property property(display, window, name, AnyPropertyType, long(maxBytes / 4 + 1), true);
	if (property.Data() == nullptr || property.Type() == None || property.Type() == incr)
		return std::nullopt;
	size_t itemSize = property.Format() == 8 ? 1 : property.Format() == 16 ? 2
		: property.Format() == 32 ? 4 : 0;
	if (itemSize == 0 || !property.IsWhole() || property.Count() > maxBytes / itemSize) {
		// Whatever is left of a large one goes too.
		XDeleteProperty(display, window, name);
		return std::nullopt;
	}
	PropertyData data;
	data.type = property.Type();
	data.format = property.Format();
	data.bytes.resize(property.Count() * itemSize);
	for (unsigned long i = 0; i < property.Count(); i++) {
		if (itemSize == 1) {
			data.bytes[i] = property.Data()[i];
		} else if (itemSize == 2) {
			uint16_t value = uint16_t(reinterpret_cast<const short*>(property.Data())[i]);
			memcpy(&data.bytes[i * 2], &value, 2);
		} else {
			uint32_t value = uint32_t(reinterpret_cast<const long*>(property.Data())[i]);
			memcpy(&data.bytes[i * 4], &value, 4);
		}
	}
	return data;
}

}  // namespace kit
