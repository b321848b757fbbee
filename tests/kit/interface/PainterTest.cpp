// Painter fills, lines, modes and clipping on small buffers: the pixel rule at the edges,
// line end points in every octant, and writes that never leave the clip or the buffer.
#include "kit/interface/Painter.h"

#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "tests/kit/interface/Canvas.h"

namespace {

constexpr rgb_color kPaintRed{255, 0, 0, 255};
constexpr uint32 kRedWord = 0xffff0000;
constexpr rgb_color kPaintBlue{0, 0, 255, 255};
constexpr uint32 kBlueWord = 0xff0000ff;

}  // namespace

TEST(PainterTest, ColourWords)
{
	EXPECT_EQ(kit::PixelOf(rgb_color{0x11, 0x22, 0x33, 0x44}), 0x44112233u);
	EXPECT_EQ(kit::PixelOf(B_TRANSPARENT_32_BIT), B_TRANSPARENT_MAGIC_RGBA32);
	EXPECT_EQ(kit::ColorOf(0x44112233u), (rgb_color{0x11, 0x22, 0x33, 0x44}));
}

TEST(PainterTest, FillRectCoversInclusiveRoundedEdges)
{
	struct Case {
		BRect rect;
		clipping_rect pixels;
	};
	const Case cases[] = {
		{BRect(0, 0, 9, 9), {0, 0, 9, 9}},
		{BRect(2, 3, 2, 3), {2, 3, 2, 3}},
		{BRect(2.5f, 2.49f, 4.5f, 4.5f), {3, 2, 5, 5}},
		{BRect(-3, -2.5f, -0.5f, 1), {0, 0, 0, 1}},   // -0.5 too names the pixel to its right
		{BRect(-5, -5, 3, 1), {0, 0, 3, 1}},          // cut to the buffer
		{BRect(18, 18, 40, 40), {18, 18, 19, 19}},
		{BRect(-1e30f, -1e30f, 1e30f, 1e30f), {0, 0, 19, 19}},
	};
	for (const Case& c : cases) {
		Canvas canvas(20, 20, kBack);
		kit::Painter painter(canvas.Buffer());
		painter.SetHighColor(kPaintRed);
		painter.FillRect(c.rect);
		const clipping_rect& p = c.pixels;
		EXPECT_EQ(canvas.Changed(kBack), p) << c.rect.left << "," << c.rect.top;
		EXPECT_EQ(canvas.Count(kRedWord), (p.right - p.left + 1) * (p.bottom - p.top + 1));
	}
}

TEST(PainterTest, RectanglesOneApartTileWithoutGapOrOverlap)
{
	// The gauge's stacking: a segment ends at 24.5, the next begins at 24.5 - 1.
	for (float edge : {24.0f, 24.25f, 24.5f, 24.75f}) {
		Canvas canvas(1, 60, kBack);
		kit::Painter painter(canvas.Buffer());
		painter.SetDrawingMode(B_OP_INVERT);
		painter.FillRect(BRect(0, edge, 0, 49));
		painter.FillRect(BRect(0, 0, 0, edge - 1));
		// Inverting twice would restore a pixel: every row 0..49 inverted exactly once.
		for (int32 y = 0; y < 60; y++)
			EXPECT_EQ(canvas.At(0, y), y <= 49 ? 0xffffffffu : kBack) << edge << " row " << y;
	}
}

TEST(PainterTest, NonFiniteCoordinatesDrawNothing)
{
	Canvas canvas(8, 8, kBack);
	kit::Painter painter(canvas.Buffer());
	painter.FillRect(BRect(NAN, 0, 5, 5));
	painter.FillRect(BRect(0, 0, INFINITY, 5));
	painter.StrokeLine(BPoint(0, 0), BPoint(NAN, 3));
	painter.StrokeRect(BRect(-INFINITY, 0, 3, 3));
	painter.FillEllipse(BRect(0, 0, NAN, 4));
	painter.FillTriangle(BPoint(0, 0), BPoint(4, 4), BPoint(NAN, 0));
	painter.DrawBitmap(canvas.Buffer(), BRect(0, 0, 3, 3), BRect(0, 0, NAN, 3));
	painter.CopyBits(BRect(0, 0, 3, 3), BRect(NAN, 0, 3, 3));
	EXPECT_EQ(canvas.Count(kBack), 64);
	// A huge but finite line is clamped, not wrapped: it crosses the buffer's diagonal.
	painter.SetHighColor(kPaintRed);
	painter.StrokeLine(BPoint(-3e9f, -3e9f), BPoint(3e9f, 3e9f));
	for (int32 i = 0; i < 8; i++)
		EXPECT_EQ(canvas.At(i, i), kRedWord) << i;
}

TEST(PainterTest, StrokeRectIsTheOutline)
{
	Canvas canvas(8, 8, kBack);
	kit::Painter painter(canvas.Buffer());
	painter.SetDrawingMode(B_OP_INVERT);   // a pixel drawn twice would come back
	painter.StrokeRect(BRect(1, 1, 5, 4));
	for (int32 y = 0; y < 8; y++)
		for (int32 x = 0; x < 8; x++) {
			bool edge = (x == 1 || x == 5 || y == 1 || y == 4) && x >= 1 && x <= 5 && y >= 1
				&& y <= 4;
			EXPECT_EQ(canvas.At(x, y) != kBack, edge) << x << "," << y;
		}
	// Degenerate outlines: one row, one column, one pixel, each pixel once.
	for (BRect r : {BRect(0, 7, 6, 7), BRect(7, 0, 7, 6), BRect(6, 6, 6, 6)}) {
		Canvas small(8, 8, kBack);
		kit::Painter p(small.Buffer());
		p.SetDrawingMode(B_OP_INVERT);
		p.StrokeRect(r);
		EXPECT_EQ(small.Count(0xffffffff), int32(r.Width() + 1) * int32(r.Height() + 1));
	}
}

TEST(PainterTest, LinesDrawBothEndPointsInEveryOctant)
{
	const int32 c = 10;
	for (int32 dx = -7; dx <= 7; dx++) {
		for (int32 dy = -7; dy <= 7; dy++) {
			for (bool reversed : {false, true}) {
				Canvas canvas(21, 21, kBack);
				kit::Painter painter(canvas.Buffer());
				painter.SetDrawingMode(B_OP_INVERT);   // each pixel exactly once
				BPoint a(c, c), b(c + dx, c + dy);
				painter.StrokeLine(reversed ? b : a, reversed ? a : b);
				SCOPED_TRACE(testing::Message() << dx << "," << dy << (reversed ? " rev" : ""));
				ASSERT_EQ(canvas.At(c, c), 0xffffffffu);
				ASSERT_EQ(canvas.At(c + dx, c + dy), 0xffffffffu);
				ASSERT_EQ(canvas.Count(0xffffffff), std::max(std::abs(dx), std::abs(dy)) + 1);
				// One pixel per step of the major axis, and the pixels stay near the line.
				for (int32 y = 0; y < 21; y++)
					for (int32 x = 0; x < 21; x++) {
						if (canvas.At(x, y) == kBack)
							continue;
						double distance = std::fabs(double(dy) * (x - c) - double(dx) * (y - c))
							/ std::max(1.0, std::hypot(dx, dy));
						ASSERT_LE(distance, 0.75) << x << "," << y;
					}
			}
		}
	}
}

TEST(PainterTest, ClippingRegionAndOriginLimitEveryWrite)
{
	BRegion clip(BRect(2, 2, 13, 13));
	clip.Exclude(BRect(6, 6, 9, 9));   // a child view's area
	Canvas canvas(16, 16, kBack);
	kit::Painter painter(canvas.Buffer(), BPoint(1, 1), &clip);
	painter.SetHighColor(kPaintRed);
	painter.FillRect(BRect(-100, -100, 100, 100));
	painter.StrokeLine(BPoint(-1, 0), BPoint(14, 14));
	painter.FillEllipse(BRect(-1, -1, 14, 14));
	for (int32 y = 0; y < 16; y++)
		for (int32 x = 0; x < 16; x++)
			EXPECT_EQ(canvas.At(x, y) == kRedWord, clip.Contains(x, y)) << x << "," << y;

	// The origin moves view coordinates: view (0, 0) is buffer (1, 1).
	Canvas moved(6, 6, kBack);
	kit::Painter shifted(moved.Buffer(), BPoint(1, 1));
	shifted.SetHighColor(kPaintRed);
	shifted.FillRect(BRect(0, 0, 1, 1));
	EXPECT_EQ(moved.Changed(kBack), (clipping_rect{1, 1, 2, 2}));

	// FillRegion takes the region in view coordinates.
	Canvas regionCanvas(6, 6, kBack);
	kit::Painter regionPainter(regionCanvas.Buffer(), BPoint(2, 0));
	regionPainter.SetHighColor(kPaintRed);
	BRegion shape(BRect(0, 0, 0, 2));
	shape.Include(BRect(0, 4, 1, 4));
	regionPainter.FillRegion(shape);
	EXPECT_EQ(regionCanvas.Count(kRedWord), 5);
	EXPECT_EQ(regionCanvas.At(2, 0), kRedWord);
	EXPECT_EQ(regionCanvas.At(3, 4), kRedWord);
}

TEST(PainterTest, DrawingModesAndPatterns)
{
	struct Case {
		drawing_mode mode;
		pattern p;
		uint32 onHigh;   // result where the pattern bit is set
		uint32 onLow;    // where it is clear
	};
	const uint32 under = 0xff102030;
	const Case cases[] = {
		{B_OP_COPY, B_SOLID_HIGH, kRedWord, kRedWord},
		{B_OP_COPY, B_SOLID_LOW, kBlueWord, kBlueWord},
		{B_OP_COPY, B_MIXED_COLORS, kRedWord, kBlueWord},
		{B_OP_OVER, B_MIXED_COLORS, kRedWord, under},
		{B_OP_ERASE, B_MIXED_COLORS, kBlueWord, under},
		{B_OP_INVERT, B_MIXED_COLORS, 0xffefdfcf, under},
		{B_OP_OVER, B_SOLID_LOW, kRedWord, under},
		{B_OP_ERASE, B_SOLID_HIGH, kBlueWord, under},
		{B_OP_ERASE, B_SOLID_LOW, kBlueWord, under},
		{B_OP_ADD, B_MIXED_COLORS, kRedWord, kBlueWord},   // drawn as COPY
	};
	for (const Case& c : cases) {
		Canvas canvas(2, 1, under);
		kit::Painter painter(canvas.Buffer());
		painter.SetHighColor(kPaintRed);
		painter.SetLowColor(kPaintBlue);
		painter.SetDrawingMode(c.mode);
		painter.FillRect(BRect(0, 0, 1, 0), c.p);
		// B_MIXED_COLORS: row 0 starts with a set bit.
		bool firstHigh = c.p != B_SOLID_LOW;
		bool secondHigh = c.p == B_SOLID_HIGH;
		EXPECT_EQ(canvas.At(0, 0), firstHigh ? c.onHigh : c.onLow) << int(c.mode);
		EXPECT_EQ(canvas.At(1, 0), secondHigh ? c.onHigh : c.onLow) << int(c.mode);
	}

	// B_OP_ALPHA blends the high colour by its alpha, to the nearest value, and keeps the
	// destination's alpha: 255 * 51 / 255 = 51; 3 * 128 / 255 = 1.506 and 128 / 255 = 0.502
	// round up.
	struct Blend {
		rgb_color high;
		uint32 under, expected;
	} blends[] = {
		{{255, 255, 0, 51}, 0x80000000, 0x80333300},
		{{255, 3, 1, 128}, 0xff000000, 0xff800201},
	};
	for (const Blend& b : blends) {
		Canvas canvas(1, 1, b.under);
		kit::Painter painter(canvas.Buffer());
		painter.SetDrawingMode(B_OP_ALPHA);
		painter.SetHighColor(b.high);
		painter.FillRect(BRect(0, 0, 0, 0));
		EXPECT_EQ(canvas.At(0, 0), b.expected) << std::hex << b.expected;
	}
}

TEST(PainterTest, ShapesStayInsideTheirRectangle)
{
	Canvas canvas(12, 10, kBack);
	kit::Painter painter(canvas.Buffer());
	painter.SetHighColor(kPaintRed);
	painter.FillEllipse(BRect(1, 1, 10, 8));
	EXPECT_EQ(canvas.Changed(kBack), (clipping_rect{1, 1, 10, 8}));
	EXPECT_EQ(canvas.At(1, 1), kBack);   // corners are outside the ellipse
	EXPECT_EQ(canvas.At(5, 4), kRedWord);

	Canvas ring(12, 10, kBack);
	kit::Painter ringPainter(ring.Buffer());
	ringPainter.SetHighColor(kPaintRed);
	ringPainter.StrokeEllipse(BRect(1, 1, 10, 8));
	EXPECT_EQ(ring.Changed(kBack), (clipping_rect{1, 1, 10, 8}));
	EXPECT_EQ(ring.At(5, 4), kBack);

	Canvas triangle(8, 8, kBack);
	kit::Painter trianglePainter(triangle.Buffer());
	trianglePainter.SetHighColor(kPaintRed);
	trianglePainter.FillTriangle(BPoint(0, 0), BPoint(6, 0), BPoint(0, 6));
	EXPECT_EQ(triangle.Changed(kBack), (clipping_rect{0, 0, 6, 6}));
	EXPECT_EQ(triangle.Count(kRedWord), 7 + 6 + 5 + 4 + 3 + 2 + 1);
}
