// BRect's out-of-line members. The edges are inclusive throughout (see Rect.h), which is why
// touching rectangles intersect and a point on the right edge is contained.
#include "kit/support/Rect.h"

#include <algorithm>
#include <cstdio>

void BRect::PrintToStream() const
{
	std::printf("BRect(l:%.1f, t:%.1f, r:%.1f, b:%.1f)\n", left, top, right, bottom);
}

void BRect::InsetBy(float dx, float dy)
{
	left += dx;
	top += dy;
	right -= dx;
	bottom -= dy;
}

BRect& BRect::InsetBySelf(float dx, float dy)
{
	InsetBy(dx, dy);
	return *this;
}

BRect BRect::InsetByCopy(float dx, float dy) const
{
	BRect copy = *this;
	copy.InsetBy(dx, dy);
	return copy;
}

void BRect::OffsetBy(float dx, float dy)
{
	left += dx;
	top += dy;
	right += dx;
	bottom += dy;
}

BRect& BRect::OffsetBySelf(float dx, float dy)
{
	OffsetBy(dx, dy);
	return *this;
}

BRect BRect::OffsetByCopy(float dx, float dy) const
{
	BRect copy = *this;
	copy.OffsetBy(dx, dy);
	return copy;
}

void BRect::OffsetTo(float x, float y)
{
	right = x + (right - left);
	bottom = y + (bottom - top);
	left = x;
	top = y;
}

BRect& BRect::OffsetToSelf(float x, float y)
{
	OffsetTo(x, y);
	return *this;
}

BRect BRect::OffsetToCopy(float x, float y) const
{
	BRect copy = *this;
	copy.OffsetTo(x, y);
	return copy;
}

void BRect::ResizeBy(float dx, float dy)
{
	right += dx;
	bottom += dy;
}

void BRect::ResizeTo(float width, float height)
{
	right = left + width;
	bottom = top + height;
}

BRect BRect::ResizeByCopy(float dx, float dy) const
{
	BRect copy = *this;
	copy.ResizeBy(dx, dy);
	return copy;
}

BRect BRect::ResizeToCopy(float width, float height) const
{
	BRect copy = *this;
	copy.ResizeTo(width, height);
	return copy;
}

bool BRect::Intersects(BRect rect) const
{
	if (!IsValid() || !rect.IsValid())
		return false;
	return rect.left <= right && rect.right >= left && rect.top <= bottom && rect.bottom >= top;
}

BRect BRect::operator&(BRect other) const
{
	return BRect(std::max(left, other.left), std::max(top, other.top),
		std::min(right, other.right), std::min(bottom, other.bottom));
}

BRect BRect::operator|(BRect other) const
{
	return BRect(std::min(left, other.left), std::min(top, other.top),
		std::max(right, other.right), std::max(bottom, other.bottom));
}
