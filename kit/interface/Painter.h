// kit::Painter: the software renderer every view draws with. It writes B_RGB32 pixels into a
// kit::PixelBuffer (a window's backing buffer or a bitmap's pixels) through an origin offset and
// a clipping region. Fills and lines are aliased and write exact colour words, because charts
// recolour and read back pixels by exact value; bitmaps scale by nearest neighbour for the same
// reason. Only text is blended (see DrawString). Files: Painter.cpp (fills, lines),
// PainterBitmap.cpp (bitmaps, CopyBits), PainterText.cpp (strings).
//
// The pixel rule: coordinates are floats in view space; buffer = view + origin. A coordinate
// c names pixel floor(c + 0.5), so an integer names that pixel and x.5 belongs to the pixel to
// its right. Rectangles have inclusive edges: BRect(0, 0, 9, 9) fills 10 x 10 pixels, and two
// rectangles whose edges differ by exactly 1 tile without gap or overlap whatever the fraction.
// Non-finite coordinates make a call draw nothing; finite ones are clamped to +-2^24 before they
// become integers, so huge values cannot overflow.
//
// Threads: a Painter is a short-lived object of one thread; the caller (BView, under its
// looper's or bitmap's lock) owns the buffer and the region for the painter's lifetime.
#pragma once

#include "kit/display/Display.h"
#include "kit/interface/Region.h"
#include "kit/support/GraphicsDefs.h"
#include "kit/support/Point.h"
#include "kit/support/Rect.h"
#include "kit/support/SupportDefs.h"

class BBitmap;
class BFont;
struct escapement_delta;

namespace kit {

// The B_RGB32 word of a colour: alpha << 24 | red << 16 | green << 8 | blue.
constexpr uint32 PixelOf(rgb_color color)
{
	return (uint32(color.alpha) << 24) | (uint32(color.red) << 16) | (uint32(color.green) << 8)
		| uint32(color.blue);
}
constexpr rgb_color ColorOf(uint32 pixel)
{
	return rgb_color{uint8(pixel >> 16), uint8(pixel >> 8), uint8(pixel), uint8(pixel >> 24)};
}

struct CoverageMask;

class Painter {
public:
	// Draws into `target` (not owned). `origin` is where view (0, 0) lies in the buffer;
	// `clip` (not owned, buffer pixels) limits every write and may be null for "the whole
	// buffer". Writes never leave the buffer either way.
	explicit Painter(const PixelBuffer& target, BPoint origin = B_ORIGIN,
		const BRegion* clip = nullptr);

	void SetOrigin(BPoint origin) { fOrigin = origin; }
	BPoint Origin() const { return fOrigin; }
	void SetClipping(const BRegion* clip) { fClip = clip; }
	void SetHighColor(rgb_color color) { fHigh = color; }
	void SetLowColor(rgb_color color) { fLow = color; }
	rgb_color HighColor() const { return fHigh; }
	rgb_color LowColor() const { return fLow; }
	void SetDrawingMode(drawing_mode mode) { fMode = mode; }
	drawing_mode DrawingMode() const { return fMode; }
	// FIXME: lines and stroked rectangles are one pixel wide whatever the pen size.
	void SetPenSize(float size) { fPenSize = size; }

	// Fills every pixel of `rect` (inclusive edges) with the pattern's colours.
	void FillRect(BRect rect, const pattern& p = B_SOLID_HIGH);
	// The one-pixel outline of `rect`: its first and last rows and columns.
	void StrokeRect(BRect rect, const pattern& p = B_SOLID_HIGH);
	// An aliased line with both end points drawn; a line from a point to itself is one pixel.
	void StrokeLine(BPoint start, BPoint end, const pattern& p = B_SOLID_HIGH);
	// `region` is in view coordinates (moved by the origin before it is clipped).
	void FillRegion(const BRegion& region, const pattern& p = B_SOLID_HIGH);
	// Inverts red, green and blue inside `rect`, whatever the drawing mode.
	void InvertRect(BRect rect);
	// FIXME: ellipses are filled and stroked as aliased pixel spans, without pen size.
	void FillEllipse(BRect rect, const pattern& p = B_SOLID_HIGH);
	void StrokeEllipse(BRect rect, const pattern& p = B_SOLID_HIGH);
	void FillTriangle(BPoint a, BPoint b, BPoint c, const pattern& p = B_SOLID_HIGH);

	// Draws `sourceRect` of `source` (source pixels, inclusive edges) into `destRect` (view
	// coordinates), scaled by nearest neighbour: destination pixel i of n takes source pixel
	// floor((i + 1/2) * m / n) of m, so colours survive exactly. A source pixel equal to
	// B_TRANSPARENT_MAGIC_RGBA32 leaves the destination as it was. B_OP_ALPHA blends by the
	// source alpha; every other mode copies. Destination pixels whose source pixel lies
	// outside the source buffer are left alone.
	void DrawBitmap(const PixelBuffer& source, BRect sourceRect, BRect destRect);
	// The same with `sourceRect` in the bitmap's own coordinates (its Bounds()).
	void DrawBitmap(const BBitmap& bitmap, BRect sourceRect, BRect destRect);
	// Copies `source` to `dest` (both view coordinates) within the target buffer, scaled by
	// nearest neighbour when the sizes differ. The rectangles may overlap in any direction;
	// every pixel is copied as it was before the call (magic pixels included). Source pixels
	// outside the buffer leave their destination pixels alone.
	void CopyBits(BRect source, BRect dest);

	// Draws `length` bytes of `string` (cut at a zero) with its baseline's left end at
	// `baseline` and returns the pen advance in pixels (what font.StringWidth measures, plus
	// the deltas). B_OP_COPY: a glyph pixel of coverage c becomes low + (high - low) * c / 255;
	// pixels the glyphs do not touch stay. B_OP_OVER and the others: the high colour is blended
	// onto the destination by coverage. With B_DISABLE_ANTIALIASING in the font's flags the
	// glyphs are one-bit masks drawn in the high colour alone.
	float DrawString(const char* string, int32 length, BPoint baseline, const BFont& font,
		const escapement_delta* delta = nullptr);

private:
	bool ToPixel(BPoint point, int32* x, int32* y) const;
	bool ToPixels(BRect rect, clipping_rect* out) const;
	uint32* PixelAt(int32 x, int32 y) const;
	void FillClipped(clipping_rect rect, const pattern& p);
	// PainterText.cpp: blends a string's merged coverage with its pen at buffer pixel
	// penX, penY.
	void BlendMask(const CoverageMask& mask, int32 penX, int32 penY, const BFont& font);
	void WritePixel(uint32* pixel, int32 x, int32 y, const pattern& p) const;
	// Calls visit(rect) for each part of `area` inside the buffer and the clipping region.
	template <typename Visit> void ForEachClipRect(clipping_rect area, Visit visit) const;
	// Nearest-neighbour copy of srcRect of `source` to dstRect of the target (both pixels).
	void Blit(const PixelBuffer& source, clipping_rect srcRect, clipping_rect dstRect,
		bool skipMagic, bool alpha);
	void BlitUnscaled(const PixelBuffer& source, clipping_rect srcRect, clipping_rect dstRect,
		bool skipMagic, bool alpha);

	PixelBuffer fTarget;
	BPoint fOrigin;
	const BRegion* fClip;
	rgb_color fHigh{0, 0, 0, 255};
	rgb_color fLow{255, 255, 255, 255};
	drawing_mode fMode = B_OP_COPY;
	float fPenSize = 1;
};

template <typename Visit>
void Painter::ForEachClipRect(clipping_rect area, Visit visit) const
{
	clipping_rect buffer{0, 0, fTarget.width - 1, fTarget.height - 1};
	auto cut = [](clipping_rect a, clipping_rect b) {
		return clipping_rect{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
			a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
	};
	area = cut(area, buffer);
	if (!area.IsValid() || fTarget.bits == nullptr)
		return;
	if (fClip == nullptr) {
		visit(area);
		return;
	}
	for (const clipping_rect& r : fClip->Rects()) {
		clipping_rect part = cut(area, r);
		if (part.IsValid())
			visit(part);
	}
}

}  // namespace kit
