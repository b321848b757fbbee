// BFont's attributes, the family-and-style codes, the system fonts and the family lists.
// Measuring goes to kit::FontEngine, which owns every FreeType and fontconfig handle.
#include "kit/interface/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "kit/interface/FontEngine.h"

namespace {

// Names come from settings files and drops: a name is read no further than its 64-byte slot
// and kept as at most 63 bytes, never ending inside a multi-byte UTF-8 character.
void CopyName(char* slot, const char* name)
{
	size_t length = strnlen(name, sizeof(font_family) - 1);
	if (length == sizeof(font_family) - 1) {
		// Back to the start of the character the cut falls in: at most three continuation
		// bytes, so a run of them (not UTF-8 anyway) loses no more than three bytes.
		size_t last = length - 3;
		while (length > last && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
			length--;
	}
	std::memset(slot, 0, sizeof(font_family));
	std::memcpy(slot, name, length);
}

uint16 FaceForStyle(const char* style)
{
	std::string name(style);
	std::transform(name.begin(), name.end(), name.begin(),
		[](char c) { return char(std::tolower(static_cast<unsigned char>(c))); });
	uint16 face = 0;
	if (name.find("italic") != std::string::npos || name.find("oblique") != std::string::npos)
		face |= B_ITALIC_FACE;
	if (name.find("bold") != std::string::npos)
		face |= B_BOLD_FACE;
	else if (name.find("black") != std::string::npos || name.find("heavy") != std::string::npos)
		face |= B_HEAVY_FACE;
	else if (name.find("light") != std::string::npos)
		face |= B_LIGHT_FACE;
	if (name.find("condensed") != std::string::npos)
		face |= B_CONDENSED_FACE;
	return face == 0 ? uint16(B_REGULAR_FACE) : face;
}

// The face bits a style name can show (underscores and outlines are drawn, not chosen).
uint16 StyleBitsOf(uint16 face)
{
	face &= B_ITALIC_FACE | B_BOLD_FACE | B_REGULAR_FACE | B_CONDENSED_FACE | B_LIGHT_FACE
		| B_HEAVY_FACE;
	return face == 0 ? uint16(B_REGULAR_FACE) : face;
}

// The family-and-style codes of this process: an index into a list of the pairs seen so far.
class FamilyCodes {
public:
	uint32 CodeOf(const char* family, const char* style)
	{
		std::lock_guard<std::mutex> lock(fMutex);
		std::string key = std::string(family) + '\n' + style;
		auto found = std::find(fPairs.begin(), fPairs.end(), key);
		if (found != fPairs.end())
			return uint32(found - fPairs.begin());
		fPairs.push_back(key);
		return uint32(fPairs.size() - 1);
	}
	bool PairOf(uint32 code, std::string* family, std::string* style)
	{
		std::lock_guard<std::mutex> lock(fMutex);
		if (code >= fPairs.size())
			return false;
		size_t split = fPairs[code].find('\n');
		*family = fPairs[code].substr(0, split);
		*style = fPairs[code].substr(split + 1);
		return true;
	}

private:
	std::mutex fMutex;
	std::vector<std::string> fPairs;
};

FamilyCodes& Codes()
{
	static FamilyCodes* codes = new FamilyCodes;   // never destroyed, like the font engine
	return *codes;
}

}  // namespace

struct FontDefaults {
	static constexpr BFont Plain() { return BFont("DejaVu Sans", "Book", B_REGULAR_FACE); }
	static constexpr BFont Bold() { return BFont("DejaVu Sans", "Bold", B_BOLD_FACE); }
	static constexpr BFont Fixed() { return BFont("DejaVu Sans Mono", "Book", B_REGULAR_FACE); }
};

namespace {
constinit const BFont sPlainFont = FontDefaults::Plain();
constinit const BFont sBoldFont = FontDefaults::Bold();
constinit const BFont sFixedFont = FontDefaults::Fixed();
}  // namespace

const BFont* be_plain_font = &sPlainFont;
const BFont* be_bold_font = &sBoldFont;
const BFont* be_fixed_font = &sFixedFont;

BFont::BFont() : BFont(sPlainFont) {}

BFont::BFont(const BFont* font) : BFont(font != nullptr ? *font : sPlainFont) {}

bool BFont::operator==(const BFont& other) const
{
	return std::strcmp(fFamily, other.fFamily) == 0 && std::strcmp(fStyle, other.fStyle) == 0
		&& fSize == other.fSize && fShear == other.fShear && fRotation == other.fRotation
		&& fFlags == other.fFlags && fFace == other.fFace && fSpacing == other.fSpacing
		&& fEncoding == other.fEncoding;
}

status_t BFont::SetFamilyAndStyle(const font_family family, const font_style style)
{
	if (family != nullptr)
		CopyName(fFamily, family);
	kit::FontEngine& engine = kit::FontEngine::Default();
	if (style != nullptr) {
		CopyName(fStyle, style);
	} else {
		std::string regular = engine.StyleForFace(fFamily, B_REGULAR_FACE);
		CopyName(fStyle, regular.c_str());
	}
	fFace = FaceForStyle(fStyle);
	return engine.HasFamily(fFamily, fStyle) ? B_OK : B_NAME_NOT_FOUND;
}

void BFont::SetFamilyAndStyle(uint32 code)
{
	std::string family, style;
	if (!Codes().PairOf(code, &family, &style))
		return;
	CopyName(fFamily, family.c_str());
	CopyName(fStyle, style.c_str());
	fFace = FaceForStyle(fStyle);
}

status_t BFont::SetFamilyAndFace(const font_family family, uint16 face)
{
	if (family != nullptr)
		CopyName(fFamily, family);
	SetFace(face);
	return kit::FontEngine::Default().HasFamily(fFamily, nullptr) ? B_OK : B_NAME_NOT_FOUND;
}

void BFont::GetFamilyAndStyle(font_family* family, font_style* style) const
{
	if (family != nullptr)
		std::memcpy(*family, fFamily, sizeof(font_family));
	if (style != nullptr)
		std::memcpy(*style, fStyle, sizeof(font_style));
}

uint32 BFont::FamilyAndStyle() const
{
	return Codes().CodeOf(fFamily, fStyle);
}

void BFont::SetSize(float size)
{
	if (std::isfinite(size))
		fSize = std::clamp(size, 0.0f, kMaxSize);
}

void BFont::SetShear(float shear)
{
	if (std::isfinite(shear))
		fShear = std::clamp(shear, 45.0f, 135.0f);
}

void BFont::SetRotation(float rotation)
{
	// FIXME: the rotation is kept but text is drawn unrotated.
	if (std::isfinite(rotation))
		fRotation = rotation;
}

void BFont::SetFace(uint16 face)
{
	fFace = face;
	// A style that already shows this face stays: "Condensed" must not become "Book", and a
	// stored font comes back with the style it was saved with.
	if (FaceForStyle(fStyle) == StyleBitsOf(face))
		return;
	std::string style = kit::FontEngine::Default().StyleForFace(fFamily, face);
	if (!style.empty())
		CopyName(fStyle, style.c_str());
}

float BFont::StringWidth(const char* string) const
{
	if (string == nullptr)
		return 0;
	size_t length = std::min<size_t>(std::strlen(string), INT32_MAX);
	return StringWidth(string, int32(length));
}

float BFont::StringWidth(const char* string, int32 length) const
{
	return kit::FontEngine::Default().Layout(*this, string, length, nullptr, nullptr);
}

void BFont::GetStringWidths(const char* stringArray[], const int32 lengthArray[],
	int32 numStrings, float widthArray[]) const
{
	if (stringArray == nullptr || lengthArray == nullptr || widthArray == nullptr)
		return;
	for (int32 i = 0; i < numStrings; i++)
		widthArray[i] = StringWidth(stringArray[i], lengthArray[i]);
}

void BFont::GetHeight(font_height* height) const
{
	if (height == nullptr)
		return;
	kit::FontMetrics metrics = kit::FontEngine::Default().Metrics(*this);
	height->ascent = metrics.ascent;
	height->descent = metrics.descent;
	height->leading = metrics.leading;
}

bool BFont::IsFixed() const
{
	return kit::FontEngine::Default().Metrics(*this).fixed;
}

void kit::CopyFontAttributes(const BFont& source, uint32 mask, BFont* target)
{
	if (target == nullptr)
		return;
	if ((mask & B_FONT_ALL) == B_FONT_ALL) {
		*target = source;
		return;
	}
	if ((mask & B_FONT_FAMILY_AND_STYLE) != 0) {
		// By name, not by FamilyAndStyle(): codes would grow the process's table with every
		// name a drop or a settings file brings.
		font_family family;
		font_style style;
		source.GetFamilyAndStyle(&family, &style);
		target->SetFamilyAndStyle(family, style);
	}
	if ((mask & B_FONT_SIZE) != 0)
		target->SetSize(source.Size());
	if ((mask & B_FONT_SHEAR) != 0)
		target->SetShear(source.Shear());
	if ((mask & B_FONT_ROTATION) != 0)
		target->SetRotation(source.Rotation());
	if ((mask & B_FONT_SPACING) != 0)
		target->SetSpacing(source.Spacing());
	if ((mask & B_FONT_ENCODING) != 0)
		target->SetEncoding(source.Encoding());
	if ((mask & B_FONT_FACE) != 0)
		target->SetFace(source.Face());
	if ((mask & B_FONT_FLAGS) != 0)
		target->SetFlags(source.Flags());
}

void BFont::PrintToStream() const
{
	std::printf("BFont(\"%s\" \"%s\", size %.2f, shear %.2f, rotation %.2f, face 0x%x, "
		"flags 0x%x, spacing %u, encoding %u)\n", fFamily, fStyle, double(fSize), double(fShear),
		double(fRotation), unsigned(fFace), unsigned(fFlags), unsigned(fSpacing),
		unsigned(fEncoding));
}

int32 count_font_families()
{
	return int32(kit::FontEngine::Default().Families().size());
}

status_t get_font_family(int32 index, font_family* name, uint32* flags)
{
	if (name == nullptr)
		return B_BAD_VALUE;
	std::vector<std::string> families = kit::FontEngine::Default().Families();
	if (index < 0 || size_t(index) >= families.size())
		return B_BAD_VALUE;
	CopyName(*name, families[size_t(index)].c_str());
	if (flags != nullptr)
		*flags = kit::FontEngine::Default().FamilyIsFixed(*name) ? uint32(B_IS_FIXED) : 0u;
	return B_OK;
}

int32 count_font_styles(const font_family family)
{
	if (family == nullptr)
		return 0;
	return int32(kit::FontEngine::Default().Styles(family).size());
}

status_t get_font_style(const font_family family, int32 index, font_style* name, uint32* flags)
{
	if (family == nullptr || name == nullptr)
		return B_BAD_VALUE;
	std::vector<std::string> styles = kit::FontEngine::Default().Styles(family);
	if (index < 0 || size_t(index) >= styles.size())
		return B_BAD_VALUE;
	CopyName(*name, styles[size_t(index)].c_str());
	if (flags != nullptr)
		*flags = kit::FontEngine::Default().FamilyIsFixed(family) ? uint32(B_IS_FIXED) : 0u;
	return B_OK;
}
