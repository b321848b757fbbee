// Colours: rgb_color (red, green, blue, alpha, one byte each, in that order in memory, which is
// also how settings store a colour as 4 raw bytes) and the platform's transparent colour.
#pragma once

#include "kit/support/SupportDefs.h"

struct rgb_color {
	uint8 red;
	uint8 green;
	uint8 blue;
	uint8 alpha;

	void set_to(uint8 r, uint8 g, uint8 b, uint8 a = 255)
	{
		red = r;
		green = g;
		blue = b;
		alpha = a;
	}
	constexpr bool operator==(const rgb_color& other) const
	{
		return red == other.red && green == other.green && blue == other.blue
			&& alpha == other.alpha;
	}
	constexpr bool operator!=(const rgb_color& other) const { return !(*this == other); }
};

static_assert(sizeof(rgb_color) == 4, "rgb_color is stored as 4 raw bytes");

constexpr rgb_color make_color(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255)
{
	return rgb_color{red, green, blue, alpha};
}

// The colour that stands for "transparent" in views and 32-bit bitmaps, and the pixel word it
// gives in a B_RGB32 buffer (alpha << 24 | red << 16 | green << 8 | blue). A bitmap pixel equal
// to the magic word leaves the destination unchanged when the bitmap is drawn.
inline constexpr rgb_color B_TRANSPARENT_32_BIT = {0x77, 0x74, 0x77, 0x00};
inline constexpr rgb_color B_TRANSPARENT_COLOR = B_TRANSPARENT_32_BIT;
inline constexpr uint32 B_TRANSPARENT_MAGIC_RGBA32 = 0x00777477;
