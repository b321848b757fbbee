// CopyChangedPixels: one pass over the rectangle's rows, band by band, keeping for each band
// the box of the changed rows seen so far; an unchanged row closes it.
#include "kit/display/x11/ChangedPixels.h"

#include <algorithm>
#include <cstring>

namespace kit {

namespace {

// The changed rows of one band so far: top row, first and one-past-last changed column.
struct OpenBox {
	int32 top = -1;
	int32 left = 0;
	int32 right = 0;
};

// Joins boxes that touch side by side over exactly the same rows (a change wider than a band).
void JoinNeighbours(std::vector<PixelRect>* boxes, size_t first)
{
	std::sort(boxes->begin() + long(first), boxes->end(), [](const PixelRect& a, const PixelRect& b) {
		return a.y != b.y ? a.y < b.y : a.height != b.height ? a.height < b.height : a.x < b.x;
	});
	size_t kept = first;
	for (size_t i = first; i < boxes->size(); i++) {
		PixelRect box = (*boxes)[i];
		if (kept > first) {
			PixelRect& last = (*boxes)[kept - 1];
			if (last.y == box.y && last.height == box.height && last.x + last.width == box.x) {
				last.width += box.width;
				continue;
			}
		}
		(*boxes)[kept++] = box;
	}
	boxes->resize(kept);
}

}  // namespace

void CopyChangedPixels(uint32* to, int32 toStride, const uint32* from, int32 fromStride,
	const PixelRect& rect, std::vector<PixelRect>* changed)
{
	if (rect.IsEmpty())
		return;
	const size_t first = changed->size();
	const int32 bands = (rect.width + kChangedBandWidth - 1) / kChangedBandWidth;
	std::vector<OpenBox> open(static_cast<size_t>(bands));
	auto close = [&](OpenBox& box, int32 bottom) {
		if (box.top >= 0)
			changed->push_back({box.left, box.top, box.right - box.left, bottom - box.top});
		box.top = -1;
	};
	for (int32 y = rect.y; y < rect.y + rect.height; y++) {
		uint32* target = to + size_t(y) * size_t(toStride);
		const uint32* source = from + size_t(y) * size_t(fromStride);
		for (int32 band = 0; band < bands; band++) {
			const int32 left = rect.x + band * kChangedBandWidth;
			const int32 right = std::min(left + kChangedBandWidth, rect.x + rect.width);
			OpenBox& box = open[size_t(band)];
			const size_t bytes = size_t(right - left) * 4;
			if (memcmp(target + left, source + left, bytes) == 0) {
				close(box, y);
				continue;
			}
			int32 firstChanged = left;
			while (target[firstChanged] == source[firstChanged])
				firstChanged++;
			int32 lastChanged = right - 1;
			while (target[lastChanged] == source[lastChanged])
				lastChanged--;
			memcpy(target + left, source + left, bytes);
			if (box.top < 0) {
				box = {y, firstChanged, lastChanged + 1};
			} else {
				box.left = std::min(box.left, firstChanged);
				box.right = std::max(box.right, lastChanged + 1);
			}
		}
	}
	for (OpenBox& box : open)
		close(box, rect.y + rect.height);
	JoinNeighbours(changed, first);
}

}  // namespace kit
