// DamageList: the parts of a window image that changed since they were last sent, as a short
// list of pixel rectangles. Plain value type; the X11 backend keeps one per window under its
// lock.
#pragma once

#include <vector>

#include "kit/support/Rect.h"
#include "kit/support/SupportDefs.h"

namespace kit {

// A rectangle of whole pixels, `width` x `height` at x, y (exclusive of x + width).
struct PixelRect {
	int32 x = 0;
	int32 y = 0;
	int32 width = 0;
	int32 height = 0;

	bool IsEmpty() const { return width <= 0 || height <= 0; }
	bool Contains(const PixelRect& other) const;
	bool operator==(const PixelRect&) const = default;
};

// The pixels a BRect with inclusive edges touches, cut to a `width` x `height` image; empty
// when it lies outside or is invalid.
PixelRect PixelRectFrom(BRect rect, int32 width, int32 height);

class DamageList {
public:
	// Beyond this many rectangles the two closest are joined into their bounding box: sending
	// a few extra pixels is cheaper than many small requests.
	static constexpr size_t kMaxRects = 16;

	// Adds `rect` (ignored when empty or inside one already listed).
	void Add(const PixelRect& rect);
	bool IsEmpty() const { return fRects.empty(); }
	const std::vector<PixelRect>& Rects() const { return fRects; }
	// Returns the list and leaves this one empty.
	std::vector<PixelRect> Take();

private:
	std::vector<PixelRect> fRects;
};

}  // namespace kit
