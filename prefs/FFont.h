// FFont: a font that travels as a fixed 152-byte 'FONt' record in settings and drops, with a
// mask saying which of its attributes the record is meant to carry. Applying a record to
// another font (UpdateTo) changes only the attributes its mask names. Every field of the
// record is written whatever the mask.
//
// Record layout (numbers big-endian): mask u32 at 0, size f32 at 4, shear f32 at 8, rotation
// f32 at 12, flags u32 at 16, face u16 at 20, spacing u8 at 22, encoding u8 at 23, family at
// 24 and style at 88 (64 bytes each, zero-terminated, the rest zero).
//
// Records come from files and other processes: Unflatten reads each name no further than its
// slot and brings every attribute into range, so a hostile record gives a sound font. A family
// the system lacks keeps its name (so it is saved back unchanged) and draws with the fallback.
// A plain value like BFont; no thread affinity.
#pragma once

#include "kit/interface/Font.h"
#include "kit/support/Flattenable.h"

class BMessage;

class FFont : public BFont, public BFlattenable {
public:
	static constexpr ssize_t kRecordSize = 152;

	// The plain font, mask B_FONT_ALL.
	FFont();
	// A copy of the font, mask B_FONT_ALL; a null pointer gives the plain font.
	explicit FFont(const BFont& font);
	explicit FFont(const BFont* font);
	// A copy of the font and its mask; a null pointer gives the plain font, mask B_FONT_ALL.
	FFont(const FFont& font) = default;
	explicit FFont(const FFont* font);
	~FFont() override = default;

	FFont& operator=(const FFont& font) = default;
	// Copies the font; the mask becomes B_FONT_ALL.
	FFont& operator=(const BFont& font);

	// Only the low 8 bits (the B_FONT_* attribute bits) have a meaning.
	uint32 Mask() const { return mask; }
	void SetMask(uint32 bits) { mask = bits; }

	bool IsFixedSize() const override { return true; }
	type_code TypeCode() const override { return B_FONT_TYPE; }
	ssize_t FlattenedSize() const override { return kRecordSize; }
	// B_BAD_VALUE, writing nothing, when `size` is under kRecordSize.
	status_t Flatten(void* buffer, ssize_t size) const override;
	bool AllowsTypeCode(type_code code) const override { return code == B_FONT_TYPE; }
	// B_BAD_TYPE for another type, B_BAD_VALUE for fewer than kRecordSize bytes; the font is
	// then unchanged. Otherwise the font becomes the plain font with every attribute of the
	// record applied (whatever its mask), takes the record's mask, and B_OK comes back even
	// when the record names a family the system lacks.
	status_t Unflatten(type_code code, const void* buffer, ssize_t size) override;

	// Applies the attributes named by (`bits` & Mask()) to `target`; all eight at once assign
	// the whole font. A null target is left alone.
	void UpdateTo(BFont* target, uint32 bits = B_FONT_ALL) const;
	// The same; the target's mask then gains the applied bits.
	void UpdateTo(FFont* target, uint32 bits = B_FONT_ALL) const;
	// The reverse of UpdateTo: `source` applies (`bits` & its mask) to this font.
	void UpdateFrom(const FFont* source, uint32 bits = B_FONT_ALL);

private:
	uint32 mask;
};

// Adds one fixed-size 'FONt' item `name` holding the font's record. A plain BFont is stored
// with mask B_FONT_ALL. B_BAD_VALUE for a null message or font.
status_t AddMessageFont(BMessage* message, const char* name, const FFont* font);
status_t AddMessageFont(BMessage* message, const char* name, const BFont* font);
// Reads item `index` of the 'FONt' entry `name`. An FFont becomes the stored font with the
// stored mask; a BFont changes only the attributes the stored mask names. B_BAD_VALUE for a
// null message or font, otherwise the message's FindFlat result; on error the font is unchanged.
status_t FindMessageFont(const BMessage* message, const char* name, int32 index, FFont* font);
status_t FindMessageFont(const BMessage* message, const char* name, int32 index, BFont* font);
