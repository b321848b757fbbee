// FFont's record: writing it, reading it back into range, and the message functions.
#include "prefs/FFont.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "kit/app/Message.h"

namespace {

constexpr size_t kMaskAt = 0;
constexpr size_t kSizeAt = 4;
constexpr size_t kShearAt = 8;
constexpr size_t kRotationAt = 12;
constexpr size_t kFlagsAt = 16;
constexpr size_t kFaceAt = 20;
constexpr size_t kSpacingAt = 22;
constexpr size_t kEncodingAt = 23;
constexpr size_t kFamilyAt = 24;
constexpr size_t kStyleAt = 88;
constexpr size_t kNameSlot = 64;

constexpr uint16 kKnownFaces = B_ITALIC_FACE | B_UNDERSCORE_FACE | B_NEGATIVE_FACE
	| B_OUTLINED_FACE | B_STRIKEOUT_FACE | B_BOLD_FACE | B_REGULAR_FACE | B_CONDENSED_FACE
	| B_LIGHT_FACE | B_HEAVY_FACE;

// Shifts rather than a host swap: the record is big-endian on every host.
void PutUInt32(uint8* at, uint32 value)
{
	at[0] = uint8(value >> 24);
	at[1] = uint8(value >> 16);
	at[2] = uint8(value >> 8);
	at[3] = uint8(value);
}

void PutFloat(uint8* at, float value)
{
	PutUInt32(at, std::bit_cast<uint32>(value));
}

uint32 GetUInt32(const uint8* at)
{
	return uint32(at[0]) << 24 | uint32(at[1]) << 16 | uint32(at[2]) << 8 | uint32(at[3]);
}

float GetFloat(const uint8* at)
{
	return std::bit_cast<float>(GetUInt32(at));
}

void PutName(uint8* slot, const char* name)
{
	std::memcpy(slot, name, strnlen(name, kNameSlot - 1));
}

// A terminated copy of a slot that may lack its zero; the font cuts it to 63 bytes.
struct SlotName {
	explicit SlotName(const uint8* slot) { std::memcpy(text, slot, kNameSlot); }
	char text[kNameSlot + 1] = {};
};

// Brings the record's numbers into the ranges a font can draw with. A NaN, or an infinite
// rotation, keeps the attribute the font has.
void ApplyNumbers(BFont* font, const uint8* record)
{
	float size = GetFloat(record + kSizeAt);
	if (!std::isnan(size))
		font->SetSize(std::clamp(size, 1.0f, BFont::kMaxSize));
	float shear = GetFloat(record + kShearAt);
	if (!std::isnan(shear))
		font->SetShear(std::clamp(shear, 45.0f, 135.0f));
	float rotation = GetFloat(record + kRotationAt);
	if (std::isfinite(rotation)) {
		rotation = std::fmod(rotation, 360.0f);
		if (rotation < 0)
			rotation += 360.0f;
		// A tiny negative angle rounds up to 360; -0 is stored as 0.
		if (rotation >= 360.0f || rotation == 0)
			rotation = 0;
		font->SetRotation(rotation);
	}
}

}  // namespace

FFont::FFont() : mask(B_FONT_ALL) {}

FFont::FFont(const BFont& font) : BFont(font), mask(B_FONT_ALL) {}

FFont::FFont(const BFont* font) : BFont(font), mask(B_FONT_ALL) {}

FFont::FFont(const FFont* font)
	: BFont(static_cast<const BFont*>(font)), mask(font != nullptr ? font->mask : B_FONT_ALL)
{
}

FFont& FFont::operator=(const BFont& font)
{
	BFont::operator=(font);
	mask = B_FONT_ALL;
	return *this;
}

status_t FFont::Flatten(void* buffer, ssize_t size) const
{
	if (buffer == nullptr || size < kRecordSize)
		return B_BAD_VALUE;
	uint8* record = static_cast<uint8*>(buffer);
	std::memset(record, 0, kRecordSize);
	font_family family;
	font_style style;
	GetFamilyAndStyle(&family, &style);
	PutName(record + kFamilyAt, family);
	PutName(record + kStyleAt, style);
	PutFloat(record + kSizeAt, Size());
	PutFloat(record + kShearAt, Shear());
	PutFloat(record + kRotationAt, Rotation());
	PutUInt32(record + kFlagsAt, Flags());
	record[kFaceAt] = uint8(Face() >> 8);
	record[kFaceAt + 1] = uint8(Face());
	record[kSpacingAt] = Spacing();
	record[kEncodingAt] = Encoding();
	PutUInt32(record + kMaskAt, mask);
	return B_OK;
}

status_t FFont::Unflatten(type_code code, const void* buffer, ssize_t size)
{
	if (code != B_FONT_TYPE)
		return B_BAD_TYPE;
	if (buffer == nullptr || size < kRecordSize)
		return B_BAD_VALUE;
	const uint8* record = static_cast<const uint8*>(buffer);
	BFont::operator=(BFont());
	// An unknown family is not an error: the name is kept and the fallback draws it.
	(void)SetFamilyAndStyle(SlotName(record + kFamilyAt).text, SlotName(record + kStyleAt).text);
	ApplyNumbers(this, record);
	SetFlags(GetUInt32(record + kFlagsAt));
	SetFace(uint16((record[kFaceAt] << 8 | record[kFaceAt + 1]) & kKnownFaces));
	SetSpacing(std::min<uint8>(record[kSpacingAt], B_FIXED_SPACING));
	uint8 encoding = record[kEncodingAt];
	SetEncoding(encoding <= B_MACINTOSH_ROMAN ? encoding : uint8(B_UNICODE_UTF8));
	mask = GetUInt32(record + kMaskAt);
	return B_OK;
}

void FFont::UpdateTo(BFont* target, uint32 bits) const
{
	kit::CopyFontAttributes(*this, bits & mask, target);
}

void FFont::UpdateTo(FFont* target, uint32 bits) const
{
	if (target == nullptr)
		return;
	// Through the BFont overload, so that a whole-font assignment keeps the target's mask.
	UpdateTo(static_cast<BFont*>(target), bits);
	target->mask |= bits & mask;
}

void FFont::UpdateFrom(const FFont* source, uint32 bits)
{
	if (source != nullptr)
		source->UpdateTo(this, bits);
}

status_t AddMessageFont(BMessage* message, const char* name, const FFont* font)
{
	if (message == nullptr || font == nullptr)
		return B_BAD_VALUE;
	return message->AddFlat(name, font);
}

status_t AddMessageFont(BMessage* message, const char* name, const BFont* font)
{
	if (font == nullptr)
		return B_BAD_VALUE;
	FFont record(*font);
	return AddMessageFont(message, name, &record);
}

status_t FindMessageFont(const BMessage* message, const char* name, int32 index, FFont* font)
{
	if (message == nullptr || font == nullptr)
		return B_BAD_VALUE;
	return message->FindFlat(name, index, font);
}

status_t FindMessageFont(const BMessage* message, const char* name, int32 index, BFont* font)
{
	if (font == nullptr)
		return B_BAD_VALUE;
	FFont record;
	status_t status = FindMessageFont(message, name, index, &record);
	if (status == B_OK)
		record.UpdateTo(font, B_FONT_ALL);
	return status;
}
