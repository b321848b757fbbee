// The kit's shared look: colours from ui_color and the one-pixel frames every widget uses.
// Runs in whatever thread draws the view (its looper locked).
#include "kit/interface/ControlLook.h"

#include <algorithm>
#include <cmath>

#include "kit/interface/View.h"

namespace kit {

namespace {

// Lines along the edges of `rect`: top and left in `topLeft`, bottom and right in `bottomRight`.
void DrawEdges(BView* view, BRect rect, rgb_color topLeft, rgb_color bottomRight)
{
	view->SetHighColor(topLeft);
	view->StrokeLine(BPoint(rect.left, rect.bottom), BPoint(rect.left, rect.top));
	view->StrokeLine(BPoint(rect.left, rect.top), BPoint(rect.right, rect.top));
	view->SetHighColor(bottomRight);
	view->StrokeLine(BPoint(rect.right, rect.top + 1), BPoint(rect.right, rect.bottom));
	view->StrokeLine(BPoint(rect.right, rect.bottom), BPoint(rect.left + 1, rect.bottom));
}

}  // namespace

rgb_color ControlLook::PanelColor()
{
	return ui_color(B_PANEL_BACKGROUND_COLOR);
}

rgb_color ControlLook::ControlColor()
{
	return ui_color(B_CONTROL_BACKGROUND_COLOR);
}

rgb_color ControlLook::DocumentColor()
{
	return ui_color(B_DOCUMENT_BACKGROUND_COLOR);
}

rgb_color ControlLook::LabelColor(bool enabled)
{
	rgb_color text = ui_color(B_PANEL_TEXT_COLOR);
	// Disabled text is the panel darkened a little: readable, clearly inactive.
	return enabled ? text : tint_color(PanelColor(), B_DISABLED_LABEL_TINT);
}

rgb_color ControlLook::DocumentTextColor(bool enabled)
{
	return enabled ? ui_color(B_DOCUMENT_TEXT_COLOR)
				   : tint_color(PanelColor(), B_DISABLED_LABEL_TINT);
}

rgb_color ControlLook::BorderColor(bool enabled)
{
	rgb_color border = tint_color(PanelColor(), B_DARKEN_4_TINT);
	return enabled ? border : tint_color(PanelColor(), B_DARKEN_2_TINT);
}

rgb_color ControlLook::FocusColor()
{
	return ui_color(B_KEYBOARD_NAVIGATION_COLOR);
}

rgb_color ControlLook::SelectionColor()
{
	return ui_color(B_CONTROL_HIGHLIGHT_COLOR);
}

rgb_color ControlLook::ShineColor(rgb_color base)
{
	return tint_color(base, B_LIGHTEN_MAX_TINT);
}

rgb_color ControlLook::ShadowColor(rgb_color base)
{
	return tint_color(base, B_DARKEN_2_TINT);
}

void ControlLook::DrawRaisedBevel(BView* view, BRect& rect, rgb_color base)
{
	DrawEdges(view, rect, ShineColor(base), ShadowColor(base));
	rect.InsetBy(1, 1);
}

void ControlLook::DrawSunkenBevel(BView* view, BRect& rect, rgb_color base)
{
	DrawEdges(view, rect, ShadowColor(base), ShineColor(base));
	rect.InsetBy(1, 1);
}

void ControlLook::DrawFrame(BView* view, BRect& rect, rgb_color color)
{
	view->SetHighColor(color);
	view->StrokeRect(rect);
	rect.InsetBy(1, 1);
}

void ControlLook::DrawBorder(BView* view, BRect& rect, border_style border, rgb_color base)
{
	switch (border) {
		case B_NO_BORDER:
			return;
		case B_PLAIN_BORDER:
			DrawFrame(view, rect, BorderColor(true));
			return;
		case B_FANCY_BORDER:
			// Etched: a dark outer line and a light inner one, on every side, so it reads as a
			// groove cut into the panel.
			DrawEdges(view, rect, ShadowColor(base), ShineColor(base));
			rect.InsetBy(1, 1);
			DrawEdges(view, rect, ShineColor(base), ShadowColor(base));
			rect.InsetBy(1, 1);
			return;
	}
}

void ControlLook::DrawButtonFrame(BView* view, BRect& rect, bool enabled, bool pressed,
	bool isDefault)
{
	rgb_color panel = PanelColor();
	if (isDefault) {
		DrawFrame(view, rect, enabled ? BorderColor(true) : BorderColor(false));
		DrawFrame(view, rect, panel);
		rect.InsetBy(1, 1);
	}
	DrawFrame(view, rect, BorderColor(enabled));
	rgb_color face = pressed ? tint_color(panel, B_DARKEN_1_TINT) : ControlColor();
	if (!enabled)
		face = tint_color(panel, B_LIGHTEN_1_TINT);
	if (pressed)
		DrawSunkenBevel(view, rect, face);
	else
		DrawRaisedBevel(view, rect, face);
	view->SetHighColor(face);
	view->FillRect(rect);
	view->SetLowColor(face);
}

void ControlLook::DrawTextFieldFrame(BView* view, BRect& rect, bool enabled, bool focused)
{
	if (focused && enabled)
		DrawFrame(view, rect, FocusColor());
	else
		DrawFrame(view, rect, BorderColor(enabled));
	rgb_color inside = enabled ? DocumentColor() : tint_color(PanelColor(), B_LIGHTEN_1_TINT);
	view->SetHighColor(inside);
	view->FillRect(rect);
	view->SetLowColor(inside);
}

void ControlLook::DrawCheckBoxFrame(BView* view, BRect& rect, bool enabled, bool pressed)
{
	DrawFrame(view, rect, BorderColor(enabled));
	rgb_color inside = DocumentColor();
	if (pressed)
		inside = tint_color(PanelColor(), B_DARKEN_1_TINT);
	else if (!enabled)
		inside = tint_color(PanelColor(), B_LIGHTEN_1_TINT);
	view->SetHighColor(inside);
	view->FillRect(rect);
	view->SetLowColor(inside);
}

void ControlLook::DrawCheckMark(BView* view, BRect rect, bool enabled)
{
	// A tick from two strokes, two pixels thick (each stroke doubled one pixel down), so it
	// stays crisp with aliased lines.
	view->SetHighColor(enabled ? ui_color(B_CONTROL_TEXT_COLOR) : BorderColor(false));
	float w = rect.Width();
	float h = rect.Height();
	BPoint a(rect.left + std::floor(w * 0.15f), rect.top + std::floor(h * 0.5f));
	BPoint b(rect.left + std::floor(w * 0.4f), rect.top + std::floor(h * 0.8f));
	BPoint c(rect.left + std::ceil(w * 0.9f), rect.top + std::floor(h * 0.1f));
	for (float dy = 0; dy <= 1; dy++) {
		view->StrokeLine(a + BPoint(0, dy), b + BPoint(0, dy));
		view->StrokeLine(b + BPoint(0, dy), c + BPoint(0, dy));
	}
}

void ControlLook::DrawFocusRect(BView* view, BRect rect)
{
	view->SetHighColor(FocusColor());
	view->StrokeRect(rect);
}

void ControlLook::DrawFocusUnderline(BView* view, BPoint leftBaseline, float width)
{
	if (width <= 0)
		return;
	view->SetHighColor(FocusColor());
	BPoint from(std::floor(leftBaseline.x), std::floor(leftBaseline.y) + 2);
	view->StrokeLine(from, from + BPoint(std::ceil(width) - 1, 0));
}

void ControlLook::DrawLabel(BView* view, const char* label, BPoint where, bool enabled,
	rgb_color background)
{
	if (label == nullptr || label[0] == '\0')
		return;
	view->SetHighColor(LabelColor(enabled));
	view->SetLowColor(background);
	view->DrawString(label, BPoint(std::floor(where.x), std::floor(where.y)));
}

float ControlLook::CenteredBaseline(const BView* view, BRect rect)
{
	font_height height;
	view->GetFontHeight(&height);
	float ascent = std::ceil(height.ascent);
	float descent = std::ceil(height.descent);
	float free = rect.Height() + 1 - ascent - descent;
	return std::floor(rect.top + free / 2 + ascent);
}

float ControlLook::FontLineHeight(const BView* view)
{
	font_height height;
	view->GetFontHeight(&height);
	return std::ceil(height.ascent) + std::ceil(height.descent);
}

void ControlLook::DrawArrow(BView* view, BRect rect, uint8 direction, bool enabled)
{
	view->SetHighColor(enabled ? ui_color(B_CONTROL_TEXT_COLOR) : BorderColor(false));
	float size = std::floor(std::min(rect.Width(), rect.Height()) / 2);
	if (size < 2)
		size = 2;
	float cx = std::floor((rect.left + rect.right) / 2);
	float cy = std::floor((rect.top + rect.bottom) / 2);
	float half = std::floor(size / 2);
	switch (direction) {
		case B_UP_ARROW:
			view->FillTriangle(BPoint(cx, cy - half), BPoint(cx - size, cy + half),
				BPoint(cx + size, cy + half));
			break;
		case B_DOWN_ARROW:
			view->FillTriangle(BPoint(cx, cy + half), BPoint(cx - size, cy - half),
				BPoint(cx + size, cy - half));
			break;
		case B_LEFT_ARROW:
			view->FillTriangle(BPoint(cx - half, cy), BPoint(cx + half, cy - size),
				BPoint(cx + half, cy + size));
			break;
		default:
			view->FillTriangle(BPoint(cx + half, cy), BPoint(cx - half, cy - size),
				BPoint(cx - half, cy + size));
			break;
	}
}

}  // namespace kit
