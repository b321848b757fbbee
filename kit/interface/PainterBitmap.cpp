// Painter: drawing bitmaps and moving pixels within the target (CopyBits), both by nearest
// neighbour so that every colour word arrives unchanged.
#include <algorithm>
#include <vector>

#include "kit/interface/Bitmap.h"
#include "kit/interface/Painter.h"

namespace kit {

namespace {

// Source index (0 .. sourceCount - 1) for destination index i of destCount: the source pixel
// under the centre of the destination pixel.
int64 MapIndex(int64 i, int64 sourceCount, int64 destCount)
{
	return (2 * i + 1) * sourceCount / (2 * destCount);
}

const uint32* SourceRow(const PixelBuffer& source, int64 y)
{
	return reinterpret_cast<const uint32*>(
		reinterpret_cast<const uint8*>(source.bits) + y * source.bytesPerRow);
}

uint32 BlendAlpha(uint32 under, uint32 over)
{
	uint32 alpha = over >> 24;
	auto mix = [alpha](uint32 u, uint32 o) { return (u * (255 - alpha) + o * alpha + 127) / 255; };
	uint32 b = mix(under & 0xff, over & 0xff);
	uint32 g = mix((under >> 8) & 0xff, (over >> 8) & 0xff);
	uint32 r = mix((under >> 16) & 0xff, (over >> 16) & 0xff);
	return (under & 0xff000000u) | (r << 16) | (g << 8) | b;
}

bool Usable(const PixelBuffer& buffer)
{
	return buffer.bits != nullptr && buffer.width > 0 && buffer.height > 0
		&& int64(buffer.bytesPerRow) >= int64(buffer.width) * 4;
}

}  // namespace

void Painter::Blit(const PixelBuffer& source, clipping_rect srcRect, clipping_rect dstRect,
	bool skipMagic, bool alpha)
{
	if (!Usable(source) || !srcRect.IsValid() || !dstRect.IsValid())
		return;
	int64 srcW = int64(srcRect.right) - srcRect.left + 1;
	int64 srcH = int64(srcRect.bottom) - srcRect.top + 1;
	int64 dstW = int64(dstRect.right) - dstRect.left + 1;
	int64 dstH = int64(dstRect.bottom) - dstRect.top + 1;
	if (srcW == dstW && srcH == dstH) {
		BlitUnscaled(source, srcRect, dstRect, skipMagic, alpha);
		return;
	}
	ForEachClipRect(dstRect, [&](clipping_rect r) {
		// Columns are mapped once per clipping rectangle; -1 marks "outside the source".
		std::vector<int32> columns(size_t(r.right - r.left + 1));
		for (int32 x = r.left; x <= r.right; x++) {
			int64 sx = srcRect.left + MapIndex(x - dstRect.left, srcW, dstW);
			columns[size_t(x - r.left)] = (sx >= 0 && sx < source.width) ? int32(sx) : -1;
		}
		for (int32 y = r.top; y <= r.bottom; y++) {
			int64 sy = srcRect.top + MapIndex(y - dstRect.top, srcH, dstH);
			if (sy < 0 || sy >= source.height)
				continue;
			const uint32* from = SourceRow(source, sy);
			uint32* to = PixelAt(r.left, y);
			for (size_t i = 0; i < columns.size(); i++) {
				if (columns[i] < 0)
					continue;
				uint32 pixel = from[columns[i]];
				if (skipMagic && pixel == B_TRANSPARENT_MAGIC_RGBA32)
					continue;
				to[i] = alpha ? BlendAlpha(to[i], pixel) : pixel;
			}
		}
	});
}

void Painter::BlitUnscaled(const PixelBuffer& source, clipping_rect srcRect,
	clipping_rect dstRect, bool skipMagic, bool alpha)
{
	int64 dx = int64(srcRect.left) - dstRect.left, dy = int64(srcRect.top) - dstRect.top;
	// Only the part whose source exists is drawn.
	clipping_rect reachable{int32(std::max<int64>(dstRect.left, -dx)),
		int32(std::max<int64>(dstRect.top, -dy)),
		int32(std::min<int64>(dstRect.right, source.width - 1 - dx)),
		int32(std::min<int64>(dstRect.bottom, source.height - 1 - dy))};
	ForEachClipRect(reachable, [&](clipping_rect r) {
		int32 count = r.right - r.left + 1;
		for (int32 y = r.top; y <= r.bottom; y++) {
			const uint32* from = SourceRow(source, y + dy) + (r.left + dx);
			uint32* to = PixelAt(r.left, y);
			if (!skipMagic && !alpha) {
				std::copy_n(from, count, to);
				continue;
			}
			for (int32 i = 0; i < count; i++) {
				uint32 pixel = from[i];
				if (skipMagic && pixel == B_TRANSPARENT_MAGIC_RGBA32)
					continue;
				to[i] = alpha ? BlendAlpha(to[i], pixel) : pixel;
			}
		}
	});
}

void Painter::DrawBitmap(const PixelBuffer& source, BRect sourceRect, BRect destRect)
{
	clipping_rect src = BRegion::ToClipping(sourceRect);
	clipping_rect dst;
	if (!src.IsValid() || !ToPixels(destRect, &dst))
		return;
	Blit(source, src, dst, true, fMode == B_OP_ALPHA);
}

void Painter::DrawBitmap(const BBitmap& bitmap, BRect sourceRect, BRect destRect)
{
	BRect bounds = bitmap.Bounds();
	sourceRect.OffsetBy(-bounds.left, -bounds.top);
	DrawBitmap(bitmap.Buffer(), sourceRect, destRect);
}

void Painter::CopyBits(BRect source, BRect dest)
{
	clipping_rect src, dst;
	if (fTarget.bits == nullptr || !ToPixels(source, &src) || !ToPixels(dest, &dst))
		return;
	clipping_rect inside{std::max(src.left, 0), std::max(src.top, 0),
		std::min(src.right, fTarget.width - 1), std::min(src.bottom, fTarget.height - 1)};
	if (!inside.IsValid())
		return;
	// A snapshot of the source makes every overlap (and scaling) come out as if all pixels
	// were read before any was written; it costs one copy of a chart-sized area.
	int32 width = inside.right - inside.left + 1;
	int32 height = inside.bottom - inside.top + 1;
	std::vector<uint32> snapshot(size_t(width) * size_t(height));
	for (int32 y = 0; y < height; y++)
		std::copy_n(PixelAt(inside.left, inside.top + y), width, &snapshot[size_t(y) * width]);
	PixelBuffer copy{snapshot.data(), width, height, width * 4};
	clipping_rect local{src.left - inside.left, src.top - inside.top, src.right - inside.left,
		src.bottom - inside.top};
	Blit(copy, local, dst, false, false);
}

}  // namespace kit
