// Painter::DrawString: glyph coverage is first merged into one mask for the whole string
// (taking the maximum where glyphs overlap), then blended once, so a glyph never repaints a
// neighbour's pixels with its own faint edge.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "kit/interface/Font.h"
#include "kit/interface/FontEngine.h"
#include "kit/interface/Painter.h"

namespace kit {

// A string's merged coverage, laid out once: windows draw the same titles and values at
// every refresh, and the layout (the engine's lock, a glyph lookup a character) and the merge
// cost more than the blend. The box is relative to the pen, uncut.
struct GlyphRun {
	BFont font;
	std::string text;
	float advance = 0;
	int32 left = 0;
	int32 top = 0;
	int32 width = 0;    // 0: nothing to draw
	int32 height = 0;
	std::vector<uint8> coverage;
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

constexpr size_t kKeptRuns = 32;
// Longer strings take the cut path below, whose mask never outgrows the buffer.
constexpr int64 kMaxRunCells = 32 * 1024;

// The runs this thread drew last, the latest first.
std::vector<GlyphRun>& KeptRuns()
{
	thread_local std::vector<GlyphRun> runs;
	return runs;
}

// The run of `text` in `font`, laid out now unless kept; null when it is too large to keep.
const GlyphRun* RunOf(const BFont& font, const char* text, size_t length)
{
	std::vector<GlyphRun>& runs = KeptRuns();
	for (size_t i = 0; i < runs.size(); i++) {
		if (runs[i].text.size() == length && runs[i].font == font
			&& std::memcmp(runs[i].text.data(), text, length) == 0) {
			std::rotate(runs.begin(), runs.begin() + long(i), runs.begin() + long(i) + 1);
			return &runs.front();
		}
	}
	GlyphRun run;
	std::vector<PlacedGlyph> glyphs;
	run.advance = FontEngine::Default().Layout(font, text, int32(length), nullptr, &glyphs);
	if (!glyphs.empty()) {
		int64 left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
		for (const PlacedGlyph& g : glyphs) {
			int64 x = int64(g.penX) + g.image->left, y = -int64(g.image->top);
			left = std::min(left, x);
			top = std::min(top, y);
			right = std::max(right, x + g.image->width - 1);
			bottom = std::max(bottom, y + g.image->height - 1);
		}
		if ((right - left + 1) * (bottom - top + 1) > kMaxRunCells)
			return nullptr;
		run.left = int32(left);
		run.top = int32(top);
		run.width = int32(right - left + 1);
		run.height = int32(bottom - top + 1);
		run.coverage.assign(size_t(run.width) * size_t(run.height), 0);
		for (const PlacedGlyph& g : glyphs) {
			int64 gx = int64(g.penX) + g.image->left - left, gy = -int64(g.image->top) - top;
			for (int32 row = 0; row < g.image->height; row++) {
				uint8* cells = &run.coverage[size_t(gy + row) * size_t(run.width) + size_t(gx)];
				const uint8* glyphRow = &g.image->coverage[size_t(row) * g.image->width];
				for (int32 column = 0; column < g.image->width; column++)
					cells[column] = std::max(cells[column], glyphRow[column]);
			}
		}
	}
	run.font = font;
	run.text.assign(text, length);
	if (runs.size() >= kKeptRuns)
		runs.pop_back();
	runs.insert(runs.begin(), std::move(run));
	return &runs.front();
}

}  // namespace

float Painter::DrawString(const char* string, int32 length, BPoint baseline, const BFont& font,
	const escapement_delta* delta)
{
	if (delta == nullptr && string != nullptr && length > 0) {
		const char* end = static_cast<const char*>(std::memchr(string, '\0', size_t(length)));
		size_t used = end != nullptr ? size_t(end - string) : size_t(length);
		if (const GlyphRun* run = RunOf(font, string, used)) {
			DrawRun(*run, baseline, font);
			return run->advance;
		}
	}
	std::vector<PlacedGlyph> glyphs;
	float advance = FontEngine::Default().Layout(font, string, length, delta, &glyphs);
	int32 penX, penY;
	if (glyphs.empty() || fTarget.bits == nullptr || !ToPixel(baseline, &penX, &penY))
		return advance;

	// The string's box, cut to the buffer so that the mask stays small whatever the string.
	int64 left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
	for (const PlacedGlyph& g : glyphs) {
		int64 x = int64(penX) + g.penX + g.image->left, y = int64(penY) - g.image->top;
		left = std::min(left, x);
		top = std::min(top, y);
		right = std::max(right, x + g.image->width - 1);
		bottom = std::max(bottom, y + g.image->height - 1);
	}
	left = std::max<int64>(left, 0);
	top = std::max<int64>(top, 0);
	right = std::min<int64>(right, fTarget.width - 1);
	bottom = std::min<int64>(bottom, fTarget.height - 1);
	if (left > right || top > bottom)
		return advance;
	clipping_rect box{int32(left), int32(top), int32(right), int32(bottom)};
	int32 boxWidth = box.right - box.left + 1;
	std::vector<uint8> mask(size_t(boxWidth) * size_t(box.bottom - box.top + 1));
	for (const PlacedGlyph& g : glyphs) {
		int64 gx = int64(penX) + g.penX + g.image->left, gy = int64(penY) - g.image->top;
		for (int32 row = 0; row < g.image->height; row++) {
			int64 y = gy + row;
			if (y < box.top || y > box.bottom)
				continue;
			for (int32 column = 0; column < g.image->width; column++) {
				int64 x = gx + column;
				if (x < box.left || x > box.right)
					continue;
				uint8& cell = mask[size_t(y - box.top) * boxWidth + size_t(x - box.left)];
				cell = std::max(cell, g.image->coverage[size_t(row) * g.image->width + column]);
			}
		}
	}

	BlendCoverage(mask.data(), boxWidth, box.left, box.top, box, font);
	return advance;
}

void Painter::DrawRun(const GlyphRun& run, BPoint baseline, const BFont& font)
{
	int32 penX, penY;
	if (run.width == 0 || fTarget.bits == nullptr || !ToPixel(baseline, &penX, &penY))
		return;
	int64 left = int64(penX) + run.left, top = int64(penY) + run.top;
	clipping_rect box{int32(std::max<int64>(left, 0)), int32(std::max<int64>(top, 0)),
		int32(std::min<int64>(left + run.width - 1, fTarget.width - 1)),
		int32(std::min<int64>(top + run.height - 1, fTarget.height - 1))};
	if (box.left > box.right || box.top > box.bottom)
		return;
	BlendCoverage(run.coverage.data(), run.width, left, top, box, font);
}

void Painter::BlendCoverage(const uint8* mask, int32 maskWidth, int64 maskLeft, int64 maskTop,
	clipping_rect box, const BFont& font)
{
	bool mono = (font.Flags() & B_DISABLE_ANTIALIASING) != 0;
	uint32 high = PixelOf(fHigh);
	uint32 low = PixelOf(fLow);
	const uint32* copied = !mono && fMode == B_OP_COPY ? MixTableOf(low, fHigh) : nullptr;
	ForEachClipRect(box, [&](clipping_rect r) {
		for (int32 y = r.top; y <= r.bottom; y++) {
			uint32* row = PixelAt(0, y);
			const uint8* coverage = &mask[size_t(y - maskTop) * size_t(maskWidth)];
			for (int32 x = r.left; x <= r.right; x++) {
				uint32 c = coverage[size_t(x - maskLeft)];
				if (c == 0)
					continue;
				if (mono || c == 255)
					row[x] = high;
				else if (copied != nullptr)
					row[x] = copied[c];
				else
					row[x] = Mix(row[x], fHigh, c);
			}
		}
	});
}

}  // namespace kit
