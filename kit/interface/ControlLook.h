// kit::ControlLook: the one look of the kit's controls, menus and lists. Every widget draws its
// bevels, frames, focus marks and labels through these calls, so a change of look happens here
// only. The colours come from ui_color; the calls are stateless and draw into the given view
// with the view's looper locked (they change its high and low colours, nothing else).
//
// Geometry rule: every frame call draws on the outer pixels of `rect` and moves `rect` inwards
// past what it drew, so a caller can stack frames and then fill the rest.
#pragma once

#include "kit/interface/InterfaceDefs.h"
#include "kit/support/GraphicsDefs.h"
#include "kit/support/Point.h"
#include "kit/support/Rect.h"

class BView;

// Borders of boxes and scroll views.
enum border_style {
	B_PLAIN_BORDER,
	B_FANCY_BORDER,
	B_NO_BORDER,
};

// Orientation of sliders, scroll bars and similar bars.
enum orientation {
	B_HORIZONTAL,
	B_VERTICAL,
};

namespace kit {

class ControlLook {
public:
	// Colours.
	static rgb_color PanelColor();                 // window and box background (216 grey)
	static rgb_color ControlColor();               // face of buttons, check boxes, thumbs
	static rgb_color DocumentColor();              // inside text fields and lists
	static rgb_color LabelColor(bool enabled);     // text on the panel
	static rgb_color DocumentTextColor(bool enabled);
	static rgb_color BorderColor(bool enabled);    // the dark outline of controls
	static rgb_color FocusColor();                 // keyboard focus mark
	static rgb_color SelectionColor();             // selected text and list rows
	static rgb_color ShineColor(rgb_color base);   // light edge of a bevel on `base`
	static rgb_color ShadowColor(rgb_color base);  // dark edge of a bevel on `base`

	// One-pixel bevels: raised has the light edge left and top; sunken the other way round.
	static void DrawRaisedBevel(BView* view, BRect& rect, rgb_color base);
	static void DrawSunkenBevel(BView* view, BRect& rect, rgb_color base);
	// A one-pixel outline in `color`.
	static void DrawFrame(BView* view, BRect& rect, rgb_color color);
	// The etched frame of groups (B_FANCY_BORDER): a sunken line with a raised line inside;
	// two pixels. B_PLAIN_BORDER is one dark line, B_NO_BORDER draws nothing.
	static void DrawBorder(BView* view, BRect& rect, border_style border, rgb_color base);

	// Push buttons: outline, bevel and face; `rect` ends as the face's inside. A default
	// button gets an extra dark ring (callers leave DefaultButtonInset() around it).
	static void DrawButtonFrame(BView* view, BRect& rect, bool enabled, bool pressed,
		bool isDefault);
	static float DefaultButtonInset() { return 3; }
	// Text fields and other document areas: sunken outline, filled with the document colour;
	// the focus mark replaces the outline while focused.
	static void DrawTextFieldFrame(BView* view, BRect& rect, bool enabled, bool focused);
	// A small box for check marks; `rect` ends as its inside (filled).
	static void DrawCheckBoxFrame(BView* view, BRect& rect, bool enabled, bool pressed);
	static void DrawCheckMark(BView* view, BRect rect, bool enabled);

	// Keyboard focus: a one-pixel rectangle, or a line under a label's text.
	static void DrawFocusRect(BView* view, BRect rect);
	static void DrawFocusUnderline(BView* view, BPoint leftBaseline, float width);

	// A label with its baseline's left end at `where`, on `background`, in the view's font.
	static void DrawLabel(BView* view, const char* label, BPoint where, bool enabled,
		rgb_color background);
	// The baseline that centres the view's font vertically in `rect`.
	static float CenteredBaseline(const BView* view, BRect rect);
	// The view's font height: ascent + descent (rounded up), without leading.
	static float FontLineHeight(const BView* view);

	// Arrows of scroll bars and menus (`direction` is B_LEFT_ARROW ... B_DOWN_ARROW), drawn
	// as a filled triangle centred in `rect`.
	static void DrawArrow(BView* view, BRect rect, uint8 direction, bool enabled);
};

}  // namespace kit
