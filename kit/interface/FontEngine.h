// kit::FontEngine: the process's one FreeType library, the faces fontconfig picked for each
// family and style asked for, and the rendered glyphs. BFont measures and Painter draws through
// it. Every call takes the engine's mutex, so windows drawing from several threads share the
// caches; glyphs are handed out as shared_ptr<const>, so a cache purge never pulls pixels from
// under a thread that is drawing them.
//
// Start reading at Layout(): it turns a string into glyphs placed on integer pixel positions
// (hinted advances), the single source of both StringWidth and DrawString.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/support/SupportDefs.h"

class BFont;
struct escapement_delta;

namespace kit {

// One rendered glyph: coverage 0..255 per pixel, rows top to bottom.
struct GlyphImage {
	int32 left = 0;     // column of the image's left edge, relative to the pen
	int32 top = 0;      // rows from the image's top row up to the baseline
	int32 width = 0;
	int32 height = 0;
	bool mono = false;  // every coverage is 0 or 255 (antialiasing off)
	std::vector<uint8> coverage;
};

struct PlacedGlyph {
	std::shared_ptr<const GlyphImage> image;
	int32 penX = 0;     // pen position of this glyph, pixels from the string's start
};

struct FontMetrics {
	float ascent = 0;
	float descent = 0;
	float leading = 0;
	bool fixed = false;
};

class FontEngine {
public:
	static FontEngine& Default();

	FontEngine();
	~FontEngine();
	FontEngine(const FontEngine&) = delete;
	FontEngine& operator=(const FontEngine&) = delete;

	// Decodes the string in the font's encoding and places its glyphs. `glyphs` may be null
	// (measuring only). Returns the pen advance in pixels, deltas included. Without any usable
	// face (no fonts installed) the advance is estimated and no glyphs come back.
	float Layout(const BFont& font, const char* string, int32 length,
		const escapement_delta* delta, std::vector<PlacedGlyph>* glyphs);
	FontMetrics Metrics(const BFont& font);
	// The family and style names of the installed face that draws `font`: the closest one
	// when fontconfig lacks the font's family. Empty when no face is installed.
	void DrawingFace(const BFont& font, std::string* family, std::string* style);

	// Whether fontconfig has this exact family (case-insensitive) and, if `style` is non-empty,
	// that style of it.
	bool HasFamily(const char* family, const char* style);
	// The style of `family` whose weight and slant are closest to the face bits; empty if the
	// family is unknown.
	std::string StyleForFace(const char* family, uint16 face);
	// Installed families (sorted, no duplicates), and the styles of one family.
	std::vector<std::string> Families();
	std::vector<std::string> Styles(const char* family);
	bool FamilyIsFixed(const char* family);

private:
	struct State;
	std::unique_ptr<State> fState;
};

// Decodes one code point of UTF-8 at `*cursor` (stopping at `end`), advancing the cursor by
// at least one byte. Malformed sequences, overlong forms and surrogates give U+FFFD.
uint32 DecodeUtf8(const char** cursor, const char* end);

}  // namespace kit
