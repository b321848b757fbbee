// DamageList: collecting damaged rectangles without letting the list grow.
#include "kit/display/x11/DamageList.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kit {

bool PixelRect::Contains(const PixelRect& other) const
{
	return other.x >= x && other.y >= y && other.x + other.width <= x + width
		&& other.y + other.height <= y + height;
}

PixelRect PixelRectFrom(BRect rect, int32 width, int32 height)
{
	if (!rect.IsValid() || !std::isfinite(rect.left) || !std::isfinite(rect.top)
		|| !std::isfinite(rect.right) || !std::isfinite(rect.bottom))
		return {};
	double left = std::max<double>(0, std::floor(rect.left));
	double top = std::max<double>(0, std::floor(rect.top));
	double right = std::min<double>(width - 1, std::ceil(rect.right));
	double bottom = std::min<double>(height - 1, std::ceil(rect.bottom));
	if (right < left || bottom < top)
		return {};
	return {int32(left), int32(top), int32(right - left) + 1, int32(bottom - top) + 1};
}

void DamageList::Add(const PixelRect& rect)
{
	if (rect.IsEmpty())
		return;
	for (const PixelRect& known : fRects) {
		if (known.Contains(rect))
			return;
	}
	std::erase_if(fRects, [&](const PixelRect& known) { return rect.Contains(known); });
	fRects.push_back(rect);
	if (fRects.size() <= kMaxRects)
		return;
	int32 left = fRects[0].x, top = fRects[0].y;
	int32 right = left + fRects[0].width, bottom = top + fRects[0].height;
	for (const PixelRect& known : fRects) {
		left = std::min(left, known.x);
		top = std::min(top, known.y);
		right = std::max(right, known.x + known.width);
		bottom = std::max(bottom, known.y + known.height);
	}
	fRects.assign(1, PixelRect{left, top, right - left, bottom - top});
}

std::vector<PixelRect> DamageList::Take()
{
	return std::exchange(fRects, {});
}

}  // namespace kit
