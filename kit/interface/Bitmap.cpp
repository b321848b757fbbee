// BBitmap's pixel storage: size checks, allocation, SetBits. The members that deal with child
// views are in BitmapViews.cpp.
#include "kit/interface/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "kit/interface/OffscreenHost.h"
#include "kit/interface/Region.h"

BBitmap::BBitmap(BRect bounds, uint32 flags, color_space space, int32 bytesPerRow)
{
	InitPixels(bounds, flags, space, bytesPerRow);
}

BBitmap::BBitmap(BRect bounds, color_space space, bool acceptsViews, bool needsContiguous)
{
	uint32 flags = (acceptsViews ? uint32(B_BITMAP_ACCEPTS_VIEWS) : 0u)
		| (needsContiguous ? uint32(B_BITMAP_IS_CONTIGUOUS) : 0u);
	InitPixels(bounds, flags, space, B_ANY_BYTES_PER_ROW);
}

BBitmap::~BBitmap()
{
	// The children may draw or ask for the pixels while they are deleted.
	fHost.reset();
}

void BBitmap::InitPixels(BRect bounds, uint32 flags, color_space space, int32 bytesPerRow)
{
	fFlags = flags;
	fColorSpace = space;
	fInitStatus = B_BAD_VALUE;
	if (space != B_RGB32 && space != B_RGBA32)
		return;
	clipping_rect pixels = BRegion::ToClipping(bounds);
	if (!pixels.IsValid())
		return;
	int64 width = int64(pixels.right) - pixels.left + 1;
	int64 height = int64(pixels.bottom) - pixels.top + 1;
	if (width > kMaxBitmapSide || height > kMaxBitmapSide)
		return;

	int64 rowBytes = width * 4;
	if (bytesPerRow >= rowBytes && bytesPerRow % 4 == 0 && bytesPerRow <= 4 * kMaxBitmapSide)
		rowBytes = bytesPerRow;
	int64 length = rowBytes * height;
	fBits.reset(new (std::nothrow) uint8[size_t(length)]);
	if (!fBits) {
		fInitStatus = B_NO_MEMORY;
		return;
	}
	std::memset(fBits.get(), (flags & B_BITMAP_CLEAR_TO_WHITE) != 0 ? 0xff : 0, size_t(length));

	fWidth = int32(width);
	fHeight = int32(height);
	fBytesPerRow = int32(rowBytes);
	fBitsLength = length;
	fBounds = BRect(float(pixels.left), float(pixels.top), float(pixels.left + width - 1),
		float(pixels.top + height - 1));
	fInitStatus = B_OK;

	if ((flags & B_BITMAP_ACCEPTS_VIEWS) != 0)
		fHost = std::make_unique<kit::OffscreenHost>(this);
}

int32 BBitmap::BitsLength() const
{
	// At most 4 * 16384 * 16384 = 2^30 bytes, which fits.
	return int32(fBitsLength);
}

status_t BBitmap::SetBits(const void* data, int32 length, int32 offset, color_space space)
{
	if (data == nullptr || length < 0 || offset < 0 || !fBits)
		return B_BAD_VALUE;
	if (space != B_RGB32 && space != B_RGBA32)
		return B_BAD_VALUE;
	if (int64(offset) >= fBitsLength)
		return B_OK;
	int64 count = std::min<int64>(length, fBitsLength - offset);
	std::memcpy(fBits.get() + offset, data, size_t(count));
	return B_OK;
}

kit::PixelBuffer BBitmap::Buffer() const
{
	if (!fBits)
		return kit::PixelBuffer{};
	return kit::PixelBuffer{reinterpret_cast<uint32*>(fBits.get()), fWidth, fHeight,
		fBytesPerRow};
}
