// X11Display: the desktop's colour. Desktops (and wallpaper setters) publish the root
// window's background pixmap as _XROOTPMAP_ID; its pixel under a point is the colour a chart
// that follows the desktop takes. A test colour is painted as the root window's own
// background, which nothing stores: restoring puts the published pixmap (or the server's
// default) back.
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cmath>

#include "kit/display/x11/X11Display.h"

namespace kit {

namespace {

constexpr size_t kMaxRememberedPoints = 64;

// The default visual is TrueColor on every server we meet; the masks place each byte.
unsigned long Place(uint8 value, unsigned long mask)
{
	int shift = mask != 0 ? __builtin_ctzl(mask) : 0;
	int bits = __builtin_popcountl(mask);
	unsigned long scaled = bits >= 8 ? static_cast<unsigned long>(value) << (bits - 8)
		: value >> (8 - bits);
	return (scaled << shift) & mask;
}

uint8 Take(unsigned long pixel, unsigned long mask)
{
	if (mask == 0)
		return 0;
	int shift = __builtin_ctzl(mask);
	int bits = __builtin_popcountl(mask);
	unsigned long value = (pixel & mask) >> shift;
	return uint8(bits >= 8 ? value >> (bits - 8) : value * 255 / ((1ul << bits) - 1));
}

}  // namespace

rgb_color X11Display::DesktopColorAt(BPoint where) const
{
	auto coordinate = [](float value) {
		return std::isfinite(value) ? int(std::clamp(value, -32768.0f, 32767.0f)) : 0;
	};
	std::pair<int, int> key(coordinate(where.x), coordinate(where.y));
	{
		std::lock_guard<std::mutex> lock(fLock);
		if (fTestDesktop.has_value())
			return *fTestDesktop;
		auto found = fDesktopColors.find(key);
		if (found != fDesktopColors.end())
			return found->second;
	}
	rgb_color color = make_color(0, 0, 0);
	auto* self = const_cast<X11Display*>(this);
	self->Call(false, [&] { color = self->ReadDesktopColor(key.first, key.second); });
	std::lock_guard<std::mutex> lock(fLock);
	if (fDesktopColors.size() >= kMaxRememberedPoints)
		fDesktopColors.clear();
	fDesktopColors[key] = color;
	return color;
}

void X11Display::SetDesktopColor(rgb_color color)
{
	color.alpha = 255;
	{
		std::lock_guard<std::mutex> lock(fLock);
		if (fTestDesktop == color)
			return;
		fTestDesktop = color;
	}
	Post([this, color] {
		::Display* display = fConnection->Get();
		Window root = DefaultRootWindow(display);
		XSetWindowBackground(display, root, PixelOf(color));
		XClearWindow(display, root);
	});
}

void X11Display::RestoreDesktopColor()
{
	{
		std::lock_guard<std::mutex> lock(fLock);
		if (!fTestDesktop.has_value())
			return;
		fTestDesktop.reset();
	}
	Post([this] {
		::Display* display = fConnection->Get();
		Window root = DefaultRootWindow(display);
		// None on the root window is the server's own default background.
		// FIXME: a solid colour set without a published pixmap (xsetroot -solid) cannot be
		// read back from the server, so it comes back as that default, not as itself.
		XSetWindowBackgroundPixmap(display, root, DesktopPixmap());
		XClearWindow(display, root);
	});
}

void X11Display::OnRootProperty(XPropertyEvent& event)
{
	if (event.atom != fAtoms.xrootpmapId)
		return;
	std::lock_guard<std::mutex> lock(fLock);
	fDesktopColors.clear();
}

// The published pixmap when it still exists and suits the root window, else None. Another
// client owns it and may free it at any time: a pixmap that is gone fails XGetGeometry
// (BadDrawable, an error the connection expects).
Pixmap X11Display::DesktopPixmap()
{
	::Display* display = fConnection->Get();
	Window root = DefaultRootWindow(display);
	Atom type = None;
	int format = 0;
	unsigned long count = 0, remaining = 0;
	unsigned char* data = nullptr;
	Pixmap pixmap = None;
	if (XGetWindowProperty(display, root, fAtoms.xrootpmapId, 0, 1, False, XA_PIXMAP, &type,
			&format, &count, &remaining, &data) == Success && type == XA_PIXMAP
		&& format == 32 && count == 1)
		pixmap = Pixmap(*reinterpret_cast<unsigned long*>(data));
	if (data != nullptr)
		XFree(data);
	if (pixmap == None)
		return None;
	Window pixmapRoot = None;
	int x = 0, y = 0;
	unsigned int width = 0, height = 0, border = 0, depth = 0;
	if (!XGetGeometry(display, pixmap, &pixmapRoot, &x, &y, &width, &height, &border, &depth)
		|| depth != unsigned(DefaultDepth(display, DefaultScreen(display))) || width == 0
		|| height == 0)
		return None;
	return pixmap;
}

rgb_color X11Display::ReadDesktopColor(int x, int y)
{
	rgb_color black = make_color(0, 0, 0);
	Pixmap pixmap = DesktopPixmap();
	if (pixmap == None)
		return black;
	::Display* display = fConnection->Get();
	Window pixmapRoot = None;
	int originX = 0, originY = 0;
	unsigned int width = 0, height = 0, border = 0, depth = 0;
	if (!XGetGeometry(display, pixmap, &pixmapRoot, &originX, &originY, &width, &height,
			&border, &depth))
		return black;
	// A background smaller than the screen is tiled, as the root window shows it.
	int column = ((x % int(width)) + int(width)) % int(width);
	int row = ((y % int(height)) + int(height)) % int(height);
	XImage* image = XGetImage(display, pixmap, column, row, 1, 1, AllPlanes, ZPixmap);
	if (image == nullptr)
		return black;
	unsigned long pixel = XGetPixel(image, 0, 0);
	XDestroyImage(image);
	return ColorOf(pixel);
}

unsigned long X11Display::PixelOf(rgb_color color) const
{
	::Display* display = fConnection->Get();
	Visual* visual = DefaultVisual(display, DefaultScreen(display));
	return Place(color.red, visual->red_mask) | Place(color.green, visual->green_mask)
		| Place(color.blue, visual->blue_mask);
}

rgb_color X11Display::ColorOf(unsigned long pixel) const
{
	::Display* display = fConnection->Get();
	Visual* visual = DefaultVisual(display, DefaultScreen(display));
	return make_color(Take(pixel, visual->red_mask), Take(pixel, visual->green_mask),
		Take(pixel, visual->blue_mask));
}

}  // namespace kit
