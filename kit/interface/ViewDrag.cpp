// BView: starting a drag. The message is copied into a kit::DragSession that the display
// follows with the pointer; the image (when given) is copied into the display's spec and the
// bitmap deleted at once. Window thread, with the window locked.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "kit/app/Looper.h"
#include "kit/app/Message.h"
#include "kit/display/Display.h"
#include "kit/interface/Bitmap.h"
#include "kit/interface/DragSession.h"
#include "kit/interface/View.h"
#include "kit/interface/Window.h"

namespace {

// Drags wider than this are shown as their left-top part; the drop is the same.
constexpr int32 kMaxDragSide = 2048;

int32 PixelCount(float width)
{
	if (!std::isfinite(width) || width < 0)
		return 1;
	return std::clamp(int32(std::floor(width)) + 1, int32(1), kMaxDragSide);
}

// The pixels of `bitmap` for a drag image; B_RGB32 pixels are opaque whatever their alpha
// byte says (the renderer leaves it as it was), B_RGBA32 ones keep it.
bool CopyImage(const BBitmap& bitmap, kit::DragSpec* spec)
{
	kit::PixelBuffer buffer = bitmap.Buffer();
	if (buffer.bits == nullptr || buffer.width <= 0 || buffer.height <= 0)
		return false;
	spec->width = std::min(buffer.width, kMaxDragSide);
	spec->height = std::min(buffer.height, kMaxDragSide);
	spec->image.resize(size_t(spec->width) * size_t(spec->height));
	bool opaque = bitmap.ColorSpace() != B_RGBA32;
	for (int32 y = 0; y < spec->height; y++) {
		const auto* row = reinterpret_cast<const uint32*>(
			reinterpret_cast<const uint8*>(buffer.bits) + size_t(y) * size_t(buffer.bytesPerRow));
		uint32* to = &spec->image[size_t(y) * size_t(spec->width)];
		std::memcpy(to, row, size_t(spec->width) * 4);
		if (opaque) {
			for (int32 x = 0; x < spec->width; x++)
				to[x] |= 0xff000000u;
		}
	}
	return true;
}

// What other programs can take of a drag: its plain text and its colour, as a text view or
// a colour well drags them.
void AddForeignOffer(const BMessage& message, kit::DragSpec& spec)
{
	const void* data = nullptr;
	ssize_t size = 0;
	if (message.FindData("text/plain", B_MIME_TYPE, &data, &size) == B_OK && size > 0) {
		const auto* text = static_cast<const char*>(data);
		spec.text.assign(text, strnlen(text, size_t(size)));
	}
	if (message.FindData("RGBColor", B_RGB_COLOR_TYPE, &data, &size) == B_OK && size >= 4) {
		const auto* bytes = static_cast<const uint8*>(data);
		spec.offersColor = true;
		spec.color = rgb_color{bytes[0], bytes[1], bytes[2], bytes[3]};
	}
}

// `leftTop` is where the outline or image starts, in this view's coordinates.
void StartDrag(BView& view, const BMessage& message, kit::DragSpec& spec, BPoint leftTop,
	BHandler* replyTo)
{
	BWindow* window = view.Window();
	kit::Display* display = kit::Display::Default();
	if (display == nullptr)
		return;
	BPoint pointer;
	uint32 buttons = 0;
	view.GetMouse(&pointer, &buttons, false);
	spec.source = window->DisplayWindow();
	spec.offset = pointer - leftTop;
	AddForeignOffer(message, spec);
	kit::Address reply = kit::LooperPrivate::AddressOf(replyTo != nullptr ? replyTo : &view);
	auto session = std::make_unique<kit::DragSession>(message, reply, spec.offset);
	(void)display->StartDrag(spec, std::move(session));
}

}  // namespace

void BView::DragMessage(BMessage* message, BRect dragRect, BHandler* replyTo)
{
	if (message == nullptr || Window() == nullptr)
		return;
	kit::DragSpec spec;
	spec.width = PixelCount(dragRect.Width());
	spec.height = PixelCount(dragRect.Height());
	StartDrag(*this, *message, spec, dragRect.LeftTop(), replyTo);
}

void BView::DragMessage(BMessage* message, BBitmap* image, BPoint offset, BHandler* replyTo)
{
	DragMessage(message, image, B_OP_COPY, offset, replyTo);
}

void BView::DragMessage(BMessage* message, BBitmap* image, drawing_mode dragMode,
	BPoint offset, BHandler* replyTo)
{
	// FIXME: dragMode (B_OP_ALPHA's translucency) needs a compositor; alpha only cuts the
	// image's shape.
	(void)dragMode;
	std::unique_ptr<BBitmap> owned(image);
	if (message == nullptr || Window() == nullptr)
		return;
	kit::DragSpec spec;
	if (owned == nullptr || !CopyImage(*owned, &spec)) {
		// No usable image: the drag still happens, as the bitmap's outline.
		BRect bounds = owned != nullptr ? owned->Bounds() : BRect(0, 0, 0, 0);
		spec.width = PixelCount(bounds.Width());
		spec.height = PixelCount(bounds.Height());
	}
	// The image's left-top sits `offset` up and left of the pointer.
	BPoint pointer;
	uint32 buttons = 0;
	GetMouse(&pointer, &buttons, false);
	StartDrag(*this, *message, spec, pointer - offset, replyTo);
}

