// X11Display's image memory and damage: Present (on the caller's thread) has copied pixels
// into WindowPixels and listed the damage; here the display thread copies the damaged
// rectangles into each window's X image and sends only those. A shared-memory image is left
// alone between a send and the server's completion event, so the server never reads pixels
// that are being overwritten. Exposes add damage, so they are served from the same memory.
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstring>

#include "kit/display/x11/X11Display.h"
#include "kit/display/x11/X11Window.h"

namespace kit {

namespace {

// The panel grey, for window parts no pixels were presented for yet.
constexpr unsigned long kEmptyPixel = 0xd8d8d8;

// Damage up to this many bytes travels in the request even when the image is shared: the
// pixels are copied out before the call returns, so the image is free at once and no
// completion event wakes this thread a second time for each present. Larger damage (a whole
// window, a chart that scrolls) is read by the server from the shared memory.
constexpr uint64 kCopiedDamageBytes = 64 * 1024;

}  // namespace

void X11Display::WindowPixels::KeepOwnCopy()
{
	if (!pixels.empty() || image == nullptr)
		return;
	pixels.Assign(size_t(width) * size_t(height), 0);
	for (int32 y = 0; y < height; y++)
		memcpy(&pixels[size_t(y) * size_t(width)], image + size_t(y) * size_t(imageStride),
			size_t(width) * 4);
}

void X11Display::AddDamage(DisplayWindowId id, const PixelRect& rect)
{
	std::lock_guard<std::mutex> lock(fLock);
	auto found = fPixels.find(id);
	if (found == fPixels.end())
		return;
	WindowPixels& window = found->second;
	PixelRect inside = PixelRectFrom(BRect(rect.x, rect.y, rect.x + rect.width - 1,
		rect.y + rect.height - 1), window.width, window.height);
	if (inside.IsEmpty())
		return;
	window.damage.Add(inside);
	fDirty.insert(id);
}

void X11Display::SendDamage()
{
	struct Pending {
		X11Window* window;
		int32 width;
		int32 height;
	};
	std::vector<Pending> pending;
	{
		std::lock_guard<std::mutex> lock(fLock);
		for (DisplayWindowId id : fDirty) {
			auto window = fWindows.find(id);
			auto pixels = fPixels.find(id);
			if (window == fWindows.end() || pixels == fPixels.end()
				|| window->second->ImageBusy())
				continue;
			pending.push_back({window->second.get(), pixels->second.width,
				pixels->second.height});
		}
	}
	for (const Pending& entry : pending)
		SendWindowDamage(*entry.window, entry.width, entry.height);
}

void X11Display::SendWindowDamage(X11Window& window, int32 width, int32 height)
{
	if (!window.ImageSizeIs(width, height)) {
		// The image may go: nothing may point at it any more.
		std::lock_guard<std::mutex> lock(fLock);
		auto found = fPixels.find(window.Id());
		if (found != fPixels.end()) {
			found->second.KeepOwnCopy();
			found->second.image = nullptr;
			found->second.imageFree = false;
		}
	}
	// Making the image may take a round trip (the shared segment is attached synchronously),
	// so it happens outside the lock.
	X11Image* image = window.ImageOfSize(width, height, fUseShm);
	if (image == nullptr)
		return;
	std::vector<PixelRect> rects;
	bool reshape = false;
	{
		std::lock_guard<std::mutex> lock(fLock);
		auto found = fPixels.find(window.Id());
		if (found == fPixels.end())
			return;
		WindowPixels& pixels = found->second;
		// Present changed the size meanwhile: the next pass makes a fitting image.
		if (pixels.width != width || pixels.height != height)
			return;
		rects = pixels.damage.Take();
		fDirty.erase(window.Id());
		ShapeMask* shape = window.Shape();
		if (shape != nullptr)
			pixels.KeepOwnCopy();
		// Without a copy of their own, the pixels are in the image already.
		for (const PixelRect& rect : rects) {
			if (!pixels.pixels.empty())
				image->Write(rect.x, rect.y, rect.width, rect.height,
					&pixels.pixels[size_t(rect.y) * width + rect.x], width * 4);
			fTraffic.pixelBytes += uint64(rect.width) * uint64(rect.height) * 4;
		}
		fTraffic.rects += rects.size();
		if (shape != nullptr)
			reshape = shape->Update(pixels.pixels.data(), width, height, rects);
		fTraffic.shapes += reshape ? 1 : 0;
		// The image holds everything presented now: it can be the base again, once the
		// server has read what is sent of it.
		int32 stride = 0;
		uint32* plain = shape == nullptr ? image->PlainPixels(&stride) : nullptr;
		pixels.image = plain;
		pixels.imageStride = stride;
		if (plain != nullptr)
			pixels.pixels.Clear();
		pixels.imageFree = plain != nullptr && rects.empty() && !window.ImageBusy();
	}
	uint64 bytes = 0;
	for (const PixelRect& rect : rects)
		bytes += uint64(rect.width) * uint64(rect.height) * 4;
	const bool shared = image->IsShared() && bytes > kCopiedDamageBytes;
	for (size_t i = 0; i < rects.size(); i++) {
		const PixelRect& rect = rects[i];
		// One completion event for the batch: the server handles requests in order.
		bool last = i + 1 == rects.size();
		image->Send(window.Xid(), window.OwnGC() != nullptr ? window.OwnGC() : fGC, rect.x,
			rect.y, rect.width, rect.height, shared, last);
	}
	if (!rects.empty() && shared)
		window.SetImageBusy(true);
	else if (!rects.empty())
		SetImageFree(window.Id(), true);
	// After the pixels, so that what the new shape uncovers is already drawn.
	if (reshape)
		window.ApplyShape();
}

void X11Display::SetImageFree(DisplayWindowId id, bool free)
{
	std::lock_guard<std::mutex> lock(fLock);
	auto found = fPixels.find(id);
	if (found != fPixels.end() && found->second.image != nullptr)
		found->second.imageFree = free;
}

void X11Display::OnShmCompletion(XEvent& event)
{
	auto& completion = reinterpret_cast<XShmCompletionEvent&>(event);
	X11Window* window = WindowOf(completion.drawable);
	if (window == nullptr)
		return;
	window->SetImageBusy(false);
	SetImageFree(window->Id(), true);
	// Damage presented while the image was busy was skipped by this pass; the loop sends damage
	// before it drains events, so without a wake-up it would wait for the next event.
	bool dirty;
	{
		std::lock_guard<std::mutex> lock(fLock);
		dirty = fDirty.count(window->Id()) > 0;
	}
	if (dirty)
		Wake(WakeReason::Damage);
}

void X11Display::OnExpose(XEvent& xevent)
{
	XExposeEvent& expose = xevent.xexpose;
	X11Window* window = WindowOf(expose.window);
	if (window == nullptr)
		return;
	PixelRect exposed{expose.x, expose.y, expose.width, expose.height};
	FillOutsideImage(*window, exposed);
	AddDamage(window->Id(), exposed);
	// The loop sends damage before it drains events: without a wake-up this exposure would
	// wait for the next event (a drag's outline moving off a window left its trail).
	Wake(WakeReason::Damage);
}

void X11Display::FillOutsideImage(X11Window& window, const PixelRect& exposed)
{
	int32 width = 0, height = 0;
	{
		std::lock_guard<std::mutex> lock(fLock);
		auto found = fPixels.find(window.Id());
		if (found != fPixels.end()) {
			width = found->second.width;
			height = found->second.height;
		}
	}
	int32 right = exposed.x + exposed.width;
	int32 bottom = exposed.y + exposed.height;
	if (right <= width && bottom <= height)
		return;
	::Display* display = fConnection->Get();
	GC gc = window.OwnGC() != nullptr ? window.OwnGC() : fGC;
	// An ARGB window's grey must be opaque.
	XSetForeground(display, gc, kEmptyPixel | (window.OwnGC() != nullptr ? 0xff000000ul : 0));
	// The strip right of the image, then the one below it.
	if (right > width) {
		int32 left = std::max(exposed.x, width);
		XFillRectangle(display, window.Xid(), gc, left, exposed.y, unsigned(right - left),
			unsigned(exposed.height));
	}
	if (bottom > height) {
		int32 top = std::max(exposed.y, height);
		XFillRectangle(display, window.Xid(), gc, exposed.x, top, unsigned(exposed.width),
			unsigned(bottom - top));
	}
}

DisplayTraffic X11Display::Traffic() const
{
	std::lock_guard<std::mutex> lock(fLock);
	return fTraffic;
}

void X11Display::SyncAll()
{
	::Display* display = fConnection->Get();
	// A busy shared image holds damage back until its completion event, which XSync makes
	// sure has arrived; a few rounds send everything presented so far.
	for (int round = 0; round < 4 && Connected(); round++) {
		SendDamage();
		XSync(display, False);
		DrainEvents();
		std::lock_guard<std::mutex> lock(fLock);
		if (fDirty.empty())
			break;
	}
}

}  // namespace kit
