// kit::OffscreenHost: a bitmap's view root, lock and pixel access. Runs in the thread that
// holds the bitmap's lock.
#include "kit/interface/OffscreenHost.h"

#include "kit/app/Looper.h"
#include "kit/interface/Bitmap.h"
#include "kit/interface/View.h"

namespace kit {

OffscreenHost::OffscreenHost(BBitmap* bitmap)
	: fBitmap(bitmap), fLooper(std::make_unique<BLooper>("offscreen"))
{
	// A looper starts locked by its creator; a bitmap starts unlocked.
	fLooper->Unlock();
	BRect bounds = bitmap->Bounds();
	fTopView.reset(ViewPrivate::MakeTopView(bounds.OffsetToCopy(B_ORIGIN), "offscreen"));
	// The root never paints: what a bitmap holds outside its views stays.
	fTopView->SetViewColor(B_TRANSPARENT_COLOR);
	fLooper->Lock();
	ViewPrivate::AttachTo(*fTopView, this);
	fLooper->Unlock();
}

OffscreenHost::~OffscreenHost()
{
	fLooper->Lock();
	ViewPrivate::DetachFromHost(*fTopView);
	fTopView.reset();
	// The looper never ran: deleting it is how it ends.
	fLooper.reset();
}

bool OffscreenHost::Lock()
{
	return fLooper->Lock();
}

void OffscreenHost::Unlock()
{
	fLooper->Unlock();
}

bool OffscreenHost::IsLocked() const
{
	return fLooper->IsLocked();
}

PixelBuffer OffscreenHost::HostPixels()
{
	return fBitmap->Buffer();
}

void OffscreenHost::HostInvalidate(BRect rect)
{
	if (fUpdating)
		return;
	fUpdating = true;
	ViewPrivate::Update(*fTopView, BRegion(rect));
	fUpdating = false;
}

}  // namespace kit
