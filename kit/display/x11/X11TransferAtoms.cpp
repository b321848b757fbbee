// X11TransferAtoms: one XInternAtoms call for the table.
#include "kit/display/x11/X11TransferAtoms.h"

#include <iterator>

namespace kit {

void X11TransferAtoms::Intern(::Display* display)
{
	struct Entry {
		const char* name;
		Atom X11TransferAtoms::*field;
	};
	static const Entry kEntries[] = {
		{"XdndAware", &X11TransferAtoms::xdndAware},
		{"XdndEnter", &X11TransferAtoms::xdndEnter},
		{"XdndPosition", &X11TransferAtoms::xdndPosition},
		{"XdndStatus", &X11TransferAtoms::xdndStatus},
		{"XdndLeave", &X11TransferAtoms::xdndLeave},
		{"XdndDrop", &X11TransferAtoms::xdndDrop},
		{"XdndFinished", &X11TransferAtoms::xdndFinished},
		{"XdndSelection", &X11TransferAtoms::xdndSelection},
		{"XdndTypeList", &X11TransferAtoms::xdndTypeList},
		{"XdndActionCopy", &X11TransferAtoms::xdndActionCopy},
		{"CLIPBOARD", &X11TransferAtoms::clipboard},
		{"TARGETS", &X11TransferAtoms::targets},
		{"INCR", &X11TransferAtoms::incr},
		{"UTF8_STRING", &X11TransferAtoms::utf8String},
		{"text/plain", &X11TransferAtoms::textPlain},
		{"text/plain;charset=utf-8", &X11TransferAtoms::textPlainUtf8},
		{"application/x-color", &X11TransferAtoms::color},
		{"_KIT_DROP", &X11TransferAtoms::dropProperty},
		{"_KIT_CLIPBOARD", &X11TransferAtoms::clipboardProperty},
		{"_KIT_PRIMARY", &X11TransferAtoms::primaryProperty},
	};
	constexpr int count = int(std::size(kEntries));
	char* names[count];
	Atom atoms[count];
	for (int i = 0; i < count; i++)
		names[i] = const_cast<char*>(kEntries[i].name);
	if (XInternAtoms(display, names, count, False, atoms) == 0)
		return;
	for (int i = 0; i < count; i++)
		this->*kEntries[i].field = atoms[i];
}

}  // namespace kit
