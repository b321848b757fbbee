// The interface kit's constants: how views follow their parent's resizes, view flags, window
// looks, feels and flags, mouse buttons, modifier keys, key bytes, the mouse transit codes and
// the message codes of window and view events; plus the system colours (ui_color) of the
// kit's light grey look, tint_color and beep(). Pure declarations, usable from any thread.
#pragma once

#include "kit/support/GraphicsDefs.h"
#include "kit/support/SupportDefs.h"

// Resizing modes. Each edge of a view follows one edge of its parent (or its centre) when the
// parent resizes; the rule is four nibbles: left, top, right, bottom edges, each naming the
// parent edge it keeps its distance to. A mode of 0 (B_FOLLOW_NONE) stays put like LEFT|TOP.
namespace kit {
enum : uint32 {
	kViewRuleTop = 1,
	kViewRuleLeft = 2,
	kViewRuleBottom = 3,
	kViewRuleRight = 4,
	kViewRuleCenter = 5,
};

constexpr uint32 ViewRule(uint32 left, uint32 top, uint32 right, uint32 bottom)
{
	return (left << 12) | (top << 8) | (right << 4) | bottom;
}
}  // namespace kit

enum : uint32 {
	B_FOLLOW_NONE = 0,
	B_FOLLOW_LEFT = kit::ViewRule(kit::kViewRuleLeft, 0, kit::kViewRuleLeft, 0),
	B_FOLLOW_RIGHT = kit::ViewRule(kit::kViewRuleRight, 0, kit::kViewRuleRight, 0),
	B_FOLLOW_LEFT_RIGHT = kit::ViewRule(kit::kViewRuleLeft, 0, kit::kViewRuleRight, 0),
	B_FOLLOW_H_CENTER = kit::ViewRule(kit::kViewRuleCenter, 0, kit::kViewRuleCenter, 0),
	B_FOLLOW_TOP = kit::ViewRule(0, kit::kViewRuleTop, 0, kit::kViewRuleTop),
	B_FOLLOW_BOTTOM = kit::ViewRule(0, kit::kViewRuleBottom, 0, kit::kViewRuleBottom),
	B_FOLLOW_TOP_BOTTOM = kit::ViewRule(0, kit::kViewRuleTop, 0, kit::kViewRuleBottom),
	B_FOLLOW_V_CENTER = kit::ViewRule(0, kit::kViewRuleCenter, 0, kit::kViewRuleCenter),
	B_FOLLOW_ALL_SIDES = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP_BOTTOM,
	B_FOLLOW_ALL = B_FOLLOW_ALL_SIDES,
};

// View flags (the BView constructor's `flags`). They live in the high bits so that a flags
// word and a resizing mode never collide when code mixes them up.
enum : uint32 {
	B_FULL_UPDATE_ON_RESIZE = 1u << 31,   // the whole view is redrawn after a resize
	B_WILL_DRAW = 1u << 29,               // the view has a Draw() (else it is only erased)
	B_PULSE_NEEDED = 1u << 28,            // Pulse() at the window's pulse rate
	B_NAVIGABLE_JUMP = 1u << 27,
	B_FRAME_EVENTS = 1u << 26,            // FrameResized() / FrameMoved()
	B_NAVIGABLE = 1u << 25,               // keyboard navigation may focus it
	B_SUBPIXEL_PRECISE = 1u << 24,
	B_DRAW_ON_CHILDREN = 1u << 23,
	B_INPUT_METHOD_AWARE = 1u << 22,
	B_SUPPORTS_LAYOUT = 1u << 21,
	B_INVALIDATE_AFTER_LAYOUT = 1u << 20,
};

// Window types (a look and a feel in one word), looks and feels.
enum window_type {
	B_UNTYPED_WINDOW = 0,
	B_TITLED_WINDOW = 1,
	B_MODAL_WINDOW = 3,
	B_DOCUMENT_WINDOW = 11,
	B_BORDERED_WINDOW = 20,
	B_FLOATING_WINDOW = 21,
};

enum window_look {
	B_BORDERED_WINDOW_LOOK = 20,
	B_NO_BORDER_WINDOW_LOOK = 19,
	B_TITLED_WINDOW_LOOK = 1,
	B_DOCUMENT_WINDOW_LOOK = 11,
	B_MODAL_WINDOW_LOOK = 3,
	B_FLOATING_WINDOW_LOOK = 7,
};

enum window_feel {
	B_NORMAL_WINDOW_FEEL = 0,
	B_MODAL_SUBSET_WINDOW_FEEL = 2,
	B_MODAL_APP_WINDOW_FEEL = 1,
	B_MODAL_ALL_WINDOW_FEEL = 3,
	B_FLOATING_SUBSET_WINDOW_FEEL = 5,
	B_FLOATING_APP_WINDOW_FEEL = 4,
	B_FLOATING_ALL_WINDOW_FEEL = 6,
	// The kit's own: a widget on the desktop, below normal windows, on every workspace and in
	// no taskbar or pager (what a replicant host puts on the desktop).
	B_DESKTOP_WINDOW_FEEL = 1024,
};

// Window flags.
enum : uint32 {
	B_NOT_MOVABLE = 0x00000001,
	B_NOT_CLOSABLE = 0x00000020,
	B_NOT_ZOOMABLE = 0x00000040,
	B_NOT_MINIMIZABLE = 0x00004000,
	B_NOT_RESIZABLE = 0x00000002,
	B_NOT_H_RESIZABLE = 0x00000004,
	B_NOT_V_RESIZABLE = 0x00000008,
	B_AVOID_FRONT = 0x00000080,
	B_AVOID_FOCUS = 0x00002000,
	B_WILL_ACCEPT_FIRST_CLICK = 0x00000010,
	B_OUTLINE_RESIZE = 0x00001000,
	B_NO_WORKSPACE_ACTIVATION = 0x00000100,
	B_NOT_ANCHORED_ON_ACTIVATE = 0x00020000,
	B_ASYNCHRONOUS_CONTROLS = 0x00080000,
	B_QUIT_ON_WINDOW_CLOSE = 0x00100000,
	// The kit's own: pixels equal to B_TRANSPARENT_MAGIC_RGBA32 show what is behind the
	// window; its backing buffer starts as such pixels.
	B_SEE_THROUGH_WINDOW = 0x40000000,
};

// Workspaces: the kit has one; the values are accepted and kept.
inline constexpr uint32 B_CURRENT_WORKSPACE = 0;
inline constexpr uint32 B_ALL_WORKSPACES = 0xffffffff;

// Mouse buttons ("buttons" of mouse messages, GetMouse).
enum : uint32 {
	B_PRIMARY_MOUSE_BUTTON = 0x01,
	B_SECONDARY_MOUSE_BUTTON = 0x02,
	B_TERTIARY_MOUSE_BUTTON = 0x04,
};

// Modifier keys ("modifiers" of mouse and key messages). The command key is Ctrl on Linux:
// both B_COMMAND_KEY and B_CONTROL_KEY are set while Ctrl is down.
enum : uint32 {
	B_SHIFT_KEY = 0x00000001,
	B_COMMAND_KEY = 0x00000002,
	B_CONTROL_KEY = 0x00000004,
	B_CAPS_LOCK = 0x00000008,
	B_SCROLL_LOCK = 0x00000010,
	B_NUM_LOCK = 0x00000020,
	B_OPTION_KEY = 0x00000040,
	B_MENU_KEY = 0x00000080,
	B_LEFT_SHIFT_KEY = 0x00000100,
	B_RIGHT_SHIFT_KEY = 0x00000200,
	B_LEFT_COMMAND_KEY = 0x00000400,
	B_RIGHT_COMMAND_KEY = 0x00000800,
	B_LEFT_CONTROL_KEY = 0x00001000,
	B_RIGHT_CONTROL_KEY = 0x00002000,
	B_LEFT_OPTION_KEY = 0x00004000,
	B_RIGHT_OPTION_KEY = 0x00008000,
};

// The first byte of "bytes" in key messages for keys that are not characters.
enum : uint8 {
	B_BACKSPACE = 0x08,
	B_RETURN = 0x0a,
	B_ENTER = 0x0a,
	B_SPACE = 0x20,
	B_TAB = 0x09,
	B_ESCAPE = 0x1b,
	B_SUBSTITUTE = 0x1a,
	B_LEFT_ARROW = 0x1c,
	B_RIGHT_ARROW = 0x1d,
	B_UP_ARROW = 0x1e,
	B_DOWN_ARROW = 0x1f,
	B_INSERT = 0x05,
	B_DELETE = 0x7f,
	B_HOME = 0x01,
	B_END = 0x04,
	B_PAGE_UP = 0x0b,
	B_PAGE_DOWN = 0x0c,
	B_FUNCTION_KEY = 0x10,
};

// MouseMoved's transit code: where the pointer is relative to the view.
enum : uint32 {
	B_ENTERED_VIEW = 0,
	B_INSIDE_VIEW = 1,
	B_EXITED_VIEW = 2,
	B_OUTSIDE_VIEW = 3,
};

// Messages of window and view events. Mouse messages carry "when" (int64), "where" (point,
// view coordinates once routed), "screen_where", "buttons" and "modifiers" (int32); mouse
// downs also "clicks" (int32, 2 for a double click); key messages "bytes" (string, UTF-8),
// "byte" (int8, the first byte), "key" (int32, raw code), "modifiers" (int32).
enum : uint32 {
	B_MOUSE_DOWN = '_MDN',
	B_MOUSE_UP = '_MUP',
	B_MOUSE_MOVED = '_MMV',
	B_MOUSE_WHEEL_CHANGED = '_MWC',
	B_KEY_DOWN = '_KYD',
	B_KEY_UP = '_KYU',
	B_UNMAPPED_KEY_DOWN = '_UKD',
	B_UNMAPPED_KEY_UP = '_UKU',
	B_MODIFIERS_CHANGED = '_MCH',
	B_WINDOW_RESIZED = '_WRS',
	B_WINDOW_MOVED = '_WMV',
	B_WINDOW_ACTIVATED = '_ACT',
	B_MINIMIZE = '_WMZ',
	B_ZOOM = '_WZM',
	B_VIEW_RESIZED = '_VRS',
	B_VIEW_MOVED = '_VMV',
	B_SCREEN_CHANGED = '_SCH',
	B_WORKSPACE_ACTIVATED = '_WAC',
	B_WORKSPACES_CHANGED = '_WCG',
};

// How wide the buttons of an alert, or the tabs of a tab view, are: a common minimum width,
// all as wide as the widest label, or each as wide as its own label.
enum button_width {
	B_WIDTH_AS_USUAL,
	B_WIDTH_FROM_WIDEST,
	B_WIDTH_FROM_LABEL,
};

// System colours of the kit's light grey look.
enum color_which : int32 {
	B_PANEL_BACKGROUND_COLOR = 1,
	B_MENU_BACKGROUND_COLOR = 2,
	B_WINDOW_TAB_COLOR = 3,
	B_KEYBOARD_NAVIGATION_COLOR = 4,
	B_DESKTOP_COLOR = 5,
	B_MENU_SELECTED_BACKGROUND_COLOR = 6,
	B_MENU_ITEM_TEXT_COLOR = 7,
	B_MENU_SELECTED_ITEM_TEXT_COLOR = 8,
	B_MENU_SELECTED_BORDER_COLOR = 9,
	B_PANEL_TEXT_COLOR = 10,
	B_DOCUMENT_BACKGROUND_COLOR = 11,
	B_DOCUMENT_TEXT_COLOR = 12,
	B_CONTROL_BACKGROUND_COLOR = 13,
	B_CONTROL_TEXT_COLOR = 14,
	B_CONTROL_BORDER_COLOR = 15,
	B_CONTROL_HIGHLIGHT_COLOR = 16,
	B_NAVIGATION_PULSE_COLOR = 17,
	B_SHINE_COLOR = 18,
	B_SHADOW_COLOR = 19,
	B_TOOL_TIP_BACKGROUND_COLOR = 20,
	B_TOOL_TIP_TEXT_COLOR = 21,
	B_WINDOW_TEXT_COLOR = 22,
	B_WINDOW_INACTIVE_TAB_COLOR = 23,
	B_WINDOW_INACTIVE_TEXT_COLOR = 24,
	B_SUCCESS_COLOR = 100,
	B_FAILURE_COLOR = 101,
};

// The colour of `which`; an unknown value gives the panel colour. Thread-safe.
rgb_color ui_color(color_which which);

// Tints: < 1 lightens towards white, > 1 darkens towards black, 1 leaves the colour.
inline constexpr float B_LIGHTEN_MAX_TINT = 0.0f;
inline constexpr float B_LIGHTEN_2_TINT = 0.385f;
inline constexpr float B_LIGHTEN_1_TINT = 0.590f;
inline constexpr float B_NO_TINT = 1.0f;
inline constexpr float B_DARKEN_1_TINT = 1.147f;
inline constexpr float B_DARKEN_2_TINT = 1.295f;
inline constexpr float B_DARKEN_3_TINT = 1.407f;
inline constexpr float B_DARKEN_4_TINT = 1.555f;
inline constexpr float B_DARKEN_MAX_TINT = 2.0f;
inline constexpr float B_DISABLED_LABEL_TINT = B_DARKEN_3_TINT;
inline constexpr float B_HIGHLIGHT_BACKGROUND_TINT = B_DARKEN_2_TINT;
inline constexpr float B_DISABLED_MARK_TINT = B_LIGHTEN_2_TINT;

// `color` tinted by `tint` (alpha kept).
rgb_color tint_color(rgb_color color, float tint);

// Sounds the system beep (the display's bell); harmless without a display.
status_t beep();
