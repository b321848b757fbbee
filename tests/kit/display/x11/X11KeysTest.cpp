// gtest first: Xlib defines macros (None, Bool) that clash with its names.
#include <gtest/gtest.h>

#include "kit/display/x11/X11Keys.h"

#include <X11/keysym.h>


#include "kit/interface/InterfaceDefs.h"

namespace kit {
namespace {

TEST(X11KeysTest, ModifiersAndButtonsUseTheKitsValues)
{
	EXPECT_EQ(ModifiersFromState(0), 0u);
	uint32 control = ModifiersFromState(ControlMask);
	EXPECT_TRUE(control & B_CONTROL_KEY);
	EXPECT_TRUE(control & B_COMMAND_KEY);
	EXPECT_FALSE(control & B_SHIFT_KEY);
	EXPECT_TRUE(ModifiersFromState(ShiftMask) & B_SHIFT_KEY);
	EXPECT_TRUE(ModifiersFromState(Mod1Mask) & B_OPTION_KEY);
	EXPECT_FALSE(ModifiersFromState(Mod1Mask) & B_COMMAND_KEY);

	EXPECT_EQ(ButtonFlag(Button1), B_PRIMARY_MOUSE_BUTTON);
	EXPECT_EQ(ButtonFlag(Button3), B_SECONDARY_MOUSE_BUTTON);
	EXPECT_EQ(ButtonFlag(Button2), B_TERTIARY_MOUSE_BUTTON);
	EXPECT_EQ(ButtonFlag(Button4), 0u);
	EXPECT_EQ(ButtonsFromState(Button1Mask | Button3Mask),
		B_PRIMARY_MOUSE_BUTTON | B_SECONDARY_MOUSE_BUTTON);
}

TEST(X11KeysTest, KeysThatAreNotCharactersGiveTheKitsBytes)
{
	struct Case {
		KeySym keysym;
		uint8 byte;
	};
	const Case cases[] = {
		{XK_BackSpace, B_BACKSPACE}, {XK_Return, B_RETURN}, {XK_KP_Enter, B_RETURN},
		{XK_Tab, B_TAB}, {XK_ISO_Left_Tab, B_TAB}, {XK_Escape, B_ESCAPE},
		{XK_Left, B_LEFT_ARROW}, {XK_Right, B_RIGHT_ARROW}, {XK_Up, B_UP_ARROW},
		{XK_Down, B_DOWN_ARROW}, {XK_Home, B_HOME}, {XK_End, B_END},
		{XK_Page_Up, B_PAGE_UP}, {XK_Page_Down, B_PAGE_DOWN}, {XK_Delete, B_DELETE},
		{XK_Insert, B_INSERT}, {XK_F1, B_FUNCTION_KEY}, {XK_F12, B_FUNCTION_KEY},
		{XK_a, 0}, {XK_Shift_L, 0},
	};
	for (const Case& c : cases)
		EXPECT_EQ(SpecialKeyByte(c.keysym), c.byte) << std::hex << c.keysym;
}

TEST(X11KeysTest, Utf8Encoding)
{
	EXPECT_EQ(Utf8FromCodePoint('a'), "a");
	EXPECT_EQ(Utf8FromCodePoint(0xE9), "\xC3\xA9");
	EXPECT_EQ(Utf8FromCodePoint(0x20AC), "\xE2\x82\xAC");
	EXPECT_EQ(Utf8FromCodePoint(0x1F600), "\xF0\x9F\x98\x80");
	EXPECT_EQ(Utf8FromCodePoint(0xD800), "");
	EXPECT_EQ(Utf8FromCodePoint(0x110000), "");
}

}  // namespace
}  // namespace kit
