// BRect: an axis-aligned rectangle with float edges, as the platform defines it: the right and
// bottom edges are part of the rectangle, so Width() is right - left and a rectangle of one
// pixel has a width of 0. A rectangle with right < left or bottom < top is invalid (the
// default one is (0, 0, -1, -1)); the rectangle (1, 1, 0, 0) is how callers mark "nowhere".
// A plain value type, copied freely.
#pragma once

#include <cmath>

#include "kit/support/Point.h"
#include "kit/support/SupportDefs.h"

class BRect {
public:
	float left = 0;
	float top = 0;
	float right = -1;
	float bottom = -1;

	constexpr BRect() = default;
	constexpr BRect(float left, float top, float right, float bottom)
		: left(left), top(top), right(right), bottom(bottom) {}
	constexpr BRect(BPoint leftTop, BPoint rightBottom)
		: left(leftTop.x), top(leftTop.y), right(rightBottom.x), bottom(rightBottom.y) {}

	void Set(float newLeft, float newTop, float newRight, float newBottom)
	{
		left = newLeft;
		top = newTop;
		right = newRight;
		bottom = newBottom;
	}

	// Prints "BRect(l:…, t:…, r:…, b:…)" and a newline to standard output.
	void PrintToStream() const;

	// Corners.
	constexpr BPoint LeftTop() const { return BPoint(left, top); }
	constexpr BPoint RightBottom() const { return BPoint(right, bottom); }
	constexpr BPoint LeftBottom() const { return BPoint(left, bottom); }
	constexpr BPoint RightTop() const { return BPoint(right, top); }
	void SetLeftTop(BPoint point) { left = point.x; top = point.y; }
	void SetRightBottom(BPoint point) { right = point.x; bottom = point.y; }
	void SetLeftBottom(BPoint point) { left = point.x; bottom = point.y; }
	void SetRightTop(BPoint point) { right = point.x; top = point.y; }

	// Size. IntegerWidth/IntegerHeight round up: a width of 9.5 is 10 whole pixels.
	constexpr float Width() const { return right - left; }
	constexpr float Height() const { return bottom - top; }
	int32 IntegerWidth() const { return int32(std::ceil(right - left)); }
	int32 IntegerHeight() const { return int32(std::ceil(bottom - top)); }
	constexpr bool IsValid() const { return left <= right && top <= bottom; }

	// Insetting moves every edge inward by dx (left and right) and dy (top and bottom); a
	// negative inset grows the rectangle. The *Self forms return this rectangle, the *Copy
	// forms a changed copy and leave this one alone.
	void InsetBy(float dx, float dy);
	void InsetBy(BPoint delta) { InsetBy(delta.x, delta.y); }
	BRect& InsetBySelf(float dx, float dy);
	BRect& InsetBySelf(BPoint delta) { return InsetBySelf(delta.x, delta.y); }
	BRect InsetByCopy(float dx, float dy) const;
	BRect InsetByCopy(BPoint delta) const { return InsetByCopy(delta.x, delta.y); }

	// Offsetting moves the rectangle without changing its size: OffsetBy by a distance,
	// OffsetTo so that its left-top corner lands on the given point.
	void OffsetBy(float dx, float dy);
	void OffsetBy(BPoint delta) { OffsetBy(delta.x, delta.y); }
	BRect& OffsetBySelf(float dx, float dy);
	BRect& OffsetBySelf(BPoint delta) { return OffsetBySelf(delta.x, delta.y); }
	BRect OffsetByCopy(float dx, float dy) const;
	BRect OffsetByCopy(BPoint delta) const { return OffsetByCopy(delta.x, delta.y); }
	void OffsetTo(float x, float y);
	void OffsetTo(BPoint point) { OffsetTo(point.x, point.y); }
	BRect& OffsetToSelf(float x, float y);
	BRect& OffsetToSelf(BPoint point) { return OffsetToSelf(point.x, point.y); }
	BRect OffsetToCopy(float x, float y) const;
	BRect OffsetToCopy(BPoint point) const { return OffsetToCopy(point.x, point.y); }

	// Resizing keeps the left-top corner: ResizeBy grows the right and bottom edges by the
	// given amounts, ResizeTo sets Width() and Height().
	void ResizeBy(float dx, float dy);
	void ResizeTo(float width, float height);
	BRect ResizeByCopy(float dx, float dy) const;
	BRect ResizeToCopy(float width, float height) const;

	// Containment and overlap, edges included. Intersects is false when either rectangle
	// is invalid.
	constexpr bool Contains(BPoint point) const
	{
		return point.x >= left && point.x <= right && point.y >= top && point.y <= bottom;
	}
	constexpr bool Contains(BRect rect) const
	{
		return rect.left >= left && rect.right <= right && rect.top >= top
			&& rect.bottom <= bottom;
	}
	bool Intersects(BRect rect) const;

	// Intersection (invalid when the two do not overlap) and the smallest rectangle that
	// holds both.
	BRect operator&(BRect other) const;
	BRect operator|(BRect other) const;

	constexpr bool operator==(BRect other) const
	{
		return left == other.left && top == other.top && right == other.right
			&& bottom == other.bottom;
	}
	constexpr bool operator!=(BRect other) const { return !(*this == other); }
};
