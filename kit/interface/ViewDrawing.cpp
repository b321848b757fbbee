// BView: drawing state and drawing. Every call paints straight into the host's pixels with a
// kit::Painter, clipped to DrawingRegion() (the visible part minus children, cut to the update
// while Draw runs and to the user's clipping), and reports what it touched as damage. Called
// with the host locked; without a host, or from a thread that does not hold the lock, drawing
// does nothing.
#include "kit/interface/View.h"

#include <cmath>

#include "kit/app/Looper.h"
#include "kit/interface/Bitmap.h"
#include "kit/interface/Painter.h"
#include "kit/interface/ViewHost.h"
#include "kit/interface/Window.h"

namespace {

bool IsTransparent(rgb_color color)
{
	return color == B_TRANSPARENT_COLOR;
}

// The rectangle a stroke between two points can touch, one pixel wider on every side for the
// renderer's rounding.
BRect Span(BPoint a, BPoint b)
{
	return BRect(std::min(a.x, b.x) - 1, std::min(a.y, b.y) - 1, std::max(a.x, b.x) + 1,
		std::max(a.y, b.y) + 1);
}

}  // namespace

// State

void BView::SetViewColor(rgb_color color)
{
	fViewColor = color;
}

void BView::SetViewColor(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
	SetViewColor(make_color(red, green, blue, alpha));
}

void BView::SetHighColor(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
	fHighColor = make_color(red, green, blue, alpha);
}

void BView::SetLowColor(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
	fLowColor = make_color(red, green, blue, alpha);
}

void BView::SetFont(const BFont* font, uint32 mask)
{
	if (font != nullptr)
		kit::CopyFontAttributes(*font, mask, &fFont);
}

void BView::GetFont(BFont* font) const
{
	if (font != nullptr)
		*font = fFont;
}

void BView::SetFontSize(float size)
{
	fFont.SetSize(size);
}

float BView::StringWidth(const char* string) const
{
	return fFont.StringWidth(string);
}

float BView::StringWidth(const char* string, int32 length) const
{
	return fFont.StringWidth(string, length);
}

void BView::GetFontHeight(font_height* height) const
{
	if (height != nullptr)
		*height = FontHeight();
}

const font_height& BView::FontHeight() const
{
	if (!fHeightKnown || !(fHeightFont == fFont)) {
		fFont.GetHeight(&fHeight);
		fHeightFont = fFont;
		fHeightKnown = true;
	}
	return fHeight;
}

void BView::ConstrainClippingRegion(BRegion* region)
{
	fHasUserClip = region != nullptr;
	if (region != nullptr)
		fUserClip = *region;
	else
		fUserClip.MakeEmpty();
}

void BView::GetClippingRegion(BRegion* region) const
{
	if (region == nullptr)
		return;
	*region = DrawingRegion();
	BPoint offset = HostOffset();
	region->OffsetBy(-BPoint(offset.x, offset.y));
}

// Clipping

bool BView::CanDraw() const
{
	if (fHost == nullptr)
		return false;
	BLooper* looper = fHost->HostLooper();
	return looper == nullptr || looper->IsLocked();
}

// FIXME: overlapping siblings are not clipped against each other; the later one is simply
// drawn over the earlier one by the update order.
BRegion BView::DrawingRegion() const
{
	BRegion region(VisibleHostRect());
	for (const BView* child : fChildren) {
		if (child->fHideCount == 0)
			region.Exclude(child->VisibleHostRect());
	}
	if (fInUpdate)
		region.IntersectWith(fUpdateClip);
	if (fHasUserClip) {
		BRegion user = fUserClip;
		user.OffsetBy(HostOffset());
		region.IntersectWith(user);
	}
	return region;
}

void BView::Damage(BRect viewRect)
{
	if (fHost == nullptr)
		return;
	BRect hostRect = viewRect.OffsetByCopy(HostOffset()) & VisibleHostRect();
	if (hostRect.IsValid())
		fHost->HostDamaged(hostRect);
}

// Drawing. Each call builds a painter on the stack: views are drawn from several threads
// (under the lock), and the painter is cheap.
#define KIT_VIEW_PAINTER(painter)                                       \
	if (!CanDraw())                                                     \
		return;                                                         \
	BRegion clip_ = DrawingRegion();                                    \
	if (clip_.IsEmpty())                                                \
		return;                                                         \
	kit::Painter painter(fHost->HostPixels(), HostOffset(), &clip_);    \
	painter.SetHighColor(fHighColor);                                   \
	painter.SetLowColor(fLowColor);                                     \
	painter.SetDrawingMode(fDrawingMode);                               \
	painter.SetPenSize(fPenSize)

void BView::FillRect(BRect rect, const pattern& p)
{
	KIT_VIEW_PAINTER(painter);
	painter.FillRect(rect, p);
	Damage(rect.InsetByCopy(-1, -1));
}

void BView::StrokeRect(BRect rect, const pattern& p)
{
	KIT_VIEW_PAINTER(painter);
	painter.StrokeRect(rect, p);
	Damage(rect.InsetByCopy(-1, -1));
}

void BView::FillRegion(BRegion* region, const pattern& p)
{
	if (region == nullptr)
		return;
	KIT_VIEW_PAINTER(painter);
	painter.FillRegion(*region, p);
	Damage(region->Frame().InsetByCopy(-1, -1));
}

void BView::InvertRect(BRect rect)
{
	KIT_VIEW_PAINTER(painter);
	painter.InvertRect(rect);
	Damage(rect.InsetByCopy(-1, -1));
}

void BView::StrokeLine(BPoint to, const pattern& p)
{
	StrokeLine(fPenLocation, to, p);
}

void BView::StrokeLine(BPoint from, BPoint to, const pattern& p)
{
	fPenLocation = to;
	KIT_VIEW_PAINTER(painter);
	painter.StrokeLine(from, to, p);
	Damage(Span(from, to));
}

void BView::FillEllipse(BRect rect, const pattern& p)
{
	KIT_VIEW_PAINTER(painter);
	painter.FillEllipse(rect, p);
	Damage(rect.InsetByCopy(-1, -1));
}

void BView::StrokeEllipse(BRect rect, const pattern& p)
{
	KIT_VIEW_PAINTER(painter);
	painter.StrokeEllipse(rect, p);
	Damage(rect.InsetByCopy(-1, -1));
}

void BView::FillTriangle(BPoint a, BPoint b, BPoint c, const pattern& p)
{
	KIT_VIEW_PAINTER(painter);
	painter.FillTriangle(a, b, c, p);
	Damage(Span(a, b) | Span(b, c));
}

void BView::DrawString(const char* string, BPoint where, escapement_delta* delta)
{
	DrawString(string, INT32_MAX, where, delta);
}

void BView::DrawString(const char* string, int32 length, BPoint where, escapement_delta* delta)
{
	if (string == nullptr || length <= 0)
		return;
	fPenLocation = where;
	KIT_VIEW_PAINTER(painter);
	float advance = painter.DrawString(string, length, where, fFont, delta);
	fPenLocation.x += advance;
	const font_height& height = FontHeight();
	// Glyphs may overhang their advance (italics, bearings): a font size of slack each way.
	float slack = std::ceil(fFont.Size()) + 1;
	Damage(BRect(where.x - slack, where.y - height.ascent - 2, where.x + advance + slack,
		where.y + height.descent + 2));
}

void BView::DrawString(const char* string, escapement_delta* delta)
{
	DrawString(string, INT32_MAX, fPenLocation, delta);
}

void BView::DrawString(const char* string, int32 length, escapement_delta* delta)
{
	DrawString(string, length, fPenLocation, delta);
}

void BView::DrawBitmap(const BBitmap* bitmap, BRect source, BRect dest)
{
	if (bitmap == nullptr || !bitmap->IsValid())
		return;
	KIT_VIEW_PAINTER(painter);
	painter.DrawBitmap(*bitmap, source, dest);
	Damage(dest.InsetByCopy(-1, -1));
}

void BView::DrawBitmap(const BBitmap* bitmap, BRect dest)
{
	if (bitmap != nullptr)
		DrawBitmap(bitmap, bitmap->Bounds(), dest);
}

void BView::DrawBitmap(const BBitmap* bitmap, BPoint where)
{
	if (bitmap != nullptr)
		DrawBitmap(bitmap, bitmap->Bounds(), bitmap->Bounds().OffsetToCopy(where));
}

void BView::DrawBitmap(const BBitmap* bitmap)
{
	DrawBitmap(bitmap, fPenLocation);
}

void BView::CopyBits(BRect source, BRect dest)
{
	KIT_VIEW_PAINTER(painter);
	painter.CopyBits(source, dest);
	Damage(dest.InsetByCopy(-1, -1));
}

#undef KIT_VIEW_PAINTER

void BView::Invalidate()
{
	Invalidate(Bounds());
}

void BView::Invalidate(BRect rect)
{
	if (fHost == nullptr)
		return;
	BRect hostRect = rect.OffsetByCopy(HostOffset()) & VisibleHostRect();
	if (hostRect.IsValid())
		fHost->HostInvalidate(hostRect);
}

void BView::Flush() const
{
	if (BWindow* window = Window())
		window->Flush();
}

void BView::Sync() const
{
	if (BWindow* window = Window())
		window->Sync();
}

namespace kit {

// The update of one view: its own part (minus children) is erased with the view colour and
// drawn, then each child updates inside what is left of the dirty region.
void ViewPrivate::Update(BView& view, const BRegion& dirty)
{
	if (view.fHideCount > 0 || view.fHost == nullptr)
		return;
	BRegion area(view.VisibleHostRect());
	area.IntersectWith(dirty);
	if (area.IsEmpty())
		return;
	BRegion own = area;
	for (const BView* child : view.fChildren) {
		if (child->fHideCount == 0)
			own.Exclude(child->VisibleHostRect());
	}
	BPoint offset = view.HostOffset();
	BRect updateRect = area.Frame().OffsetByCopy(-offset);
	if (!own.IsEmpty() && !IsTransparent(view.fViewColor)) {
		Painter painter(view.fHost->HostPixels(), B_ORIGIN, &own);
		painter.SetHighColor(view.fViewColor);
		painter.SetDrawingMode(B_OP_COPY);
		painter.FillRect(own.Frame());
	}
	view.fHost->HostDamaged(area.Frame());
	if (!own.IsEmpty() && (view.fFlags & B_WILL_DRAW) != 0) {
		view.fInUpdate = true;
		view.fUpdateClip = own;
		view.Draw(updateRect);
		view.fInUpdate = false;
	}
	for (size_t i = 0; i < view.fChildren.size(); i++)
		Update(*view.fChildren[i], area);
	if ((view.fFlags & B_DRAW_ON_CHILDREN) != 0) {
		view.fInUpdate = true;
		view.fUpdateClip = area;
		view.DrawAfterChildren(updateRect);
		view.fInUpdate = false;
	}
}

}  // namespace kit
