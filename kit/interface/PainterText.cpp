// Painter::DrawString: glyph coverage is first merged into one mask for the whole string
// (taking the maximum where glyphs overlap), then blended once, so a glyph never repaints a
// neighbour's pixels with its own faint edge.
#include <algorithm>
#include <vector>

#include "kit/interface/Font.h"
#include "kit/interface/FontEngine.h"
#include "kit/interface/Painter.h"

namespace kit {

namespace {

uint32 Mix(uint32 under, rgb_color over, uint32 coverage)
{
	auto mix = [coverage](uint32 u, uint32 o) {
		return (u * (255 - coverage) + o * coverage + 127) / 255;
	};
	return (mix(under >> 24, over.alpha) << 24) | (mix((under >> 16) & 0xff, over.red) << 16)
		| (mix((under >> 8) & 0xff, over.green) << 8) | mix(under & 0xff, over.blue);
}

}  // namespace

float Painter::DrawString(const char* string, int32 length, BPoint baseline, const BFont& font,
	const escapement_delta* delta)
{
	std::vector<PlacedGlyph> glyphs;
	float advance = FontEngine::Default().Layout(font, string, length, delta, &glyphs);
	int32 penX, penY;
	if (glyphs.empty() || fTarget.bits == nullptr || !ToPixel(baseline, &penX, &penY))
		return advance;

	// The string's box, cut to the buffer so that the mask stays small whatever the string.
	int64 left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
	for (const PlacedGlyph& g : glyphs) {
		int64 x = int64(penX) + g.penX + g.image->left, y = int64(penY) - g.image->top;
		left = std::min(left, x);
		top = std::min(top, y);
		right = std::max(right, x + g.image->width - 1);
		bottom = std::max(bottom, y + g.image->height - 1);
	}
	left = std::max<int64>(left, 0);
	top = std::max<int64>(top, 0);
	right = std::min<int64>(right, fTarget.width - 1);
	bottom = std::min<int64>(bottom, fTarget.height - 1);
	if (left > right || top > bottom)
		return advance;
	clipping_rect box{int32(left), int32(top), int32(right), int32(bottom)};
	int32 boxWidth = box.right - box.left + 1;
	std::vector<uint8> mask(size_t(boxWidth) * size_t(box.bottom - box.top + 1));
	for (const PlacedGlyph& g : glyphs) {
		int64 gx = int64(penX) + g.penX + g.image->left, gy = int64(penY) - g.image->top;
		for (int32 row = 0; row < g.image->height; row++) {
			int64 y = gy + row;
			if (y < box.top || y > box.bottom)
				continue;
			for (int32 column = 0; column < g.image->width; column++) {
				int64 x = gx + column;
				if (x < box.left || x > box.right)
					continue;
				uint8& cell = mask[size_t(y - box.top) * boxWidth + size_t(x - box.left)];
				cell = std::max(cell, g.image->coverage[size_t(row) * g.image->width + column]);
			}
		}
	}

	bool mono = (font.Flags() & B_DISABLE_ANTIALIASING) != 0;
	uint32 high = PixelOf(fHigh);
	uint32 low = PixelOf(fLow);
	ForEachClipRect(box, [&](clipping_rect r) {
		for (int32 y = r.top; y <= r.bottom; y++) {
			uint32* row = PixelAt(0, y);
			const uint8* coverage = &mask[size_t(y - box.top) * boxWidth];
			for (int32 x = r.left; x <= r.right; x++) {
				uint32 c = coverage[x - box.left];
				if (c == 0)
					continue;
				if (mono || c == 255)
					row[x] = high;
				else if (fMode == B_OP_COPY)
					row[x] = Mix(low, fHigh, c);
				else
					row[x] = Mix(row[x], fHigh, c);
			}
		}
	});
	return advance;
}

}  // namespace kit
