// BWindow: the backing buffer, updates (Invalidate -> Draw) and presenting the damage to the
// display. Everything here runs with the window locked; presenting happens when the last lock
// is released (LastUnlocking), at Flush/Sync, and so after every message.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "kit/interface/View.h"
#include "kit/interface/Window.h"
#include "kit/interface/WindowListener.h"

namespace {

// More damaged rectangles than this are sent as their bounding box: one large copy is cheaper
// than many small ones.
constexpr int32 kMaxPresentRects = 32;
// Damage rectangles kept as they come before they are joined into the region.
constexpr size_t kJoinDamageAt = 64;

constexpr uint32 kBlankPixel = 0xffffffff;

}  // namespace

void BWindow::ResizeBuffer()
{
	int32 width = int32(std::lround(fFrame.Width())) + 1;
	int32 height = int32(std::lround(fFrame.Height())) + 1;
	if (width == fPixelWidth && height == fPixelHeight)
		return;
	uint32 blank = (fFlags & B_SEE_THROUGH_WINDOW) != 0 ? B_TRANSPARENT_MAGIC_RGBA32 : kBlankPixel;
	std::vector<uint32> pixels(size_t(width) * size_t(height), blank);
	int32 copyWidth = std::min(width, fPixelWidth);
	for (int32 y = 0; y < std::min(height, fPixelHeight); y++) {
		std::memcpy(&pixels[size_t(y) * size_t(width)], &fPixels[size_t(y) * size_t(fPixelWidth)],
			size_t(copyWidth) * 4);
	}
	fPixels = std::move(pixels);
	fPixelWidth = width;
	fPixelHeight = height;
	JoinDamage();
	fDamage.IntersectWith(Bounds());
	fPendingUpdate.IntersectWith(Bounds());
}

kit::PixelBuffer BWindow::HostPixels()
{
	return kit::PixelBuffer{fPixels.data(), fPixelWidth, fPixelHeight, fPixelWidth * 4};
}

void BWindow::HostDamaged(BRect rect)
{
	rect = rect & Bounds();
	clipping_rect pixels = BRegion::ToClipping(rect);
	if (!pixels.IsValid())
		return;
	// A view drawing the same place twice in a row (erase, then draw) damages it once.
	if (!fNewDamage.empty() && fNewDamage.back() == pixels)
		return;
	fNewDamage.push_back(pixels);
	// Drawing while presents are held (hidden, updates disabled) keeps the list short.
	if (fNewDamage.size() >= kJoinDamageAt)
		JoinDamage();
}

void BWindow::JoinDamage()
{
	if (fNewDamage.empty())
		return;
	fDamage.Include(fNewDamage.data(), fNewDamage.size());
	fNewDamage.clear();
}

void BWindow::HostInvalidate(BRect rect)
{
	rect = rect & Bounds();
	if (!rect.IsValid())
		return;
	fPendingUpdate.Include(rect);
	PostUpdate();
}

void BWindow::PostUpdate()
{
	if (fUpdatePosted || fPendingUpdate.IsEmpty())
		return;
	// A full queue leaves the flag clear; the next invalidation or unlock tries again.
	fUpdatePosted = PostMessage(kMsgWindowUpdate) == B_OK;
}

void BWindow::RunUpdate()
{
	fUpdatePosted = false;
	if (fUpdatesDisabled > 0 || fPendingUpdate.IsEmpty())
		return;
	BRegion dirty = std::move(fPendingUpdate);
	fPendingUpdate.MakeEmpty();
	kit::ViewPrivate::Update(*fTopView, dirty);
}

void BWindow::UpdateIfNeeded()
{
	if (find_thread(nullptr) == Thread())
		RunUpdate();
}

void BWindow::Present()
{
	JoinDamage();
	if (fDamage.IsEmpty() || fUpdatesDisabled > 0 || fShowLevel > 0 || fDisplay == nullptr
		|| fDisplayWindow == kit::kNoDisplayWindow) {
		return;
	}
	std::vector<BRect> rects;
	if (fDamage.CountRects() > kMaxPresentRects) {
		rects.push_back(fDamage.Frame());
	} else {
		for (int32 i = 0; i < fDamage.CountRects(); i++)
			rects.push_back(fDamage.RectAt(i));
	}
	fDamage.MakeEmpty();
	fDisplay->Present(fDisplayWindow, HostPixels(), rects.data(), int32(rects.size()));
}

void BWindow::LastUnlocking()
{
	PostUpdate();
	if (!MoreQueued())
		Present();
}

void BWindow::Flush() const
{
	BWindow* self = const_cast<BWindow*>(this);
	if (!self->Lock())
		return;
	// Within a batch of queued messages the last one presents what all of them drew.
	if (!self->MoreQueued())
		self->Present();
	self->Unlock();
}

void BWindow::Sync() const
{
	BWindow* self = const_cast<BWindow*>(this);
	if (!self->Lock())
		return;
	self->Present();
	self->Unlock();
	if (fDisplay != nullptr)
		fDisplay->Sync();
}

void BWindow::DisableUpdates()
{
	fUpdatesDisabled++;
}

void BWindow::EnableUpdates()
{
	if (fUpdatesDisabled == 0 || --fUpdatesDisabled > 0)
		return;
	PostUpdate();
	Present();
}
