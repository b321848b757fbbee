// Painter::DrawString: glyph coverage is first merged into one mask for the string (taking the
// maximum where glyphs overlap), then blended once, so a glyph never repaints a neighbour's
// pixels with its own faint edge. MergeCoverage is the one place masks are made; the strings
// this thread drew last keep theirs, so drawing one again is only the blend.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "kit/interface/Font.h"
#include "kit/interface/FontEngine.h"
#include "kit/interface/Painter.h"

namespace kit {

// Merged coverage whose first cell lies `left` columns right of the pen and `top` rows below
// the baseline.
struct CoverageMask {
	int64 left = 0;
	int64 top = 0;
	int32 width = 0;    // 0: nothing to draw
	int32 height = 0;
	std::vector<uint8> cells;
};

namespace {

uint32 Mix(uint32 under, rgb_color over, uint32 coverage)
{
	auto mix = [coverage](uint32 u, uint32 o) {
		return (u * (255 - coverage) + o * coverage + 127) / 255;
	};
	return (mix(under >> 24, over.alpha) << 24) | (mix((under >> 16) & 0xff, over.red) << 16)
		| (mix((under >> 8) & 0xff, over.green) << 8) | mix(under & 0xff, over.blue);
}

// The 256 pixels a glyph edge can take between one low and one high colour: copying text
// blends each covered pixel from the low colour, so a look-up serves instead of the mix. Each
// thread keeps the tables of the last few colour pairs (a window's charts use a handful).
struct MixTable {
	uint32 low = 0;
	rgb_color high{};
	bool valid = false;
	uint32 pixels[256];
};

const uint32* MixTableOf(uint32 low, rgb_color high)
{
	thread_local MixTable tables[4];
	thread_local size_t next = 0;
	for (const MixTable& table : tables) {
		if (table.valid && table.low == low && table.high == high)
			return table.pixels;
	}
	MixTable& table = tables[next];
	next = (next + 1) % std::size(tables);
	table.low = low;
	table.high = high;
	table.valid = true;
	for (uint32 c = 0; c < 256; c++)
		table.pixels[c] = Mix(low, high, c);
	return table.pixels;
}

// Pixels relative to the pen, inclusive edges.
struct PenBox {
	int64 left = INT64_MAX;
	int64 top = INT64_MAX;
	int64 right = INT64_MIN;
	int64 bottom = INT64_MIN;

	bool IsEmpty() const { return left > right || top > bottom; }
	int64 Cells() const { return IsEmpty() ? 0 : (right - left + 1) * (bottom - top + 1); }
	PenBox Cut(const PenBox& other) const
	{
		return PenBox{std::max(left, other.left), std::max(top, other.top),
			std::min(right, other.right), std::min(bottom, other.bottom)};
	}
};

PenBox BoxOf(const std::vector<PlacedGlyph>& glyphs)
{
	PenBox box;
	for (const PlacedGlyph& g : glyphs) {
		int64 x = int64(g.penX) + g.image->left, y = -int64(g.image->top);
		box.left = std::min(box.left, x);
		box.top = std::min(box.top, y);
		box.right = std::max(box.right, x + g.image->width - 1);
		box.bottom = std::max(box.bottom, y + g.image->height - 1);
	}
	return box;
}

// The glyphs' coverage inside `box`, the largest where they overlap.
CoverageMask MergeCoverage(const std::vector<PlacedGlyph>& glyphs, const PenBox& box)
{
	CoverageMask mask;
	if (box.IsEmpty())
		return mask;
	mask.left = box.left;
	mask.top = box.top;
	mask.width = int32(box.right - box.left + 1);
	mask.height = int32(box.bottom - box.top + 1);
	mask.cells.assign(size_t(mask.width) * size_t(mask.height), 0);
	for (const PlacedGlyph& g : glyphs) {
		const GlyphImage& image = *g.image;
		int64 x = int64(g.penX) + image.left, y = -int64(image.top);
		PenBox part = box.Cut(PenBox{x, y, x + image.width - 1, y + image.height - 1});
		if (part.IsEmpty())
			continue;
		size_t columns = size_t(part.right - part.left + 1);
		for (int64 row = part.top; row <= part.bottom; row++) {
			uint8* cells = &mask.cells[size_t(row - box.top) * size_t(mask.width)
				+ size_t(part.left - box.left)];
			const uint8* glyphRow = &image.coverage[size_t(row - y) * size_t(image.width)
				+ size_t(part.left - x)];
			for (size_t column = 0; column < columns; column++)
				cells[column] = std::max(cells[column], glyphRow[column]);
		}
	}
	return mask;
}

// A string drawn lately: its mask, uncut, so that it serves wherever the string goes next.
struct KeptString {
	BFont font;
	std::string text;
	float advance = 0;
	CoverageMask mask;
};

constexpr size_t kKeptStrings = 32;
// A larger string is not kept: its mask is merged anew, cut to the buffer, at every draw.
constexpr int64 kMaxKeptCells = 32 * 1024;

// The strings this thread drew last, the latest first. Windows draw the same titles and
// values at every refresh, and the layout (the engine's lock, a glyph lookup a character) and
// the merge cost more than the blend.
class KeptStrings {
public:
	static KeptStrings& OfThisThread()
	{
		thread_local KeptStrings kept;
		return kept;
	}

	// The kept string, now the latest; null if it is not kept.
	const KeptString* Find(const BFont& font, std::string_view text)
	{
		for (size_t i = 0; i < fStrings.size(); i++) {
			if (fStrings[i].text == text && fStrings[i].font == font) {
				std::rotate(fStrings.begin(), fStrings.begin() + long(i),
					fStrings.begin() + long(i) + 1);
				return &fStrings.front();
			}
		}
		return nullptr;
	}

	// Keeps the string in place of the one drawn longest ago; valid until the next call.
	const KeptString& Keep(const BFont& font, std::string_view text, float advance,
		CoverageMask mask)
	{
		if (fStrings.size() >= kKeptStrings)
			fStrings.pop_back();
		fStrings.insert(fStrings.begin(),
			KeptString{font, std::string(text), advance, std::move(mask)});
		return fStrings.front();
	}

private:
	std::vector<KeptString> fStrings;
};

}  // namespace

float Painter::DrawString(const char* string, int32 length, BPoint baseline, const BFont& font,
	const escapement_delta* delta)
{
	if (string == nullptr || length <= 0)
		return 0;
	const char* end = static_cast<const char*>(std::memchr(string, '\0', size_t(length)));
	std::string_view text(string, end != nullptr ? size_t(end - string) : size_t(length));
	int32 penX = 0, penY = 0;
	const bool drawn = fTarget.bits != nullptr && ToPixel(baseline, &penX, &penY);

	// Spaced strings are not kept: the deltas are not part of the key.
	KeptStrings& kept = KeptStrings::OfThisThread();
	if (delta == nullptr) {
		if (const KeptString* hit = kept.Find(font, text)) {
			if (drawn)
				BlendMask(hit->mask, penX, penY, font);
			return hit->advance;
		}
	}
	std::vector<PlacedGlyph> glyphs;
	float advance = FontEngine::Default().Layout(font, text.data(), int32(text.size()), delta,
		&glyphs);
	PenBox box = BoxOf(glyphs);
	if (delta == nullptr && box.Cells() <= kMaxKeptCells) {
		const KeptString& fresh = kept.Keep(font, text, advance, MergeCoverage(glyphs, box));
		if (drawn)
			BlendMask(fresh.mask, penX, penY, font);
		return advance;
	}
	// Only the part inside the buffer is merged, so the mask stays small whatever the string.
	if (drawn) {
		PenBox buffer{-int64(penX), -int64(penY), int64(fTarget.width) - 1 - penX,
			int64(fTarget.height) - 1 - penY};
		BlendMask(MergeCoverage(glyphs, box.Cut(buffer)), penX, penY, font);
	}
	return advance;
}

void Painter::BlendMask(const CoverageMask& mask, int32 penX, int32 penY, const BFont& font)
{
	if (mask.width == 0)
		return;
	int64 maskLeft = int64(penX) + mask.left, maskTop = int64(penY) + mask.top;
	clipping_rect box{int32(std::max<int64>(maskLeft, 0)), int32(std::max<int64>(maskTop, 0)),
		int32(std::min<int64>(maskLeft + mask.width - 1, fTarget.width - 1)),
		int32(std::min<int64>(maskTop + mask.height - 1, fTarget.height - 1))};
	if (box.left > box.right || box.top > box.bottom)
		return;
	bool mono = (font.Flags() & B_DISABLE_ANTIALIASING) != 0;
	uint32 high = PixelOf(fHigh);
	uint32 low = PixelOf(fLow);
	if (!mono && fMode == B_OP_COPY) {
		// What every refresh draws: a look-up for each covered pixel, nothing else.
		const uint32* copied = MixTableOf(low, fHigh);
		ForEachClipRect(box, [&](clipping_rect r) {
			for (int32 y = r.top; y <= r.bottom; y++) {
				uint32* row = PixelAt(0, y);
				const uint8* coverage = &mask.cells[size_t(y - maskTop) * size_t(mask.width)
					+ size_t(r.left - maskLeft)];
				for (int32 x = r.left; x <= r.right; x++, coverage++) {
					if (uint32 c = *coverage; c != 0)
						row[x] = c == 255 ? high : copied[c];
				}
			}
		});
		return;
	}
	ForEachClipRect(box, [&](clipping_rect r) {
		for (int32 y = r.top; y <= r.bottom; y++) {
			uint32* row = PixelAt(0, y);
			const uint8* coverage = &mask.cells[size_t(y - maskTop) * size_t(mask.width)];
			for (int32 x = r.left; x <= r.right; x++) {
				uint32 c = coverage[size_t(x - maskLeft)];
				if (c == 0)
					continue;
				if (mono || c == 255)
					row[x] = high;
				else if (fMode == B_OP_COPY)
					row[x] = Mix(low, fHigh, c);
				else
					row[x] = Mix(row[x], fHigh, c);
			}
		}
	});
}

}  // namespace kit
