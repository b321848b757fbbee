// BBitmap: an offscreen image in B_RGB32 (or B_RGBA32, the same layout), pixels in memory the
// bitmap owns, rows BytesPerRow() apart. A bitmap created with B_BITMAP_ACCEPTS_VIEWS takes
// child views, which draw into its pixels exactly as into a window (charts keep their history
// this way). Pixel storage lives in Bitmap.cpp; the view-accepting members (AddChild ...
// Unlock) live in BitmapViews.cpp with kit::OffscreenHost, the bitmap's stand-in window.
//
// Threads: the pixels have no lock of their own. A bitmap that accepts views is locked with
// Lock() (the host's recursive lock) around every drawing into it; a plain bitmap is used by
// one thread at a time.
//
// Sizes come from settings and other processes, so they are untrusted: a side above
// kMaxBitmapSide pixels, a negative or non-finite size, or an unknown colour space gives
// InitCheck() == B_BAD_VALUE and a bitmap without pixels (Bits() null, BitsLength() 0).
#pragma once

#include <memory>

#include "kit/display/Display.h"
#include "kit/support/GraphicsDefs.h"
#include "kit/support/Point.h"
#include "kit/support/Rect.h"
#include "kit/support/SupportDefs.h"

class BView;

namespace kit {
class OffscreenHost;
}

enum : uint32 {
	B_BITMAP_CLEAR_TO_WHITE = 0x00000001,
	B_BITMAP_ACCEPTS_VIEWS = 0x00000002,
	B_BITMAP_IS_AREA = 0x00000004,
	B_BITMAP_IS_LOCKED = 0x00000008,
	B_BITMAP_IS_CONTIGUOUS = 0x00000010,
	B_BITMAP_IS_OFFSCREEN = 0x00000020,
	B_BITMAP_WILL_OVERLAY = 0x00000040,
	B_BITMAP_RESERVE_OVERLAY_CHANNEL = 0x00000080,
	B_BITMAP_NO_SERVER_LINK = 0x00000100,
};

inline constexpr int32 B_ANY_BYTES_PER_ROW = -1;

class BBitmap {
public:
	static constexpr int32 kMaxBitmapSide = 16384;

	// `bounds` uses inclusive edges: (0, 0, 9, 9) is 10 x 10 pixels. Its left-top need not be
	// the origin; pixel (0, 0) of Bits() is bounds.LeftTop(). Edges are rounded with the
	// renderer's rule. New pixels are zero (black, alpha 0), or white with
	// B_BITMAP_CLEAR_TO_WHITE. `bytesPerRow` below the row's size means "choose".
	BBitmap(BRect bounds, uint32 flags, color_space space, int32 bytesPerRow = B_ANY_BYTES_PER_ROW);
	BBitmap(BRect bounds, color_space space, bool acceptsViews = false,
		bool needsContiguous = false);
	virtual ~BBitmap();

	BBitmap(const BBitmap&) = delete;
	BBitmap& operator=(const BBitmap&) = delete;

	// B_OK, or B_BAD_VALUE for a refused size or colour space, B_NO_MEMORY if the pixels
	// could not be allocated.
	status_t InitCheck() const { return fInitStatus; }
	bool IsValid() const { return fInitStatus == B_OK; }

	void* Bits() const { return fBits.get(); }
	int32 BitsLength() const;
	int32 BytesPerRow() const { return fBytesPerRow; }
	// (0, 0, width - 1, height - 1) moved to the left-top given at construction.
	BRect Bounds() const { return fBounds; }
	color_space ColorSpace() const { return fColorSpace; }
	uint32 Flags() const { return fFlags; }

	// Copies `length` bytes of `data` into the pixels starting at byte `offset`, cut to the
	// storage. Only B_RGB32/B_RGBA32 data is taken as is; other spaces give B_BAD_VALUE.
	status_t SetBits(const void* data, int32 length, int32 offset, color_space space);

	// The pixels as the renderer's target; an empty buffer for a bitmap without pixels.
	kit::PixelBuffer Buffer() const;

	// Views (BitmapViews.cpp). Only for a bitmap made with B_BITMAP_ACCEPTS_VIEWS; on another
	// bitmap AddChild does nothing, RemoveChild returns false, Lock returns false.
	// AddChild takes ownership of `view` (deleted with the bitmap unless removed first);
	// RemoveChild gives it back to the caller.
	void AddChild(BView* view);
	bool RemoveChild(BView* view);
	int32 CountChildren() const;
	BView* ChildAt(int32 index) const;
	BView* FindView(const char* name) const;
	BView* FindView(BPoint point) const;
	// The host's lock, recursive per thread: hold it while any view draws into the bitmap.
	bool Lock();
	void Unlock();
	bool IsLocked() const;

private:
	friend class kit::OffscreenHost;

	void InitPixels(BRect bounds, uint32 flags, color_space space, int32 bytesPerRow);

	std::unique_ptr<uint8[]> fBits;
	int64 fBitsLength = 0;
	int32 fBytesPerRow = 0;
	int32 fWidth = 0;
	int32 fHeight = 0;
	BRect fBounds;
	color_space fColorSpace = B_NO_COLOR_SPACE;
	uint32 fFlags = 0;
	status_t fInitStatus = B_NO_INIT;
	// Created by the constructor (Bitmap.cpp) as `std::make_unique<kit::OffscreenHost>(this)`
	// when the bitmap accepts views and its pixels exist; destroyed first by the destructor,
	// which deletes the children while the pixels are still there.
	std::unique_ptr<kit::OffscreenHost> fHost;
};
