// BBitmap's pixel storage: geometry of B_RGB32 bitmaps, untrusted sizes refused, SetBits cut
// to the storage, and a bitmap drawn through the Painter.
#include "kit/interface/Bitmap.h"

#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "kit/interface/Painter.h"
#include "tests/kit/interface/Canvas.h"

TEST(BitmapTest, GeometryOfRgb32)
{
	BBitmap bitmap(BRect(0, 0, 9, 4), B_RGB32);
	ASSERT_EQ(bitmap.InitCheck(), B_OK);
	EXPECT_EQ(bitmap.Bounds(), BRect(0, 0, 9, 4));
	EXPECT_EQ(bitmap.BytesPerRow(), 40);
	EXPECT_EQ(bitmap.BitsLength(), 200);
	EXPECT_EQ(bitmap.ColorSpace(), B_RGB32);
	const uint8* bytes = static_cast<const uint8*>(bitmap.Bits());
	for (int32 i = 0; i < bitmap.BitsLength(); i++)
		ASSERT_EQ(bytes[i], 0);

	// Bytes in memory are blue, green, red, alpha.
	kit::Painter painter(bitmap.Buffer());
	painter.SetHighColor(rgb_color{0x30, 0x20, 0x10, 0xff});
	painter.FillRect(BRect(1, 0, 1, 0));
	EXPECT_EQ(std::memcmp(bytes + 4, "\x10\x20\x30\xff", 4), 0);

	// Bounds that do not start at the origin keep their place; pixel (0, 0) is their corner.
	BBitmap moved(BRect(5, 7, 6, 7), B_RGBA32, false, true);
	ASSERT_EQ(moved.InitCheck(), B_OK);
	EXPECT_EQ(moved.Bounds(), BRect(5, 7, 6, 7));
	EXPECT_EQ(moved.BitsLength(), 8);
	EXPECT_NE(moved.Flags() & B_BITMAP_IS_CONTIGUOUS, 0u);

	BBitmap white(BRect(0, 0, 1, 1), B_BITMAP_CLEAR_TO_WHITE, B_RGB32, 64);
	EXPECT_EQ(white.BytesPerRow(), 64);
	EXPECT_EQ(white.BitsLength(), 128);
	EXPECT_EQ(white.Buffer().bits[0], 0xffffffffu);
}

TEST(BitmapTest, UntrustedSizesAreRefused)
{
	const BRect refused[] = {
		BRect(0, 0, -1, -1),
		BRect(0, 0, -10, 5),
		BRect(0, 0, 16384, 0),            // 16385 wide
		BRect(0, 0, 0, 1e9f),
		BRect(0, 0, NAN, 5),
		BRect(-INFINITY, 0, 5, 5),
	};
	for (BRect r : refused) {
		BBitmap bitmap(r, B_RGB32, true);
		EXPECT_EQ(bitmap.InitCheck(), B_BAD_VALUE) << r.right << "," << r.bottom;
		EXPECT_EQ(bitmap.Bits(), nullptr);
		EXPECT_EQ(bitmap.BitsLength(), 0);
		EXPECT_EQ(bitmap.Buffer().bits, nullptr);
	}
	EXPECT_EQ(BBitmap(BRect(0, 0, 3, 3), B_CMAP8).InitCheck(), B_BAD_VALUE);
	EXPECT_EQ(BBitmap(BRect(0, 0, 16383, 0), B_RGB32).InitCheck(), B_OK);
	// A row stride that cannot hold a row is ignored.
	EXPECT_EQ(BBitmap(BRect(0, 0, 9, 0), 0, B_RGB32, 8).BytesPerRow(), 40);
}

TEST(BitmapTest, SetBitsIsCutToTheStorage)
{
	BBitmap bitmap(BRect(0, 0, 1, 0), B_RGB32);
	const uint32 words[4] = {1, 2, 3, 4};
	EXPECT_EQ(bitmap.SetBits(words, sizeof(words), 4, B_RGB32), B_OK);
	const uint32* bits = static_cast<const uint32*>(bitmap.Bits());
	EXPECT_EQ(bits[0], 0u);
	EXPECT_EQ(bits[1], 1u);
	EXPECT_EQ(bitmap.SetBits(words, 4, 100, B_RGB32), B_OK);
	EXPECT_EQ(bitmap.SetBits(words, 4, -1, B_RGB32), B_BAD_VALUE);
	EXPECT_EQ(bitmap.SetBits(nullptr, 4, 0, B_RGB32), B_BAD_VALUE);
	EXPECT_EQ(bitmap.SetBits(words, 4, 0, B_CMAP8), B_BAD_VALUE);
}

TEST(BitmapTest, DrawnWithItsOwnCoordinates)
{
	BBitmap bitmap(BRect(10, 10, 11, 11), B_RGB32);
	uint32* bits = bitmap.Buffer().bits;
	bits[0] = 0xff000001;
	bits[1] = 0xff000002;
	bits[2] = 0xff000003;
	bits[3] = B_TRANSPARENT_MAGIC_RGBA32;
	Canvas canvas(3, 3, 0xff00ff00);
	kit::Painter painter(canvas.Buffer());
	painter.DrawBitmap(bitmap, BRect(10, 10, 11, 11), BRect(1, 1, 2, 2));
	EXPECT_EQ(canvas.At(1, 1), 0xff000001u);
	EXPECT_EQ(canvas.At(2, 1), 0xff000002u);
	EXPECT_EQ(canvas.At(1, 2), 0xff000003u);
	EXPECT_EQ(canvas.At(2, 2), 0xff00ff00u);
}
