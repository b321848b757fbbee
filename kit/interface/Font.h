// BFont: a font as a value of nine attributes (family and style, size, shear, rotation,
// spacing, encoding, face, flags), plus measuring. The font keeps the family and style names it
// was given even when the system lacks them (settings store those names); drawing and
// measuring then use the closest installed family (FontEngine.cpp says how it is chosen).
// Faces are found through fontconfig and rendered with FreeType by kit::FontEngine, which
// caches faces and glyphs for every thread.
//
// Sizes are pixels: a 15-point font has a 15-pixel em. A BFont is a plain value (no pointers,
// no lock), copied freely; measuring may be called from any thread.
#pragma once

#include "kit/support/SupportDefs.h"

typedef char font_family[64];
typedef char font_style[64];

// Attribute masks: which attributes a font record or SetFamilyAndStyle-like call carries.
enum : uint32 {
	B_FONT_FAMILY_AND_STYLE = 0x00000001,
	B_FONT_SIZE = 0x00000002,
	B_FONT_SHEAR = 0x00000004,
	B_FONT_ROTATION = 0x00000008,
	B_FONT_SPACING = 0x00000010,
	B_FONT_ENCODING = 0x00000020,
	B_FONT_FACE = 0x00000040,
	B_FONT_FLAGS = 0x00000080,
	B_FONT_ALL = 0x000000FF,
};

// Face bits.
enum : uint16 {
	B_ITALIC_FACE = 0x0001,
	B_UNDERSCORE_FACE = 0x0002,
	B_NEGATIVE_FACE = 0x0004,
	B_OUTLINED_FACE = 0x0008,
	B_STRIKEOUT_FACE = 0x0010,
	B_BOLD_FACE = 0x0020,
	B_REGULAR_FACE = 0x0040,
	B_CONDENSED_FACE = 0x0080,
	B_LIGHT_FACE = 0x0100,
	B_HEAVY_FACE = 0x0200,
};

// Spacing modes. FIXME: every mode lays glyphs out by their hinted advances (B_BITMAP_SPACING).
enum : uint8 {
	B_CHAR_SPACING = 0,
	B_STRING_SPACING = 1,
	B_BITMAP_SPACING = 2,
	B_FIXED_SPACING = 3,
};

// Character encodings of the strings given to a font. UTF-8 and ISO 8859-1 are decoded;
// FIXME: the other encodings are read as UTF-8.
enum : uint8 {
	B_UNICODE_UTF8 = 0,
	B_ISO_8859_1 = 1,
	B_ISO_8859_2 = 2,
	B_ISO_8859_3 = 3,
	B_ISO_8859_4 = 4,
	B_ISO_8859_5 = 5,
	B_ISO_8859_6 = 6,
	B_ISO_8859_7 = 7,
	B_ISO_8859_8 = 8,
	B_ISO_8859_9 = 9,
	B_ISO_8859_10 = 10,
	B_MACINTOSH_ROMAN = 11,
};

// Flags. B_DISABLE_ANTIALIASING renders glyphs as one-bit masks drawn in the high colour only.
enum : uint32 {
	B_DISABLE_ANTIALIASING = 0x00000001,
	B_FORCE_ANTIALIASING = 0x00000002,
};

// Font family/style flags returned by get_font_family and get_font_style.
enum : uint32 {
	B_IS_FIXED = 0x00000001,
	B_HAS_TUNED_FONT = 0x00010000,
};

// Pixels above the baseline, below it, and between one line's descent and the next ascent.
struct font_height {
	float ascent;
	float descent;
	float leading;
};

// Extra space added after each glyph (nonspace) and after each space character (space).
struct escapement_delta {
	float nonspace;
	float space;
};

class BFont {
public:
	// The plain font: "DejaVu Sans" "Book", 12 pixels, shear 90 (upright), rotation 0,
	// B_BITMAP_SPACING, B_UNICODE_UTF8, B_REGULAR_FACE, flags 0.
	BFont();
	BFont(const BFont& font) = default;
	// A copy of `font`; a null pointer gives the plain font.
	explicit BFont(const BFont* font);
	BFont& operator=(const BFont& font) = default;
	// Every attribute equal (names compared as given).
	bool operator==(const BFont& other) const;
	bool operator!=(const BFont& other) const { return !(*this == other); }

	// Stores the names as given (cut to at most 63 bytes, at a UTF-8 character boundary; no
	// more than 64 bytes of either name are read). B_OK when fontconfig has exactly this
	// family (and style, if not null), B_NAME_NOT_FOUND otherwise: the names are kept all the
	// same and drawing uses the fallback face. A null family keeps the current family; a null
	// style picks the family's regular style. The face follows the style's weight and slant.
	status_t SetFamilyAndStyle(const font_family family, const font_style style);
	// Sets family and style from a code returned by FamilyAndStyle() in this process; an
	// unknown code changes nothing.
	void SetFamilyAndStyle(uint32 code);
	// The family's style closest to `face` (bold, italic); the face is stored as given.
	status_t SetFamilyAndFace(const font_family family, uint16 face);
	// Null pointers are skipped.
	void GetFamilyAndStyle(font_family* family, font_style* style) const;
	// A process-wide code naming this family and style pair (not stable across processes).
	uint32 FamilyAndStyle() const;

	// Non-finite values are ignored. Size is clamped to [0, kMaxSize]; shear to [45, 135].
	void SetSize(float size);
	void SetShear(float shear);
	void SetRotation(float rotation);
	void SetSpacing(uint8 spacing) { fSpacing = spacing; }
	void SetEncoding(uint8 encoding) { fEncoding = encoding; }
	// Stores the face bits and, unless the current style already shows them, moves the style
	// to the family's closest one (bold, italic).
	void SetFace(uint16 face);
	void SetFlags(uint32 flags) { fFlags = flags; }

	float Size() const { return fSize; }
	float Shear() const { return fShear; }
	float Rotation() const { return fRotation; }
	uint8 Spacing() const { return fSpacing; }
	uint8 Encoding() const { return fEncoding; }
	uint16 Face() const { return fFace; }
	uint32 Flags() const { return fFlags; }

	// The pen advance of drawing the string (the same figure DrawString returns), in pixels.
	// A null string measures 0; `length` is in bytes, cut at a terminating zero.
	float StringWidth(const char* string) const;
	float StringWidth(const char* string, int32 length) const;
	void GetStringWidths(const char* stringArray[], const int32 lengthArray[], int32 numStrings,
		float widthArray[]) const;
	void GetHeight(font_height* height) const;
	// True when the resolved face is monospaced.
	bool IsFixed() const;

	// Prints the attributes to standard output.
	void PrintToStream() const;

	static constexpr float kMaxSize = 1000;

private:
	friend struct FontDefaults;
	// Constant-initialised so the system fonts exist before any static constructor runs.
	constexpr BFont(const char* family, const char* style, uint16 face)
		: fFamily{}, fStyle{}, fSize(12), fShear(90), fRotation(0), fFlags(0), fFace(face),
		  fSpacing(B_BITMAP_SPACING), fEncoding(B_UNICODE_UTF8)
	{
		for (int i = 0; i < 63 && family[i] != '\0'; i++)
			fFamily[i] = family[i];
		for (int i = 0; i < 63 && style[i] != '\0'; i++)
			fStyle[i] = style[i];
	}

	font_family fFamily;
	font_style fStyle;
	float fSize;
	float fShear;
	float fRotation;
	uint32 fFlags;
	uint16 fFace;
	uint8 fSpacing;
	uint8 fEncoding;
};

// The system fonts: DejaVu Sans 12, DejaVu Sans Bold 12, DejaVu Sans Mono 12. Never null,
// valid from before main() and never deleted.
extern const BFont* be_plain_font;
extern const BFont* be_bold_font;
extern const BFont* be_fixed_font;

// The families and styles fontconfig knows, sorted by name. Out-of-range indices give
// B_BAD_VALUE; `flags` (may be null) receives B_IS_FIXED for monospaced ones.
int32 count_font_families();
status_t get_font_family(int32 index, font_family* name, uint32* flags = nullptr);
int32 count_font_styles(const font_family family);
status_t get_font_style(const font_family family, int32 index, font_style* name,
	uint32* flags = nullptr);

namespace kit {

// Copies the attributes of `source` that `mask` names to `target`, in the platform's order
// (family and style first, then size, shear, rotation, spacing, encoding, face, flags); with
// every bit of B_FONT_ALL set, the whole font is assigned. A null target is left alone.
void CopyFontAttributes(const BFont& source, uint32 mask, BFont* target);

}  // namespace kit
