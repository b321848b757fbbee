// SwatchView: a well in the controls' look, with room for its caption under it.
#include "tools/kit-gallery/SwatchView.h"

#include <cmath>
#include <cstdio>

#include "kit/interface/ControlLook.h"

using kit::ControlLook;

SwatchView::SwatchView(BRect frame, const char* name, rgb_color color)
	:
	BView(frame, name, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW),
	fColor(color)
{
	SetViewColor(ControlLook::PanelColor());
}

void SwatchView::Draw(BRect)
{
	BRect well = Bounds();
	float captionHeight = ControlLook::FontLineHeight(this) + 4;
	well.bottom -= captionHeight;
	ControlLook::DrawSunkenBevel(this, well, ViewColor());
	ControlLook::DrawFrame(this, well, ControlLook::BorderColor(true));
	SetHighColor(fColor);
	FillRect(well);
	char caption[16];
	snprintf(caption, sizeof(caption), "#%02X%02X%02X", fColor.red, fColor.green, fColor.blue);
	BRect text(0, Bounds().bottom - captionHeight + 1, Bounds().right, Bounds().bottom);
	float x = std::floor((Bounds().Width() - StringWidth(caption)) / 2);
	ControlLook::DrawLabel(this, caption, BPoint(x, ControlLook::CenteredBaseline(this, text)),
		true, ViewColor());
}

void SwatchView::SetColor(rgb_color color)
{
	if (color == fColor)
		return;
	fColor = color;
	Invalidate();
}
