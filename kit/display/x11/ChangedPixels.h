// CopyChangedPixels: bringing the X11 backend's copy of a window up to date with what the
// window presents, and finding what of it really changed. Windows present whole damaged
// areas (a gauge repaints all of itself, a text is erased and drawn again, an update redraws
// what a child will cover); pixels the server already shows need not travel again.
// Plain functions on pixel arrays, no Xlib.
#pragma once

#include <vector>

#include "kit/display/x11/DamageList.h"

namespace kit {

// Copies `rect` of `from` (rows `fromStride` pixels apart) into `to` (rows `toStride` apart,
// the same coordinates) and appends to `changed` the boxes that cover every pixel that was
// different. The rectangle is looked at in bands of kChangedBandWidth columns, so that two
// changes far apart in the same rows (a gauge's edge and its value text) give two boxes;
// boxes side by side over the same rows are joined again.
inline constexpr int32 kChangedBandWidth = 64;
void CopyChangedPixels(uint32* to, int32 toStride, const uint32* from, int32 fromStride,
	const PixelRect& rect, std::vector<PixelRect>* changed);

}  // namespace kit
