// libFuzzer target: font records from settings files and drops. Arbitrary bytes are read as a
// record; the font must have every attribute in range and names cut within their slots, its
// own record must read back to the same font, and it must measure text. Seeds:
// fuzz/corpus/font_record/.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "kit/interface/FontEngine.h"
#include "prefs/FFont.h"

namespace {

void Check(bool condition)
{
	if (!condition)
		abort();
}

// Whether the stored name is the slot's text, or a cut of it that ends on a character boundary.
bool IsSlotName(const char* name, const uint8_t* slot)
{
	size_t length = strnlen(name, 64);
	Check(length <= 63);
	if (std::memcmp(name, slot, length) != 0)
		return false;
	size_t given = strnlen(reinterpret_cast<const char*>(slot), 64);
	if (length == given)
		return true;
	// A cut backs up over at most three continuation bytes, to the start of a character.
	return length >= 60 && ((slot[length] & 0xC0) != 0x80 || length == 60);
}

void CheckInRange(const FFont& font)
{
	Check(font.Size() >= 1 && font.Size() <= 1000);
	Check(font.Shear() >= 45 && font.Shear() <= 135);
	Check(font.Rotation() >= 0 && font.Rotation() < 360);
	Check(font.Spacing() <= B_FIXED_SPACING);
	Check(font.Encoding() <= B_MACINTOSH_ROMAN);
	Check((font.Face() & ~0x03FF) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	FFont font;
	font.SetMask(0x1234);
	if (font.Unflatten(B_FONT_TYPE, data, ssize_t(size)) != B_OK) {
		Check(size < size_t(FFont::kRecordSize));
		Check(font == FFont() && font.Mask() == 0x1234);
		return 0;
	}
	CheckInRange(font);
	font_family family;
	font_style style;
	font.GetFamilyAndStyle(&family, &style);
	Check(IsSlotName(family, data + 24));
	// The face may move the style to one of the family's own.
	Check(IsSlotName(style, data + 88) || kit::FontEngine::Default().HasFamily(family, style));

	uint8_t record[FFont::kRecordSize];
	Check(font.Flatten(record, sizeof(record)) == B_OK);
	FFont back;
	Check(back.Unflatten(B_FONT_TYPE, record, sizeof(record)) == B_OK);
	Check(static_cast<const BFont&>(back) == static_cast<const BFont&>(font));
	Check(back.Mask() == font.Mask());
	uint8_t again[FFont::kRecordSize];
	Check(back.Flatten(again, sizeof(again)) == B_OK);
	Check(std::memcmp(record, again, sizeof(record)) == 0);

	BFont target;
	font.UpdateTo(&target);
	float width = target.StringWidth("Kez 42%");
	Check(std::isfinite(width) && width >= 0);
	return 0;
}
