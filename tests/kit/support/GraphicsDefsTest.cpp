// rgb_color and the platform's transparent colour.
#include "kit/support/GraphicsDefs.h"

#include <cstring>

#include <gtest/gtest.h>

TEST(GraphicsDefs, ColoursCompareAndSet)
{
	rgb_color c = make_color(1, 2, 3);
	EXPECT_EQ(c.alpha, 255);
	EXPECT_EQ(c, make_color(1, 2, 3, 255));
	EXPECT_NE(c, make_color(1, 2, 3, 254));
	c.set_to(9, 8, 7, 6);
	EXPECT_EQ(c, make_color(9, 8, 7, 6));
	c.set_to(9, 8, 7);
	EXPECT_EQ(c.alpha, 255);
}

TEST(GraphicsDefs, ColoursAreFourBytesInRgbaOrder)
{
	rgb_color c = make_color(0x11, 0x22, 0x33, 0x44);
	unsigned char bytes[4];
	std::memcpy(bytes, &c, 4);
	EXPECT_EQ(bytes[0], 0x11);
	EXPECT_EQ(bytes[1], 0x22);
	EXPECT_EQ(bytes[2], 0x33);
	EXPECT_EQ(bytes[3], 0x44);
}

TEST(GraphicsDefs, TransparentMagic)
{
	EXPECT_EQ(B_TRANSPARENT_COLOR, make_color(0x77, 0x74, 0x77, 0x00));
	EXPECT_EQ(B_TRANSPARENT_32_BIT, B_TRANSPARENT_COLOR);
	// The word of the transparent colour in a B_RGB32 pixel: alpha, red, green, blue.
	const rgb_color& t = B_TRANSPARENT_COLOR;
	uint32 word = uint32(t.alpha) << 24 | uint32(t.red) << 16 | uint32(t.green) << 8 | t.blue;
	EXPECT_EQ(word, B_TRANSPARENT_MAGIC_RGBA32);
}
