// X11TransferAtoms: one XInternAtoms call for the table.
#include "kit/display/x11/X11TransferAtoms.h"

#include "kit/display/x11/X11Atoms.h"

namespace kit {

void X11TransferAtoms::Intern(::Display* display)
{
	static const AtomEntry<X11TransferAtoms> kEntries[] = {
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
	InternAtomTable(display, *this, kEntries);
}

}  // namespace kit
