// DamageList: collecting damaged rectangles without letting the list grow.
#include "kit/display/x11/DamageList.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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

namespace {

int64 Area(const PixelRect& rect)
{
	return int64(rect.width) * rect.height;
}

PixelRect Union(const PixelRect& a, const PixelRect& b)
{
	int32 left = std::min(a.x, b.x);
	int32 top = std::min(a.y, b.y);
	int32 right = std::max(a.x + a.width, b.x + b.width);
	int32 bottom = std::max(a.y + a.height, b.y + b.height);
	return {left, top, right - left, bottom - top};
}

}  // namespace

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
	// One too many: the two whose box adds the fewest pixels become that box, so that damage
	// far apart (a column here, a text there) never turns into all that lies between.
	size_t first = 0, second = 1;
	int64 cheapest = INT64_MAX;
	for (size_t i = 0; i < fRects.size(); i++) {
		for (size_t j = i + 1; j < fRects.size(); j++) {
			int64 added = Area(Union(fRects[i], fRects[j])) - Area(fRects[i]) - Area(fRects[j]);
			if (added < cheapest) {
				cheapest = added;
				first = i;
				second = j;
			}
		}
	}
	PixelRect joined = Union(fRects[first], fRects[second]);
	std::erase_if(fRects, [&](const PixelRect& known) { return joined.Contains(known); });
	fRects.push_back(joined);
}

std::vector<PixelRect> DamageList::Take()
{
	return std::exchange(fRects, {});
}

}  // namespace kit
