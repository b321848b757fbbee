// X11Image: making, filling and sending window images. The segment is marked for removal as
// soon as the server has attached it, so it disappears with the process however that ends.
#include "kit/display/x11/X11Image.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>
#include <cstring>

#include "kit/display/x11/X11Connection.h"
#include "kit/support/GraphicsDefs.h"

namespace kit {

namespace {

bool IsNativeLayout(const XImage& image)
{
	return image.bits_per_pixel == 32 && image.byte_order == LSBFirst
		&& image.red_mask == 0xff0000 && image.green_mask == 0x00ff00
		&& image.blue_mask == 0x0000ff;
}

XImage* CreateShared(X11Connection& connection, Visual* visual, int depth, int32 width,
	int32 height, XShmSegmentInfo* segment)
{
	::Display* display = connection.Get();
	XImage* image = XShmCreateImage(display, visual, depth, ZPixmap, nullptr, segment, width,
		height);
	if (image == nullptr)
		return nullptr;
	segment->shmid = shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * height,
		IPC_CREAT | 0600);
	if (segment->shmid < 0) {
		XDestroyImage(image);
		return nullptr;
	}
	segment->shmaddr = image->data = static_cast<char*>(shmat(segment->shmid, nullptr, 0));
	segment->readOnly = False;
	bool attached = segment->shmaddr != reinterpret_cast<char*>(-1);
	if (attached) {
		// A remote server (or one in another IPC namespace) refuses the attach with an error.
		int opcode = 0, event = 0, error = 0;
		XQueryExtension(display, "MIT-SHM", &opcode, &event, &error);
		connection.TrapErrorsOf(opcode);
		XShmAttach(display, segment);
		XSync(display, False);
		attached = !connection.TakeTrappedError() && !connection.IsLost();
		connection.TrapErrorsOf(-1);
		if (!attached)
			shmdt(segment->shmaddr);
	}
	shmctl(segment->shmid, IPC_RMID, nullptr);
	if (!attached) {
		image->data = nullptr;
		XDestroyImage(image);
		return nullptr;
	}
	return image;
}

XImage* CreatePlain(::Display* display, Visual* visual, int depth, int32 width, int32 height)
{
	XImage* image = XCreateImage(display, visual, depth, ZPixmap, 0, nullptr, width, height,
		32, 0);
	if (image == nullptr)
		return nullptr;
	// XDestroyImage frees the pixels with free().
	image->data = static_cast<char*>(calloc(size_t(image->bytes_per_line), height));
	if (image->data == nullptr) {
		XDestroyImage(image);
		return nullptr;
	}
	return image;
}

}  // namespace

std::unique_ptr<X11Image> X11Image::Create(X11Connection& connection, Visual* visual,
	int depth, int32 width, int32 height, bool tryShm)
{
	if (width <= 0 || height <= 0)
		return nullptr;
	if (tryShm) {
		// The XImage keeps a pointer to the segment description, so it lives in the object.
		std::unique_ptr<X11Image> result(new X11Image(connection));
		result->fImage = CreateShared(connection, visual, depth, width, height,
			&result->fSegment);
		if (result->fImage != nullptr) {
			result->fShared = true;
			result->fNativeLayout = IsNativeLayout(*result->fImage);
			return result;
		}
	}
	XImage* image = CreatePlain(connection.Get(), visual, depth, width, height);
	if (image == nullptr)
		return nullptr;
	std::unique_ptr<X11Image> result(new X11Image(connection));
	result->fImage = image;
	result->fNativeLayout = IsNativeLayout(*image);
	return result;
}

X11Image::X11Image(X11Connection& connection)
	:
	fConnection(connection)
{
}

uint32* X11Image::PlainPixels(int32* stride) const
{
	if (!fNativeLayout || fSeeThrough || fImage->bytes_per_line % 4 != 0)
		return nullptr;
	*stride = fImage->bytes_per_line / 4;
	return reinterpret_cast<uint32*>(fImage->data);
}

X11Image::~X11Image()
{
	if (fImage == nullptr)
		return;
	if (fShared) {
		if (!fConnection.IsLost())
			XShmDetach(fConnection.Get(), &fSegment);
		fImage->data = nullptr;
		XDestroyImage(fImage);
		shmdt(fSegment.shmaddr);
		return;
	}
	XDestroyImage(fImage);
}

void X11Image::Write(int32 x, int32 y, int32 width, int32 height, const uint32* source,
	int32 sourceBytesPerRow)
{
	const char* sourceRow = reinterpret_cast<const char*>(source);
	for (int32 row = 0; row < height; row++, sourceRow += sourceBytesPerRow) {
		const uint32* pixels = reinterpret_cast<const uint32*>(sourceRow);
		if (fNativeLayout && fSeeThrough) {
			auto* target = reinterpret_cast<uint32*>(fImage->data
				+ size_t(y + row) * fImage->bytes_per_line + size_t(x) * 4);
			for (int32 column = 0; column < width; column++) {
				uint32 p = pixels[column];
				target[column] = p == B_TRANSPARENT_MAGIC_RGBA32 ? 0 : p | 0xff000000u;
			}
			continue;
		}
		if (fNativeLayout) {
			char* target = fImage->data + size_t(y + row) * fImage->bytes_per_line
				+ size_t(x) * 4;
			memcpy(target, pixels, size_t(width) * 4);
			continue;
		}
		// Any other visual: let Xlib place each pixel (slow, but only odd servers need it).
		for (int32 column = 0; column < width; column++) {
			uint32 p = pixels[column];
			unsigned long value = 0;
			auto place = [](uint32 component, unsigned long mask) {
				if (mask == 0)
					return 0ul;
				int shift = __builtin_ctzl(mask);
				int bits = __builtin_popcountl(mask);
				unsigned long scaled = bits >= 8 ? static_cast<unsigned long>(component) << (bits - 8)
					: component >> (8 - bits);
				return (scaled << shift) & mask;
			};
			value |= place((p >> 16) & 0xff, fImage->red_mask);
			value |= place((p >> 8) & 0xff, fImage->green_mask);
			value |= place(p & 0xff, fImage->blue_mask);
			XPutPixel(fImage, x + column, y + row, value);
		}
	}
}

void X11Image::Send(Drawable drawable, GC gc, int32 x, int32 y, int32 width, int32 height,
	bool fromShared, bool notify)
{
	if (fShared && fromShared) {
		XShmPutImage(fConnection.Get(), drawable, gc, fImage, x, y, x, y, width, height,
			notify ? True : False);
		return;
	}
	XPutImage(fConnection.Get(), drawable, gc, fImage, x, y, x, y, width, height);
}

}  // namespace kit
