// The system colours of the kit's light grey look, tinting and the beep. Stateless.
#include "kit/interface/InterfaceDefs.h"

#include <algorithm>
#include <cmath>

#include "kit/display/Display.h"

rgb_color ui_color(color_which which)
{
	switch (which) {
		case B_PANEL_BACKGROUND_COLOR:
		case B_MENU_BACKGROUND_COLOR:
			return make_color(216, 216, 216);
		case B_PANEL_TEXT_COLOR:
		case B_DOCUMENT_TEXT_COLOR:
		case B_CONTROL_TEXT_COLOR:
		case B_MENU_ITEM_TEXT_COLOR:
		case B_MENU_SELECTED_ITEM_TEXT_COLOR:
		case B_TOOL_TIP_TEXT_COLOR:
		case B_WINDOW_TEXT_COLOR:
		case B_NAVIGATION_PULSE_COLOR:
		case B_SHADOW_COLOR:
			return make_color(0, 0, 0);
		case B_DOCUMENT_BACKGROUND_COLOR:
		case B_SHINE_COLOR:
			return make_color(255, 255, 255);
		case B_CONTROL_BACKGROUND_COLOR:
			return make_color(245, 245, 245);
		case B_CONTROL_BORDER_COLOR:
			return make_color(152, 152, 152);
		case B_CONTROL_HIGHLIGHT_COLOR:
			return make_color(102, 152, 203);
		case B_KEYBOARD_NAVIGATION_COLOR:
			return make_color(0, 0, 229);
		case B_MENU_SELECTED_BACKGROUND_COLOR:
			return make_color(168, 168, 168);
		case B_MENU_SELECTED_BORDER_COLOR:
			return make_color(96, 96, 96);
		case B_WINDOW_TAB_COLOR:
			return make_color(180, 190, 205);
		case B_WINDOW_INACTIVE_TAB_COLOR:
			return make_color(208, 208, 208);
		case B_WINDOW_INACTIVE_TEXT_COLOR:
			return make_color(80, 80, 80);
		case B_DESKTOP_COLOR:
			return make_color(51, 102, 152);
		case B_TOOL_TIP_BACKGROUND_COLOR:
			return make_color(255, 255, 200);
		case B_SUCCESS_COLOR:
			return make_color(0, 160, 0);
		case B_FAILURE_COLOR:
			return make_color(224, 0, 0);
	}
	return make_color(216, 216, 216);
}

rgb_color tint_color(rgb_color color, float tint)
{
	if (!std::isfinite(tint))
		return color;
	tint = std::clamp(tint, 0.0f, 2.0f);
	auto channel = [tint](uint8 value) {
		float result = tint < 1 ? value + (255 - value) * (1 - tint) : value * (2 - tint);
		return uint8(std::clamp(std::lround(result), 0L, 255L));
	};
	return make_color(channel(color.red), channel(color.green), channel(color.blue),
		color.alpha);
}

status_t beep()
{
	kit::Display* display = kit::Display::Default();
	if (display == nullptr)
		return B_ERROR;
	display->Beep();
	return B_OK;
}
