// X11Keys: key and pointer translation. Without an input method, keysyms are turned into
// Unicode directly: Latin-1 keysyms equal their code point and 0x01000000 + n stands for U+n.
#include "kit/display/x11/X11Keys.h"

#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>

#include "kit/interface/InterfaceDefs.h"

namespace kit {

uint32 ModifiersFromState(unsigned int state)
{
	uint32 modifiers = 0;
	if (state & ShiftMask)
		modifiers |= B_SHIFT_KEY | B_LEFT_SHIFT_KEY;
	if (state & ControlMask) {
		modifiers |= B_CONTROL_KEY | B_LEFT_CONTROL_KEY | B_COMMAND_KEY
			| B_LEFT_COMMAND_KEY;
	}
	if (state & Mod1Mask)
		modifiers |= B_OPTION_KEY | B_LEFT_OPTION_KEY;
	if (state & LockMask)
		modifiers |= B_CAPS_LOCK;
	// Mod2 is Num Lock on every common keyboard map.
	if (state & Mod2Mask)
		modifiers |= B_NUM_LOCK;
	return modifiers;
}

uint32 ButtonFlag(unsigned int button)
{
	switch (button) {
		case Button1:
			return B_PRIMARY_MOUSE_BUTTON;
		case Button3:
			return B_SECONDARY_MOUSE_BUTTON;
		case Button2:
			return B_TERTIARY_MOUSE_BUTTON;
		default:
			return 0;
	}
}

uint32 ButtonsFromState(unsigned int state)
{
	uint32 buttons = 0;
	if (state & Button1Mask)
		buttons |= B_PRIMARY_MOUSE_BUTTON;
	if (state & Button3Mask)
		buttons |= B_SECONDARY_MOUSE_BUTTON;
	if (state & Button2Mask)
		buttons |= B_TERTIARY_MOUSE_BUTTON;
	return buttons;
}

std::string Utf8FromCodePoint(uint32 c)
{
	std::string out;
	if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
		return out;
	if (c < 0x80) {
		out += char(c);
	} else if (c < 0x800) {
		out += char(0xC0 | (c >> 6));
		out += char(0x80 | (c & 0x3F));
	} else if (c < 0x10000) {
		out += char(0xE0 | (c >> 12));
		out += char(0x80 | ((c >> 6) & 0x3F));
		out += char(0x80 | (c & 0x3F));
	} else {
		out += char(0xF0 | (c >> 18));
		out += char(0x80 | ((c >> 12) & 0x3F));
		out += char(0x80 | ((c >> 6) & 0x3F));
		out += char(0x80 | (c & 0x3F));
	}
	return out;
}

uint8 SpecialKeyByte(KeySym keysym)
{
	switch (keysym) {
		case XK_BackSpace: return B_BACKSPACE;
		case XK_Return: case XK_KP_Enter: return B_RETURN;
		case XK_Tab: case XK_ISO_Left_Tab: case XK_KP_Tab: return B_TAB;
		case XK_Escape: return B_ESCAPE;
		case XK_Left: case XK_KP_Left: return B_LEFT_ARROW;
		case XK_Right: case XK_KP_Right: return B_RIGHT_ARROW;
		case XK_Up: case XK_KP_Up: return B_UP_ARROW;
		case XK_Down: case XK_KP_Down: return B_DOWN_ARROW;
		case XK_Insert: case XK_KP_Insert: return B_INSERT;
		case XK_Delete: case XK_KP_Delete: return B_DELETE;
		case XK_Home: case XK_KP_Home: return B_HOME;
		case XK_End: case XK_KP_End: return B_END;
		case XK_Page_Up: case XK_KP_Page_Up: return B_PAGE_UP;
		case XK_Page_Down: case XK_KP_Page_Down: return B_PAGE_DOWN;
		default:
			break;
	}
	if (keysym >= XK_F1 && keysym <= XK_F35)
		return B_FUNCTION_KEY;
	return 0;
}

namespace {

std::string BytesFromKeysym(KeySym keysym)
{
	if (keysym >= 0x20 && keysym <= 0xFF && keysym != 0x7F)
		return Utf8FromCodePoint(uint32(keysym));
	if ((keysym & 0xFF000000) == 0x01000000)
		return Utf8FromCodePoint(uint32(keysym & 0x00FFFFFF));
	return {};
}

std::string LookUpWithContext(XKeyEvent* event, XIC inputContext, KeySym* keysym)
{
	char buffer[64];
	Status status = 0;
	int length = Xutf8LookupString(inputContext, event, buffer, sizeof(buffer), keysym,
		&status);
	if (status == XBufferOverflow) {
		std::string big(size_t(length), '\0');
		length = Xutf8LookupString(inputContext, event, big.data(), length, keysym, &status);
		big.resize(size_t(std::max(length, 0)));
		return big;
	}
	if (status != XLookupChars && status != XLookupBoth)
		return {};
	return std::string(buffer, size_t(std::max(length, 0)));
}

}  // namespace

std::string KeyBytes(const XKeyEvent& original, XIC inputContext)
{
	XKeyEvent event = original;
	event.state &= ~ControlMask;
	KeySym keysym = NoSymbol;
	std::string text;
	if (inputContext != nullptr && event.type == KeyPress) {
		text = LookUpWithContext(&event, inputContext, &keysym);
	} else {
		char latin1[32];
		XLookupString(&event, latin1, sizeof(latin1), &keysym, nullptr);
	}
	if (uint8 special = SpecialKeyByte(keysym))
		return std::string(1, char(special));
	if (!text.empty())
		return text;
	return BytesFromKeysym(keysym);
}

}  // namespace kit
