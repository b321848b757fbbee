// FontEngine: fontconfig look-ups, FreeType faces and the glyph cache, all behind one mutex.
// Glyph rendering is short (microseconds per glyph, once per glyph and size), so one lock for
// every window thread costs less than per-face locking would in complexity.
#include "kit/interface/FontEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "kit/interface/Font.h"

// fontconfig never frees a few blocks it allocates while parsing its configuration files;
// without this every sanitised program that draws text would fail its leak check.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
extern "C" const char* __lsan_default_suppressions()
{
	return "leak:libfontconfig.so\n";
}

// The suppression is expected; listing it at every exit would only bury real reports.
extern "C" const char* __lsan_default_options()
{
	return "print_suppressions=0";
}
#endif
#endif

namespace kit {

namespace {

// RAII wrappers for the library handles.
struct FtLibraryDeleter {
	void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
using FtLibrary = std::unique_ptr<FT_LibraryRec_, FtLibraryDeleter>;

struct FtFaceDeleter {
	void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using FtFace = std::unique_ptr<FT_FaceRec_, FtFaceDeleter>;

struct FcPatternDeleter {
	void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using FcPatternPtr = std::unique_ptr<FcPattern, FcPatternDeleter>;

struct FcFontSetDeleter {
	void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using FcFontSetPtr = std::unique_ptr<FcFontSet, FcFontSetDeleter>;

struct FcObjectSetDeleter {
	void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};
using FcObjectSetPtr = std::unique_ptr<FcObjectSet, FcObjectSetDeleter>;

// Caches are dropped whole when they grow past these; glyphs in use stay alive through their
// shared_ptr.
constexpr size_t kMaxGlyphBytes = 32 << 20;
constexpr size_t kMaxResolved = 1024;

struct FaceEntry {
	FtFace face;
	bool fixed = false;
	FT_F26Dot6 size = -1;       // the char size last set on the face
	FT_Pos shear = 0;           // the transform last set (16.16 xy of the matrix)
};

struct GlyphKey {
	int32 face;
	uint32 glyph;
	int32 size;                 // 26.6 pixels
	FT_Pos shear;
	bool mono;
	bool operator==(const GlyphKey&) const = default;
};

struct GlyphKeyHash {
	size_t operator()(const GlyphKey& k) const
	{
		uint64 h = uint64(uint32(k.face)) * 0x9E3779B97F4A7C15ull;
		h ^= (uint64(k.glyph) << 1 | (k.mono ? 1 : 0)) + 0x632BE59BD9B4E019ull + (h << 6);
		h ^= uint64(uint32(k.size)) * 0xC2B2AE3D27D4EB4Full + (h >> 2);
		h ^= uint64(k.shear) * 0x165667B19E3779F9ull;
		return size_t(h);
	}
};

struct CachedGlyph {
	std::shared_ptr<const GlyphImage> image;
	FT_Pos advance = 0;         // 26.6 pixels
};

int WeightForFace(uint16 face)
{
	if (face & B_HEAVY_FACE)
		return FC_WEIGHT_HEAVY;
	if (face & B_BOLD_FACE)
		return FC_WEIGHT_BOLD;
	if (face & B_LIGHT_FACE)
		return FC_WEIGHT_LIGHT;
	return FC_WEIGHT_REGULAR;
}

std::string GetString(FcPattern* pattern, const char* object)
{
	FcChar8* value = nullptr;
	if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr)
		return std::string();
	return std::string(reinterpret_cast<const char*>(value));
}

// Turns FreeType's bitmap (grey or one-bit, rows possibly bottom-up) into coverage bytes.
std::shared_ptr<GlyphImage> ImageOf(FT_GlyphSlot slot)
{
	auto image = std::make_shared<GlyphImage>();
	const FT_Bitmap& bitmap = slot->bitmap;
	image->left = slot->bitmap_left;
	image->top = slot->bitmap_top;
	bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
	if (!mono && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
		return image;   // colour or sub-pixel bitmaps: drawn as nothing
	image->width = int32(bitmap.width);
	image->height = int32(bitmap.rows);
	image->mono = mono;
	image->coverage.resize(size_t(image->width) * size_t(image->height));
	for (int32 y = 0; y < image->height; y++) {
		const uint8* row = bitmap.buffer + ptrdiff_t(y) * bitmap.pitch;
		if (bitmap.pitch < 0)
			row = bitmap.buffer + ptrdiff_t(image->height - 1 - y) * -bitmap.pitch;
		uint8* out = &image->coverage[size_t(y) * size_t(image->width)];
		for (int32 x = 0; x < image->width; x++) {
			if (mono)
				out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
			else
				out[x] = bitmap.num_grays == 256 ? row[x]
					: uint8(row[x] * 255 / std::max(1, bitmap.num_grays - 1));
		}
	}
	return image;
}

}  // namespace

struct FontEngine::State {
	std::mutex mutex;
	FtLibrary library;
	bool fontconfig = false;
	std::vector<std::unique_ptr<FaceEntry>> faces;
	std::unordered_map<std::string, int32> faceByFile;
	std::unordered_map<std::string, int32> resolved;   // request -> face, -1 for none
	// The request answered last: a window draws its texts in one or two fonts, and this
	// spares building the key for each string.
	struct Request {
		font_family family = {};
		font_style style = {};
		uint16 face = 0;
		int32 id = -1;
		bool valid = false;
	} last;
	std::unordered_map<GlyphKey, CachedGlyph, GlyphKeyHash> glyphs;
	size_t glyphBytes = 0;

	int32 Resolve(const BFont& font);
	int32 LoadFace(const std::string& file, int index);
	bool SetSize(FaceEntry& entry, FT_F26Dot6 size, FT_Pos shear);
	const CachedGlyph* Glyph(int32 faceId, uint32 codePoint, FT_F26Dot6 size, FT_Pos shear,
		bool mono);
	FcFontSetPtr List(const char* family, const char* style);
	// The fonts of one family; none for an empty name, which List would take as "every family".
	FcFontSetPtr FamilyList(const char* family);
};

FontEngine& FontEngine::Default()
{
	// Never destroyed: window threads may still measure text while the process exits.
	static FontEngine* engine = new FontEngine;
	return *engine;
}

FontEngine::FontEngine() : fState(std::make_unique<State>())
{
	FT_Library library = nullptr;
	if (FT_Init_FreeType(&library) == 0)
		fState->library.reset(library);
	fState->fontconfig = FcInit() == FcTrue;
}

FontEngine::~FontEngine()
{
	// Faces belong to the library: they go first.
	fState->glyphs.clear();
	fState->faces.clear();
}

int32 FontEngine::State::LoadFace(const std::string& file, int index)
{
	std::string key = file + '\n' + std::to_string(index);
	auto found = faceByFile.find(key);
	if (found != faceByFile.end())
		return found->second;
	FT_Face face = nullptr;
	int32 id = -1;
	if (library && FT_New_Face(library.get(), file.c_str(), index, &face) == 0) {
		auto entry = std::make_unique<FaceEntry>();
		entry->face.reset(face);
		entry->fixed = FT_IS_FIXED_WIDTH(face);
		if (FT_IS_SCALABLE(face)) {
			faces.push_back(std::move(entry));
			id = int32(faces.size() - 1);
		}
	}
	faceByFile[key] = id;
	return id;
}

namespace {

// A family fontconfig lacks (a settings file from another machine, a font since removed) is
// drawn with the closest installed one: first the designs known to share its metrics, then
// the generic family its name suggests. Its style name means nothing to another family, so
// the weight and slant come from the face bits.
struct StandIn {
	const char* family;
	const char* closest[5];
};

// Closest first. fontconfig's own aliases cover the common families; these are the ones
// Kez's settings name that it does not know.
constexpr StandIn kStandIns[] = {
	{"Swis721 BT", {"Nimbus Sans", "TeX Gyre Heros", "Liberation Sans", "Arimo", "FreeSans"}},
};

std::string Lowered(const char* text)
{
	std::string lowered(text);
	std::transform(lowered.begin(), lowered.end(), lowered.begin(),
		[](char c) { return char(std::tolower(static_cast<unsigned char>(c))); });
	return lowered;
}

const char* GenericFamilyFor(const char* family)
{
	std::string name = Lowered(family);
	for (const char* word : {"mono", "courier", "typewriter", "fixed", "console"}) {
		if (name.find(word) != std::string::npos)
			return "monospace";
	}
	if (name.find("serif") != std::string::npos && name.find("sans") == std::string::npos)
		return "serif";
	return "sans-serif";
}

void AddFamily(FcPattern* pattern, const char* family)
{
	FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
}

void AddStandInFamilies(FcPattern* pattern, const char* family)
{
	std::string name = Lowered(family);
	for (const StandIn& standIn : kStandIns) {
		if (Lowered(standIn.family) != name)
			continue;
		for (const char* closest : standIn.closest)
			AddFamily(pattern, closest);
	}
	AddFamily(pattern, GenericFamilyFor(family));
}

void AddWeightAndSlant(FcPattern* pattern, uint16 face)
{
	FcPatternAddInteger(pattern, FC_WEIGHT, WeightForFace(face));
	FcPatternAddInteger(pattern, FC_SLANT, (face & B_ITALIC_FACE) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
}

}  // namespace

int32 FontEngine::State::Resolve(const BFont& font)
{
	font_family family;
	font_style style;
	font.GetFamilyAndStyle(&family, &style);
	if (last.valid && last.face == font.Face() && std::strcmp(last.family, family) == 0
		&& std::strcmp(last.style, style) == 0)
		return last.id;
	std::string key = std::string(family) + '\n' + style + '\n' + std::to_string(font.Face());
	auto remember = [&](int32 id) {
		std::memcpy(last.family, family, sizeof(family));
		std::memcpy(last.style, style, sizeof(style));
		last.face = font.Face();
		last.id = id;
		last.valid = true;
		return id;
	};
	auto found = resolved.find(key);
	if (found != resolved.end())
		return remember(found->second);
	if (resolved.size() >= kMaxResolved)
		resolved.clear();

	int32 id = -1;
	if (fontconfig) {
		FcFontSetPtr installed = FamilyList(family);
		bool known = installed && installed->nfont > 0;
		FcPatternPtr pattern(FcPatternCreate());
		// The family itself stays first even when unknown: fontconfig's aliases may map it.
		if (family[0] != '\0')
			AddFamily(pattern.get(), family);
		if (known) {
			// The family matches itself; sans-serif ranks whatever else fontconfig weighs,
			// rather than its configuration's first family.
			AddFamily(pattern.get(), "sans-serif");
			if (style[0] != '\0')
				FcPatternAddString(pattern.get(), FC_STYLE, reinterpret_cast<const FcChar8*>(style));
			else
				AddWeightAndSlant(pattern.get(), font.Face());
		} else {
			AddStandInFamilies(pattern.get(), family);
			AddWeightAndSlant(pattern.get(), font.Face());
		}
		FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
		FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
		FcDefaultSubstitute(pattern.get());
		FcResult result = FcResultNoMatch;
		FcPatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
		if (match) {
			int index = 0;
			FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
			std::string file = GetString(match.get(), FC_FILE);
			if (!file.empty())
				id = LoadFace(file, index);
		}
	}
	resolved[key] = id;
	return remember(id);
}

bool FontEngine::State::SetSize(FaceEntry& entry, FT_F26Dot6 size, FT_Pos shear)
{
	if (entry.size != size) {
		// 72 dpi makes a point a pixel: the em is `size` pixels.
		if (FT_Set_Char_Size(entry.face.get(), 0, size, 72, 72) != 0)
			return false;
		entry.size = size;
	}
	if (entry.shear != shear) {
		FT_Matrix matrix{0x10000, shear, 0, 0x10000};
		FT_Set_Transform(entry.face.get(), shear != 0 ? &matrix : nullptr, nullptr);
		entry.shear = shear;
	}
	return true;
}

const CachedGlyph* FontEngine::State::Glyph(int32 faceId, uint32 codePoint, FT_F26Dot6 size,
	FT_Pos shear, bool mono)
{
	FaceEntry& entry = *faces[size_t(faceId)];
	uint32 glyph = FT_Get_Char_Index(entry.face.get(), codePoint);
	GlyphKey key{faceId, glyph, int32(size), shear, mono};
	auto found = glyphs.find(key);
	if (found != glyphs.end())
		return &found->second;
	if (!SetSize(entry, size, shear))
		return nullptr;

	FT_Int32 loadFlags = mono ? (FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) : FT_LOAD_TARGET_LIGHT;
	CachedGlyph cached;
	if (FT_Load_Glyph(entry.face.get(), glyph, loadFlags) == 0) {
		FT_GlyphSlot slot = entry.face->glyph;
		cached.advance = slot->advance.x;
		if (FT_Render_Glyph(slot, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) == 0)
			cached.image = ImageOf(slot);
	}
	if (!cached.image)
		cached.image = std::make_shared<GlyphImage>();
	if (glyphBytes > kMaxGlyphBytes) {
		glyphs.clear();
		glyphBytes = 0;
	}
	glyphBytes += cached.image->coverage.size() + sizeof(GlyphImage);
	return &(glyphs[key] = std::move(cached));
}

float FontEngine::Layout(const BFont& font, const char* string, int32 length,
	const escapement_delta* delta, std::vector<PlacedGlyph>* placed)
{
	if (placed != nullptr)
		placed->clear();
	if (string == nullptr || length <= 0)
		return 0;
	const char* end = static_cast<const char*>(std::memchr(string, '\0', size_t(length)));
	if (end == nullptr)
		end = string + length;

	FT_F26Dot6 size = FT_F26Dot6(std::lround(double(font.Size()) * 64));
	double slant = std::tan((90.0 - font.Shear()) * M_PI / 180.0);
	FT_Pos shear = FT_Pos(std::lround(slant * 0x10000));
	bool mono = (font.Flags() & B_DISABLE_ANTIALIASING) != 0;
	FT_Pos extraGlyph = delta ? FT_Pos(std::lround(double(delta->nonspace) * 64)) : 0;
	FT_Pos extraSpace = delta ? FT_Pos(std::lround(double(delta->space) * 64)) : 0;
	if (delta != nullptr && (!std::isfinite(delta->nonspace) || !std::isfinite(delta->space)))
		extraGlyph = extraSpace = 0;

	std::lock_guard<std::mutex> lock(fState->mutex);
	int32 faceId = size >= 32 ? fState->Resolve(font) : -1;
	int64 pen = 0;   // 26.6
	const char* cursor = string;
	while (cursor < end) {
		uint32 codePoint = font.Encoding() == B_ISO_8859_1 ? uint8(*cursor++)
			: DecodeUtf8(&cursor, end);
		FT_Pos extra = codePoint == ' ' ? extraSpace : extraGlyph;
		if (faceId < 0) {
			// No face at all: a plausible width so layouts still work.
			pen += size * 6 / 10 + extra;
			continue;
		}
		const CachedGlyph* glyph = fState->Glyph(faceId, codePoint, size, shear, mono);
		if (glyph == nullptr)
			continue;
		if (placed != nullptr && !glyph->image->coverage.empty())
			placed->push_back(PlacedGlyph{glyph->image, int32(std::lround(pen / 64.0))});
		pen += glyph->advance + extra;
	}
	return float(double(pen) / 64);
}

FontMetrics FontEngine::Metrics(const BFont& font)
{
	FontMetrics metrics;
	FT_F26Dot6 size = FT_F26Dot6(std::lround(double(font.Size()) * 64));
	std::lock_guard<std::mutex> lock(fState->mutex);
	int32 faceId = size >= 32 ? fState->Resolve(font) : -1;
	if (faceId < 0 || !fState->SetSize(*fState->faces[size_t(faceId)], size,
			fState->faces[size_t(faceId)]->shear)) {
		metrics.ascent = std::ceil(font.Size() * 0.8f);
		metrics.descent = std::ceil(font.Size() * 0.2f);
		return metrics;
	}
	const FaceEntry& entry = *fState->faces[size_t(faceId)];
	const FT_Size_Metrics& m = entry.face->size->metrics;
	metrics.ascent = float(m.ascender) / 64;
	metrics.descent = float(-m.descender) / 64;
	metrics.leading = std::max(0.0f, float(m.height - m.ascender + m.descender) / 64);
	metrics.fixed = entry.fixed;
	return metrics;
}

void FontEngine::DrawingFace(const BFont& font, std::string* family, std::string* style)
{
	std::lock_guard<std::mutex> lock(fState->mutex);
	int32 faceId = fState->Resolve(font);
	FT_Face face = faceId >= 0 ? fState->faces[size_t(faceId)]->face.get() : nullptr;
	if (family != nullptr)
		*family = face != nullptr && face->family_name != nullptr ? face->family_name : "";
	if (style != nullptr)
		*style = face != nullptr && face->style_name != nullptr ? face->style_name : "";
}

FcFontSetPtr FontEngine::State::List(const char* family, const char* style)
{
	if (!fontconfig)
		return nullptr;
	FcPatternPtr pattern(FcPatternCreate());
	if (family != nullptr && family[0] != '\0')
		FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
	if (style != nullptr && style[0] != '\0')
		FcPatternAddString(pattern.get(), FC_STYLE, reinterpret_cast<const FcChar8*>(style));
	FcObjectSetPtr objects(FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_SPACING,
		static_cast<char*>(nullptr)));
	return FcFontSetPtr(FcFontList(nullptr, pattern.get(), objects.get()));
}

FcFontSetPtr FontEngine::State::FamilyList(const char* family)
{
	if (family == nullptr || family[0] == '\0')
		return nullptr;
	return List(family, nullptr);
}

bool FontEngine::HasFamily(const char* family, const char* style)
{
	if (family == nullptr || family[0] == '\0')
		return false;
	std::lock_guard<std::mutex> lock(fState->mutex);
	FcFontSetPtr set = fState->List(family, style);
	return set && set->nfont > 0;
}

std::string FontEngine::StyleForFace(const char* family, uint16 face)
{
	std::lock_guard<std::mutex> lock(fState->mutex);
	FcFontSetPtr set = fState->FamilyList(family);
	if (!set)
		return std::string();
	int targetWeight = WeightForFace(face);
	bool italic = (face & B_ITALIC_FACE) != 0;
	std::string best;
	int bestScore = 1 << 30;
	for (int i = 0; i < set->nfont; i++) {
		int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
		FcPatternGetInteger(set->fonts[i], FC_WEIGHT, 0, &weight);
		FcPatternGetInteger(set->fonts[i], FC_SLANT, 0, &slant);
		std::string name = GetString(set->fonts[i], FC_STYLE);
		int score = std::abs(weight - targetWeight) + (((slant != FC_SLANT_ROMAN) != italic) ? 1000 : 0);
		// Ties go to the shorter name: "Bold" before "Bold Condensed".
		if (score < bestScore || (score == bestScore && name.size() < best.size())) {
			bestScore = score;
			best = name;
		}
	}
	return best;
}

namespace {

// The names `object` holds in the set's fonts, sorted, without duplicates; names that would
// not fit a font_family or font_style are left out rather than cut.
std::vector<std::string> NamesOf(const FcFontSet* set, const char* object)
{
	static_assert(sizeof(font_family) == sizeof(font_style));
	std::vector<std::string> names;
	for (int i = 0; set != nullptr && i < set->nfont; i++) {
		std::string name = GetString(set->fonts[i], object);
		if (!name.empty() && name.size() < sizeof(font_family))
			names.push_back(name);
	}
	std::sort(names.begin(), names.end());
	names.erase(std::unique(names.begin(), names.end()), names.end());
	return names;
}

}  // namespace

std::vector<std::string> FontEngine::Families()
{
	std::lock_guard<std::mutex> lock(fState->mutex);
	return NamesOf(fState->List(nullptr, nullptr).get(), FC_FAMILY);
}

std::vector<std::string> FontEngine::Styles(const char* family)
{
	std::lock_guard<std::mutex> lock(fState->mutex);
	return NamesOf(fState->FamilyList(family).get(), FC_STYLE);
}

bool FontEngine::FamilyIsFixed(const char* family)
{
	std::lock_guard<std::mutex> lock(fState->mutex);
	FcFontSetPtr set = fState->FamilyList(family);
	for (int i = 0; set && i < set->nfont; i++) {
		int spacing = FC_PROPORTIONAL;
		if (FcPatternGetInteger(set->fonts[i], FC_SPACING, 0, &spacing) == FcResultMatch
			&& spacing >= FC_MONO)
			return true;
	}
	return false;
}

uint32 DecodeUtf8(const char** cursor, const char* end)
{
	constexpr uint32 kReplacement = 0xFFFD;
	const uint8* p = reinterpret_cast<const uint8*>(*cursor);
	const uint8* stop = reinterpret_cast<const uint8*>(end);
	uint8 lead = *p++;
	*cursor = reinterpret_cast<const char*>(p);
	if (lead < 0x80)
		return lead;
	// The allowed range of the second byte rules out overlong forms, surrogates and values
	// above U+10FFFF before they are decoded, so a bad sequence never swallows a good byte.
	int count;
	uint32 value;
	uint8 low = 0x80, high = 0xBF;
	if (lead >= 0xC2 && lead <= 0xDF) {
		count = 1, value = lead & 0x1F;
	} else if (lead >= 0xE0 && lead <= 0xEF) {
		count = 2, value = lead & 0x0F;
		low = lead == 0xE0 ? 0xA0 : 0x80;
		high = lead == 0xED ? 0x9F : 0xBF;
	} else if (lead >= 0xF0 && lead <= 0xF4) {
		count = 3, value = lead & 0x07;
		low = lead == 0xF0 ? 0x90 : 0x80;
		high = lead == 0xF4 ? 0x8F : 0xBF;
	} else {
		return kReplacement;
	}
	for (int i = 0; i < count; i++) {
		if (p >= stop || *p < low || *p > high)
			return kReplacement;   // the byte that broke the sequence is read next
		value = (value << 6) | (*p++ & 0x3F);
		*cursor = reinterpret_cast<const char*>(p);
		low = 0x80, high = 0xBF;
	}
	return value;
}

}  // namespace kit
