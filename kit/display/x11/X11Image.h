// X11Image: the backend's image memory for one window, an XImage in a shared-memory segment
// when the server has XShm (the server reads the pixels straight from our memory) or in
// ordinary memory sent with XPutImage. Owns the XImage, its pixels and the segment.
// Display thread only.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <memory>

#include "kit/support/SupportDefs.h"

namespace kit {

class X11Connection;

class X11Image {
public:
	// An image of `width` x `height` pixels for `visual`. With `tryShm`, a shared segment is
	// tried first; null when no image could be made.
	static std::unique_ptr<X11Image> Create(X11Connection& connection, Visual* visual,
		int depth, int32 width, int32 height, bool tryShm);
	~X11Image();

	X11Image(const X11Image&) = delete;
	X11Image& operator=(const X11Image&) = delete;

	int32 Width() const { return fImage->width; }
	int32 Height() const { return fImage->height; }
	bool IsShared() const { return fShared; }
	// The pixels, when they are B_RGB32's exactly (Write only copies): rows *stride pixels
	// apart. Null when Write converts.
	uint32* PlainPixels(int32* stride) const;

	// An image for a window of an ARGB visual: Write makes B_TRANSPARENT_MAGIC_RGBA32 pixels
	// fully transparent and every other pixel opaque, whatever its alpha byte says.
	void SetSeeThrough(bool seeThrough) { fSeeThrough = seeThrough; }

	// Copies a rectangle of B_RGB32 pixels (`source` points at its first pixel) into the image
	// at x, y, converting to the visual's layout when it differs.
	void Write(int32 x, int32 y, int32 width, int32 height, const uint32* source,
		int32 sourceBytesPerRow);
	// Sends a rectangle of the image to `drawable` at the same place. With `fromShared` (and a
	// shared image) the server reads the pixels from the segment, and with `notify` sends a
	// completion event once it has; otherwise they travel in the request, copied before the
	// call returns.
	void Send(Drawable drawable, GC gc, int32 x, int32 y, int32 width, int32 height,
		bool fromShared, bool notify);

private:
	explicit X11Image(X11Connection& connection);

	X11Connection& fConnection;
	XImage* fImage = nullptr;
	bool fShared = false;
	XShmSegmentInfo fSegment{};
	bool fNativeLayout = false;   // the visual's pixels are B_RGB32's bytes
	bool fSeeThrough = false;
};

}  // namespace kit
