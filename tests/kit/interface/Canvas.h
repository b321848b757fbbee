// Canvas: a small pixel buffer for renderer tests, filled with one colour, with readers that
// make pixel assertions short.
#pragma once

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "kit/display/Display.h"
#include "kit/interface/Painter.h"

// Opaque black, a new canvas's fill.
inline constexpr uint32 kBack = 0xff000000;

class Canvas {
public:
	Canvas(int32 width, int32 height, uint32 fill = kBack)
		: fWidth(width), fHeight(height), fPixels(size_t(width) * size_t(height), fill) {}

	kit::PixelBuffer Buffer() { return kit::PixelBuffer{fPixels.data(), fWidth, fHeight, fWidth * 4}; }
	uint32 At(int32 x, int32 y) const { return fPixels[size_t(y) * fWidth + x]; }
	void Set(int32 x, int32 y, uint32 value) { fPixels[size_t(y) * fWidth + x] = value; }
	int32 Width() const { return fWidth; }
	int32 Height() const { return fHeight; }
	const std::vector<uint32>& Pixels() const { return fPixels; }

	// How many pixels hold `value`.
	int32 Count(uint32 value) const
	{
		int32 n = 0;
		for (uint32 p : fPixels)
			n += p == value ? 1 : 0;
		return n;
	}
	std::set<uint32> Colors() const { return std::set<uint32>(fPixels.begin(), fPixels.end()); }
	// The bounding box of pixels that differ from `background`, invalid if none.
	clipping_rect Changed(uint32 background) const
	{
		clipping_rect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
		for (int32 y = 0; y < fHeight; y++) {
			for (int32 x = 0; x < fWidth; x++) {
				if (At(x, y) == background)
					continue;
				box.left = std::min(box.left, x);
				box.top = std::min(box.top, y);
				box.right = std::max(box.right, x);
				box.bottom = std::max(box.bottom, y);
			}
		}
		return box;
	}

private:
	int32 fWidth;
	int32 fHeight;
	std::vector<uint32> fPixels;
};
