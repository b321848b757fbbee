// X11Keys: what the kit makes of X key and pointer state: the bytes of a key (UTF-8, or the
// kit's byte for keys that are not characters), modifier flags and mouse buttons in the
// values of kit/interface/InterfaceDefs.h. Pure functions; called on the display thread.
#pragma once

#include <X11/Xlib.h>

#include <string>

#include "kit/support/SupportDefs.h"

namespace kit {

// The kit's modifier flags for an X event state. Ctrl is both the control and the command key.
uint32 ModifiersFromState(unsigned int state);
// The kit's button flags held in an X event state (X buttons 1, 3, 2: primary, secondary,
// tertiary).
uint32 ButtonsFromState(unsigned int state);
// The kit's flag for X button `button`; 0 for the wheel and extra buttons.
uint32 ButtonFlag(unsigned int button);

// The key's bytes. Keys that are not characters (arrows, Home, F1 ...) give the kit's single
// byte; others the UTF-8 text. Ctrl is left out of the lookup, since it is the command key:
// Ctrl+Q gives "q", as shortcuts expect. `inputContext` may be null (no input method); key
// releases are always looked up without it, as Xlib asks.
std::string KeyBytes(const XKeyEvent& event, XIC inputContext);

// The UTF-8 form of a code point (empty for values outside Unicode or surrogates).
std::string Utf8FromCodePoint(uint32 codePoint);
// The kit's byte for a key that is not a character, or 0.
uint8 SpecialKeyByte(KeySym keysym);

}  // namespace kit
