// Drawing commands with coordinates, sizes and strings taken from the input, run on a small
// buffer behind a clipping region: whatever the numbers (NaN, huge, negative), no write may
// leave the buffer (ASan watches the guard rows around it) and no call may crash or hang.
#include <cstring>
#include <vector>

#include "kit/interface/Bitmap.h"
#include "kit/interface/Font.h"
#include "kit/interface/Painter.h"
#include "kit/interface/Region.h"

namespace {

class Reader {
public:
	Reader(const uint8_t* data, size_t size) : fData(data), fSize(size) {}
	bool Done() const { return fOffset >= fSize; }
	uint8_t Byte() { return fOffset < fSize ? fData[fOffset++] : 0; }
	float Float()
	{
		// Mostly small coordinates, sometimes any bit pattern.
		uint8_t kind = Byte();
		if (kind < 200)
			return float(int8_t(Byte())) / 4;
		uint32_t bits = 0;
		for (int i = 0; i < 4; i++)
			bits = bits << 8 | Byte();
		float value;
		std::memcpy(&value, &bits, sizeof(value));
		return value;
	}
	BPoint Point() { return BPoint(Float(), Float()); }
	BRect Rect() { return BRect(Float(), Float(), Float(), Float()); }

private:
	const uint8_t* fData;
	size_t fSize;
	size_t fOffset = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	constexpr int32 kWidth = 16, kHeight = 12;
	// The buffer sits between two guard rows: a stray write either changes a guard (checked
	// at the end) or leaves the allocation (ASan).
	std::vector<uint32> storage(size_t(kWidth) * (kHeight + 2), 0x5a5a5a5a);
	kit::PixelBuffer buffer{storage.data() + kWidth, kWidth, kHeight, kWidth * 4};
	Reader in(data, size);
	BRegion clip(in.Rect());
	clip.Include(in.Rect());
	clip.Exclude(in.Rect());
	kit::Painter painter(buffer, in.Point(), in.Byte() & 1 ? &clip : nullptr);
	BFont font;
	std::vector<uint32> sourcePixels(6 * 5, B_TRANSPARENT_MAGIC_RGBA32);
	kit::PixelBuffer source{sourcePixels.data(), 6, 5, 6 * 4};

	for (int step = 0; step < 64 && !in.Done(); step++) {
		painter.SetDrawingMode(drawing_mode(in.Byte() % (B_OP_ALPHA + 1)));
		painter.SetHighColor(rgb_color{in.Byte(), in.Byte(), in.Byte(), in.Byte()});
		switch (in.Byte() % 11) {
			case 0: painter.FillRect(in.Rect(), B_MIXED_COLORS); break;
			case 1: painter.StrokeRect(in.Rect()); break;
			case 2: painter.StrokeLine(in.Point(), in.Point()); break;
			case 3: painter.FillRegion(clip); break;
			case 4: painter.FillEllipse(in.Rect()); break;
			case 5: painter.StrokeEllipse(in.Rect()); break;
			case 6: painter.FillTriangle(in.Point(), in.Point(), in.Point()); break;
			case 7: painter.DrawBitmap(source, in.Rect(), in.Rect()); break;
			case 8: painter.CopyBits(in.Rect(), in.Rect()); break;
			case 9: {
				font.SetSize(in.Float());
				font.SetShear(in.Float());
				font.SetFlags(in.Byte() & 1 ? B_DISABLE_ANTIALIASING : 0);
				char text[9] = {};
				for (int i = 0; i < 8; i++)
					text[i] = char(in.Byte());
				painter.DrawString(text, 8, in.Point(), font);
				break;
			}
			default: {
				BBitmap bitmap(in.Rect(), B_RGB32);
				if (bitmap.InitCheck() == B_OK && bitmap.BitsLength() <= 4096)
					painter.DrawBitmap(bitmap, in.Rect(), in.Rect());
				break;
			}
		}
	}
	for (int32 x = 0; x < kWidth; x++) {
		if (storage[size_t(x)] != 0x5a5a5a5a
			|| storage[size_t(kWidth) * (kHeight + 1) + size_t(x)] != 0x5a5a5a5a)
			__builtin_trap();
	}
	return 0;
}
