// kit::OffscreenHost: the stand-in window of a BBitmap that accepts views. It owns the views'
// root and a private looper that is never run: its lock is the bitmap's Lock(), and it makes
// the views handlers, so LockLooper() on a view in a bitmap locks the bitmap. Views draw
// into the bitmap's pixels through the same code as in a window; nothing is presented.
//
// Threads: whoever holds the bitmap's lock. Invalidate() in a bitmap runs Draw at once (there
// is no window thread to do it later).
#pragma once

#include <memory>

#include "kit/interface/ViewHost.h"

class BBitmap;
class BLooper;
class BView;

namespace kit {

class OffscreenHost : public ViewHost {
public:
	// `bitmap` (not owned) owns this host and outlives it.
	explicit OffscreenHost(BBitmap* bitmap);
	// Deletes the views still added, with the pixels still there.
	~OffscreenHost() override;

	OffscreenHost(const OffscreenHost&) = delete;
	OffscreenHost& operator=(const OffscreenHost&) = delete;

	// The root the bitmap's AddChild adds to (its size is the bitmap's).
	BView* TopView() const { return fTopView.get(); }
	bool Lock();
	void Unlock();
	bool IsLocked() const;

	PixelBuffer HostPixels() override;
	void HostDamaged(BRect) override {}
	void HostInvalidate(BRect rect) override;
	BLooper* HostLooper() override { return fLooper.get(); }
	BWindow* HostWindow() override { return nullptr; }
	BPoint HostScreenOrigin() override { return B_ORIGIN; }
	void HostViewRemoved(BView*) override {}

private:
	BBitmap* const fBitmap;            // not owned: our owner
	std::unique_ptr<BLooper> fLooper;  // never runs; only its lock and handler list are used
	std::unique_ptr<BView> fTopView;
	bool fUpdating = false;
};

}  // namespace kit
