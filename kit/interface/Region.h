// BRegion: a set of pixels kept as non-overlapping integer rectangles with inclusive edges, in
// a canonical order (by top, then left) with neighbouring rectangles merged where they line up.
// Views use it for clipping: a view's visible part, minus its children, in window pixels.
// A plain value type with no lock: one thread uses a region at a time.
//
// Float rectangles are converted with the renderer's rule (Painter.h): an edge at x covers
// pixel floor(x + 0.5); an invalid rectangle (right < left or bottom < top after conversion)
// is empty. Non-finite edges give an empty rectangle; huge ones are clamped to +-2^30.
#pragma once

#include <vector>

#include "kit/support/Point.h"
#include "kit/support/Rect.h"
#include "kit/support/SupportDefs.h"

// An integer rectangle, edges included (left == right is one pixel wide).
struct clipping_rect {
	int32 left;
	int32 top;
	int32 right;
	int32 bottom;

	constexpr bool operator==(const clipping_rect& other) const
	{
		return left == other.left && top == other.top && right == other.right
			&& bottom == other.bottom;
	}
	constexpr bool operator!=(const clipping_rect& other) const { return !(*this == other); }
	constexpr bool IsValid() const { return left <= right && top <= bottom; }
};

class BRegion {
public:
	BRegion() = default;
	explicit BRegion(BRect rect);
	explicit BRegion(clipping_rect rect);
	BRegion(const BRegion&) = default;
	BRegion& operator=(const BRegion&) = default;
	BRegion(BRegion&&) = default;
	BRegion& operator=(BRegion&&) = default;
	~BRegion() = default;

	// Same set of pixels (the canonical form makes this a comparison of rectangle lists).
	bool operator==(const BRegion& other) const { return fRects == other.fRects; }
	bool operator!=(const BRegion& other) const { return !(*this == other); }

	// Replaces the region by one rectangle (empty if the rectangle is invalid).
	void Set(BRect rect);
	void Set(clipping_rect rect);
	void MakeEmpty() { fRects.clear(); }

	// The smallest rectangle holding every pixel; invalid (0, 0, -1, -1) when empty.
	BRect Frame() const;
	clipping_rect FrameInt() const;

	int32 CountRects() const { return int32(fRects.size()); }
	// The index-th rectangle; an invalid rectangle for an index out of range.
	BRect RectAt(int32 index) const;
	clipping_rect RectAtInt(int32 index) const;
	// All rectangles, for code that walks them (the renderer).
	const std::vector<clipping_rect>& Rects() const { return fRects; }

	bool IsEmpty() const { return fRects.empty(); }
	// A point is in the region when the pixel floor(x + 0.5), floor(y + 0.5) is.
	bool Contains(BPoint point) const;
	bool Contains(int32 x, int32 y) const;
	bool Intersects(BRect rect) const;
	bool Intersects(clipping_rect rect) const;

	void OffsetBy(int32 dx, int32 dy);
	void OffsetBy(BPoint delta);

	// Set operations. A null region pointer counts as empty.
	void Include(BRect rect);
	void Include(clipping_rect rect);
	void Include(const BRegion* region);
	void Include(const BRegion& region) { Include(&region); }
	// Adds many rectangles at once, normalising once (invalid ones are skipped).
	void Include(const clipping_rect* rects, size_t count);
	void Exclude(BRect rect);
	void Exclude(clipping_rect rect);
	void Exclude(const BRegion* region);
	void Exclude(const BRegion& region) { Exclude(&region); }
	void IntersectWith(const BRegion* region);
	void IntersectWith(const BRegion& region) { IntersectWith(&region); }
	void IntersectWith(BRect rect);

	// Prints the frame and every rectangle to standard output.
	void PrintToStream() const;

	// The converter the region applies to float rectangles, for callers that want the same
	// pixels (the renderer uses it for every rectangle it fills).
	static clipping_rect ToClipping(BRect rect);
	static BRect ToRect(clipping_rect rect);

private:
	void Normalize();

	std::vector<clipping_rect> fRects;
};
