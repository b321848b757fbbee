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

// Pixel layouts of bitmaps. The renderer works in B_RGB32 (bytes blue, green, red, alpha; the
// alpha byte is stored as given and ignored by COPY); B_RGBA32 has the same layout and is drawn
// the same way. Bitmaps of other spaces are refused.
enum color_space : uint32 {
	B_NO_COLOR_SPACE = 0x0000,
	B_RGB32 = 0x0008,
	B_RGBA32 = 0x2008,
	B_CMAP8 = 0x0004,
};

// How drawn pixels combine with what is there. COPY replaces (text: the glyph's coverage blends
// from the high colour to the low colour); OVER draws the high colour and leaves the pattern's low
// pixels alone (text: coverage blends onto the destination); ERASE draws the low colour where the
// pattern is high; INVERT inverts red, green and blue; ALPHA blends the high colour by its alpha.
// The arithmetic modes are drawn as COPY.
enum drawing_mode : uint32 {
	B_OP_COPY,
	B_OP_OVER,
	B_OP_ERASE,
	B_OP_INVERT,
	B_OP_ADD,
	B_OP_SUBTRACT,
	B_OP_BLEND,
	B_OP_MIN,
	B_OP_MAX,
	B_OP_SELECT,
	B_OP_ALPHA,
};

// An 8 x 8 bit pattern: a set bit takes the high colour, a clear one the low colour. Bit 7 of
// data[0] is the top-left pixel; patterns repeat from the buffer's origin.
struct pattern {
	uint8 data[8];
	constexpr bool operator==(const pattern& other) const
	{
		for (int i = 0; i < 8; i++) {
			if (data[i] != other.data[i])
				return false;
		}
		return true;
	}
	constexpr bool operator!=(const pattern& other) const { return !(*this == other); }
};

inline constexpr pattern B_SOLID_HIGH = {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}};
inline constexpr pattern B_SOLID_LOW = {{0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr pattern B_MIXED_COLORS = {{0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55}};
