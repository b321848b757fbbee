// ShapeMask: the mask update and its rectangles.
#include "kit/display/x11/X11Shape.h"

#include "kit/support/GraphicsDefs.h"

namespace kit {

namespace {

// Runs of drawn pixels of one row: (start, length) pairs.
void RowRuns(const uint8* row, int32 width, std::vector<int32>* runs)
{
	runs->clear();
	for (int32 x = 0; x < width;) {
		if (row[x] == 0) {
			x++;
			continue;
		}
		int32 start = x;
		while (x < width && row[x] != 0)
			x++;
		runs->push_back(start);
		runs->push_back(x - start);
	}
}

void AddBand(std::vector<XRectangle>& rects, const std::vector<int32>& runs, int32 top,
	int32 height)
{
	for (size_t i = 0; i < runs.size(); i += 2) {
		rects.push_back(XRectangle{short(runs[i]), short(top),
			static_cast<unsigned short>(runs[i + 1]), static_cast<unsigned short>(height)});
	}
}

}  // namespace

bool ShapeMask::Update(const uint32* pixels, int32 width, int32 height,
	const std::vector<PixelRect>& rects)
{
	bool changed = false;
	std::vector<PixelRect> read = rects;
	if (width != fWidth || height != fHeight) {
		fWidth = width;
		fHeight = height;
		fDrawn.assign(size_t(width) * size_t(height), 0);
		read = {PixelRect{0, 0, width, height}};
		changed = true;
	}
	for (const PixelRect& rect : read) {
		for (int32 y = rect.y; y < rect.y + rect.height; y++) {
			size_t at = size_t(y) * size_t(width) + size_t(rect.x);
			for (int32 x = 0; x < rect.width; x++, at++) {
				uint8 drawn = pixels[at] != B_TRANSPARENT_MAGIC_RGBA32 ? 1 : 0;
				changed |= drawn != fDrawn[at];
				fDrawn[at] = drawn;
			}
		}
	}
	return changed;
}

std::vector<XRectangle> ShapeMask::Rectangles() const
{
	std::vector<XRectangle> rects;
	std::vector<int32> band, row;
	int32 bandTop = 0;
	for (int32 y = 0; y < fHeight; y++) {
		RowRuns(&fDrawn[size_t(y) * size_t(fWidth)], fWidth, &row);
		if (y > 0 && row == band)
			continue;
		AddBand(rects, band, bandTop, y - bandTop);
		band.swap(row);
		bandTop = y;
	}
	AddBand(rects, band, bandTop, fHeight - bandTop);
	return rects;
}

}  // namespace kit
