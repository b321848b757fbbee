// BBox: the group border and its label. Window thread.
#include "kit/interface/Box.h"

#include <algorithm>
#include <cmath>

BBox::BBox(BRect frame, const char* name, uint32 resizingMode, uint32 flags,
	border_style border)
	: BView(frame, name, resizingMode, flags | B_WILL_DRAW | B_FRAME_EVENTS), fBorder(border)
{
	SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	SetLowColor(ViewColor());
}

BBox::~BBox() = default;

float BBox::TopInset() const
{
	if (fLabel.empty())
		return 0;
	// The top line runs through the middle of the label's text.
	font_height fh;
	GetFontHeight(&fh);
	return std::floor((std::ceil(fh.ascent) + std::ceil(fh.descent)) / 2);
}

BRect BBox::InnerFrame() const
{
	BRect rect = Bounds();
	float border = fBorder == B_FANCY_BORDER ? 2 : fBorder == B_PLAIN_BORDER ? 1 : 0;
	rect.InsetBy(border, border);
	if (!fLabel.empty())
		rect.top = std::max(rect.top, kit::ControlLook::FontLineHeight(this));
	return rect;
}

void BBox::Draw(BRect)
{
	BRect frame = Bounds();
	frame.top += TopInset();
	kit::ControlLook::DrawBorder(this, frame, fBorder, ViewColor());
	if (fLabel.empty())
		return;
	font_height fh;
	GetFontHeight(&fh);
	float width = std::ceil(StringWidth(fLabel.c_str()));
	// Clear a gap in the top line, with a little air on either side of the text.
	SetHighColor(ViewColor());
	FillRect(BRect(6, 0, 6 + width + 5, kit::ControlLook::FontLineHeight(this) - 1));
	kit::ControlLook::DrawLabel(this, fLabel.c_str(), BPoint(9, std::ceil(fh.ascent)), true,
		ViewColor());
}

void BBox::FrameResized(float newWidth, float newHeight)
{
	BView::FrameResized(newWidth, newHeight);
	// The border hugs the edges: both the old and the new edge pixels must be redrawn.
	Invalidate();
}

void BBox::SetBorder(border_style border)
{
	if (border == fBorder)
		return;
	fBorder = border;
	Invalidate();
}

void BBox::SetLabel(const char* label)
{
	std::string next = label != nullptr ? label : "";
	if (next == fLabel)
		return;
	fLabel = std::move(next);
	Invalidate();
}
