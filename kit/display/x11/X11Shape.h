// ShapeMask: which pixels of a see-through window are drawn (not B_TRANSPARENT_MAGIC_RGBA32),
// kept from the presented pixels, and the rectangles of the X shape that shows just those.
// The shape is sent again only when the drawn pixels change shape, not when their colours
// change. Display thread only (X11Window owns one for each see-through window).
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "kit/display/x11/DamageList.h"

namespace kit {

class ShapeMask {
public:
	// Reads the drawn state of `rects` of `pixels` (`width` x `height`, packed rows); a new
	// size reads all of them. True when the shape changed.
	bool Update(const uint32* pixels, int32 width, int32 height,
		const std::vector<PixelRect>& rects);
	// Whether any pixels were read yet (before that there is no shape to send).
	bool HasRead() const { return fWidth > 0 && fHeight > 0; }
	// The drawn pixels as rectangles in y-x banded order: runs of a row, rows with the same
	// runs merged.
	std::vector<XRectangle> Rectangles() const;

private:
	int32 fWidth = 0;
	int32 fHeight = 0;
	std::vector<uint8> fDrawn;   // one byte a pixel, row by row
};

}  // namespace kit
