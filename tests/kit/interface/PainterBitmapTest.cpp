// Painter::DrawBitmap and CopyBits: nearest-neighbour scaling keeps exact colours, magic
// pixels are see-through, and overlapping copies read every pixel before it is overwritten.
#include <gtest/gtest.h>

#include "kit/interface/Painter.h"
#include "tests/kit/interface/Canvas.h"

namespace {

// A source whose every pixel is distinct: 0xffYYXX00 + 1.
Canvas Numbered(int32 width, int32 height)
{
	Canvas canvas(width, height);
	for (int32 y = 0; y < height; y++)
		for (int32 x = 0; x < width; x++)
			canvas.Set(x, y, 0xff000001u | (uint32(y) << 16) | (uint32(x) << 8));
	return canvas;
}

}  // namespace

TEST(PainterBitmapTest, ScalesByNearestNeighbour)
{
	Canvas source = Numbered(4, 4);
	struct Case {
		BRect dest;
		// Expected source column (and row) for each destination pixel.
		std::vector<int32> map;
	};
	const Case cases[] = {
		{BRect(0, 0, 3, 3), {0, 1, 2, 3}},                   // 1:1
		{BRect(0, 0, 7, 7), {0, 0, 1, 1, 2, 2, 3, 3}},       // 2x up
		{BRect(0, 0, 1, 1), {1, 3}},                         // 1/2 down: pixel centres
	};
	for (const Case& c : cases) {
		Canvas dest(8, 8, kBack);
		kit::Painter painter(dest.Buffer());
		painter.DrawBitmap(source.Buffer(), BRect(0, 0, 3, 3), c.dest);
		int32 n = int32(c.map.size());
		for (int32 y = 0; y < 8; y++)
			for (int32 x = 0; x < 8; x++) {
				uint32 expected = (x < n && y < n) ? source.At(c.map[x], c.map[y]) : kBack;
				ASSERT_EQ(dest.At(x, y), expected) << n << ": " << x << "," << y;
			}
	}
}

TEST(PainterBitmapTest, PartsOutsideEitherBufferAreSkipped)
{
	Canvas source = Numbered(4, 4);
	Canvas dest(4, 4, kBack);
	kit::Painter painter(dest.Buffer(), BPoint(0, 0));
	// The destination hangs off the left; the source rectangle off the right.
	painter.DrawBitmap(source.Buffer(), BRect(2, 0, 5, 3), BRect(-1, 0, 2, 3));
	for (int32 y = 0; y < 4; y++) {
		EXPECT_EQ(dest.At(0, y), source.At(3, y));
		EXPECT_EQ(dest.At(1, y), kBack);   // source column 4 does not exist
		EXPECT_EQ(dest.At(2, y), kBack);
	}
	painter.DrawBitmap(kit::PixelBuffer{}, BRect(0, 0, 3, 3), BRect(0, 0, 3, 3));
	painter.DrawBitmap(source.Buffer(), BRect(3, 3, 0, 0), BRect(0, 0, 3, 3));
	EXPECT_EQ(dest.Count(kBack), 12);
}

TEST(PainterBitmapTest, MagicPixelsLeaveTheDestination)
{
	Canvas source(2, 1);
	source.Set(0, 0, B_TRANSPARENT_MAGIC_RGBA32);
	source.Set(1, 0, 0xff00ff00);
	for (drawing_mode mode : {B_OP_COPY, B_OP_OVER}) {
		Canvas dest(4, 1, kBack);
		kit::Painter painter(dest.Buffer());
		painter.SetDrawingMode(mode);
		painter.DrawBitmap(source.Buffer(), BRect(0, 0, 1, 0), BRect(0, 0, 3, 0));
		EXPECT_EQ(dest.At(0, 0), kBack);
		EXPECT_EQ(dest.At(1, 0), kBack);
		EXPECT_EQ(dest.At(2, 0), 0xff00ff00u);
		EXPECT_EQ(dest.At(3, 0), 0xff00ff00u);
	}
	// A pixel that differs from the magic word only in alpha is an ordinary colour.
	source.Set(0, 0, B_TRANSPARENT_MAGIC_RGBA32 | 0xff000000);
	Canvas dest(1, 1, kBack);
	kit::Painter(dest.Buffer()).DrawBitmap(source.Buffer(), BRect(0, 0, 0, 0), BRect(0, 0, 0, 0));
	EXPECT_EQ(dest.At(0, 0), B_TRANSPARENT_MAGIC_RGBA32 | 0xff000000);
}

TEST(PainterBitmapTest, CopyBitsOverlappingInEveryDirection)
{
	struct Case {
		int32 dx, dy;
	};
	for (Case c : {Case{-1, 0}, Case{1, 0}, Case{0, -1}, Case{0, 1}, Case{-2, 3}, Case{3, -2}}) {
		Canvas canvas = Numbered(8, 8);
		canvas.Set(3, 3, B_TRANSPARENT_MAGIC_RGBA32);   // copied like any other pixel
		const Canvas before = canvas;
		kit::Painter painter(canvas.Buffer());
		painter.CopyBits(BRect(2, 2, 5, 5), BRect(2 + c.dx, 2 + c.dy, 5 + c.dx, 5 + c.dy));
		for (int32 y = 0; y < 8; y++)
			for (int32 x = 0; x < 8; x++) {
				int32 sx = x - c.dx, sy = y - c.dy;
				bool copied = sx >= 2 && sx <= 5 && sy >= 2 && sy <= 5;
				ASSERT_EQ(canvas.At(x, y), copied ? before.At(sx, sy) : before.At(x, y))
					<< c.dx << "," << c.dy << " at " << x << "," << y;
			}
	}
}

TEST(PainterBitmapTest, CopyBitsScrollsAChartAndRespectsClipping)
{
	// The strip chart's scroll: columns 1..9 move to 0..8.
	Canvas canvas = Numbered(10, 3);
	const Canvas before = canvas;
	BRegion clip(BRect(0, 0, 9, 1));   // the last row is covered by a child
	kit::Painter painter(canvas.Buffer(), B_ORIGIN, &clip);
	painter.CopyBits(BRect(1, 0, 9, 2), BRect(0, 0, 8, 2));
	for (int32 x = 0; x < 10; x++) {
		EXPECT_EQ(canvas.At(x, 0), before.At(x < 9 ? x + 1 : x, 0));
		EXPECT_EQ(canvas.At(x, 2), before.At(x, 2));
	}
	// A source partly outside the buffer copies only the part that exists.
	Canvas edge = Numbered(4, 1);
	const Canvas edgeBefore = edge;
	kit::Painter(edge.Buffer()).CopyBits(BRect(2, 0, 5, 0), BRect(0, 0, 3, 0));
	EXPECT_EQ(edge.At(0, 0), edgeBefore.At(2, 0));
	EXPECT_EQ(edge.At(1, 0), edgeBefore.At(3, 0));
	EXPECT_EQ(edge.At(2, 0), edgeBefore.At(2, 0));
	EXPECT_EQ(edge.At(3, 0), edgeBefore.At(3, 0));
}

TEST(PainterBitmapTest, AlphaModeBlendsBySourceAlphaAndKeepsTheDestinationAlpha)
{
	struct Case {
		uint32 source, under, expected;
	} cases[] = {
		// 255 * 128 / 255 = 128 red, 255 * 127 / 255 = 127 blue left of the blue below.
		{0x80ff0000, 0xff0000ff, 0xff80007f},
		// 3 * 128 / 255 = 1.506 rounds to 2, 1 * 128 / 255 = 0.502 to 1.
		{0x80ff0301, 0xff000000, 0xff800201},
		{0x00123456, 0xff0000ff, 0xff0000ff},   // fully transparent: nothing changes
		{0xff123456, 0x40000000, 0x40123456},   // opaque: the colour, under the old alpha
	};
	for (const Case& c : cases) {
		// 1:1 and scaled up, which take different paths.
		for (BRect dest : {BRect(0, 0, 0, 0), BRect(0, 0, 2, 1)}) {
			Canvas source(1, 1);
			source.Set(0, 0, c.source);
			Canvas canvas(3, 2, c.under);
			kit::Painter painter(canvas.Buffer());
			painter.SetDrawingMode(B_OP_ALPHA);
			painter.DrawBitmap(source.Buffer(), BRect(0, 0, 0, 0), dest);
			EXPECT_EQ(canvas.At(0, 0), c.expected) << std::hex << c.source << " over " << c.under
				<< " into " << std::dec << dest.Width() + 1 << " columns";
			EXPECT_EQ(canvas.At(2, 1), dest.Width() > 0 ? c.expected : c.under);
		}
	}
}
