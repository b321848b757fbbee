// BFont attributes and measuring, and text drawn by the Painter: how coverage blends in each
// drawing mode, antialiasing off, fallback for unknown families, the kept strings of the last
// draws, and drawing from many threads.
#include "kit/interface/Font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "kit/interface/FontEngine.h"
#include "kit/interface/Painter.h"
#include "kit/interface/PngWriter.h"
#include "tests/kit/interface/Canvas.h"
#include "tests/support/TempDir.h"

namespace {

constexpr rgb_color kRed{255, 0, 0, 255};
constexpr rgb_color kBlue{0, 0, 255, 255};
// A chart's text and antialiasing colours: channels between 0 and 255 round when they mix.
constexpr rgb_color kTextGrey{216, 216, 216, 255};
constexpr rgb_color kShadow{91, 91, 136, 200};
constexpr uint32 kGreenWord = 0xff00ff00;

uint32 Channel(uint32 pixel, int shift)
{
	return (pixel >> shift) & 0xff;
}

// Draws "Kez 42%" and returns the advance.
float DrawSample(Canvas* canvas, const BFont& font, drawing_mode mode)
{
	kit::Painter painter(canvas->Buffer());
	painter.SetHighColor(kRed);
	painter.SetLowColor(kBlue);
	painter.SetDrawingMode(mode);
	return painter.DrawString("Kez 42%", 7, BPoint(2, 16), font);
}

// One string drawn in the chart's text colours, and the pixels it must leave, worked out here
// pixel by pixel from the glyphs the engine places: each pixel takes the largest coverage of
// the glyphs over it (inside the canvas and the clip), then low + (high - low) * c / 255 in
// copy mode, the destination instead of low in the others, rounded to the nearest; the high
// colour alone without antialiasing.
struct TextDraw {
	BFont font;
	const char* text;
	int32 length;
	BPoint at;
	const escapement_delta* delta = nullptr;
	const BRegion* clip = nullptr;
	drawing_mode mode = B_OP_COPY;

	float On(Canvas* canvas) const
	{
		kit::Painter painter(canvas->Buffer(), B_ORIGIN, clip);
		painter.SetHighColor(kTextGrey);
		painter.SetLowColor(kShadow);
		painter.SetDrawingMode(mode);
		return painter.DrawString(text, length, at, font, delta);
	}

	std::vector<uint32> Expected(const Canvas& before) const
	{
		std::vector<uint32> pixels = before.Pixels();
		if (!std::isfinite(at.x) || !std::isfinite(at.y))
			return pixels;
		std::vector<kit::PlacedGlyph> glyphs;
		kit::FontEngine::Default().Layout(font, text, length, delta, &glyphs);
		const int32 width = before.Width(), height = before.Height();
		const int32 penX = int32(std::floor(at.x + 0.5f)), penY = int32(std::floor(at.y + 0.5f));
		std::vector<uint8> coverage(pixels.size(), 0);
		for (const kit::PlacedGlyph& g : glyphs) {
			for (int32 row = 0; row < g.image->height; row++) {
				for (int32 column = 0; column < g.image->width; column++) {
					int32 x = penX + g.penX + g.image->left + column;
					int32 y = penY - g.image->top + row;
					if (x < 0 || y < 0 || x >= width || y >= height
						|| (clip != nullptr && !clip->Contains(x, y)))
						continue;
					uint8& c = coverage[size_t(y) * size_t(width) + size_t(x)];
					c = std::max(c, g.image->coverage[size_t(row) * size_t(g.image->width)
						+ size_t(column)]);
				}
			}
		}
		const bool aliased = (font.Flags() & B_DISABLE_ANTIALIASING) != 0;
		const uint32 high = kit::PixelOf(kTextGrey);
		for (size_t i = 0; i < pixels.size(); i++) {
			const double c = coverage[i];
			if (c == 0)
				continue;
			if (aliased || c == 255) {
				pixels[i] = high;
				continue;
			}
			const uint32 from = mode == B_OP_COPY ? kit::PixelOf(kShadow) : pixels[i];
			uint32 mixed = 0;
			for (int shift : {0, 8, 16, 24}) {
				double under = Channel(from, shift), over = Channel(high, shift);
				mixed |= uint32(std::lround(under + (over - under) * c / 255)) << shift;
			}
			pixels[i] = mixed;
		}
		return pixels;
	}
};

}  // namespace

TEST(FontTest, DefaultsAndSystemFonts)
{
	BFont font;
	font_family family;
	font_style style;
	font.GetFamilyAndStyle(&family, &style);
	EXPECT_STREQ(family, "DejaVu Sans");
	EXPECT_STREQ(style, "Book");
	EXPECT_EQ(font.Size(), 12);
	EXPECT_EQ(font.Shear(), 90);
	EXPECT_EQ(font.Face(), B_REGULAR_FACE);
	EXPECT_EQ(font, *be_plain_font);
	EXPECT_EQ(BFont(static_cast<const BFont*>(nullptr)), *be_plain_font);

	be_bold_font->GetFamilyAndStyle(&family, &style);
	EXPECT_STREQ(style, "Bold");
	EXPECT_EQ(be_bold_font->Face(), B_BOLD_FACE);
	EXPECT_TRUE(be_fixed_font->IsFixed());
	EXPECT_FALSE(be_plain_font->IsFixed());
	EXPECT_GT(be_bold_font->StringWidth("Memory"), be_plain_font->StringWidth("Memory"));
}

TEST(FontTest, AttributesRejectBadValues)
{
	BFont font;
	font.SetSize(15);
	font.SetSize(NAN);
	EXPECT_EQ(font.Size(), 15);
	font.SetSize(-4);
	EXPECT_EQ(font.Size(), 0);
	font.SetSize(1e9f);
	EXPECT_EQ(font.Size(), BFont::kMaxSize);
	font.SetShear(10);
	EXPECT_EQ(font.Shear(), 45);
	font.SetShear(INFINITY);
	EXPECT_EQ(font.Shear(), 45);
	font.SetRotation(NAN);
	EXPECT_EQ(font.Rotation(), 0);

	// A zero-size font measures nothing and draws nothing.
	font.SetSize(0);
	EXPECT_EQ(font.StringWidth("abc"), 0);
	EXPECT_EQ(font.StringWidth(nullptr), 0);
	EXPECT_EQ(BFont().StringWidth("abc", 0), 0);
	EXPECT_EQ(BFont().StringWidth("abc", -5), 0);
}

TEST(FontTest, FamilyAndStyleByNameCodeAndFace)
{
	BFont font;
	EXPECT_EQ(font.SetFamilyAndStyle("DejaVu Sans Mono", "Bold"), B_OK);
	EXPECT_EQ(font.Face(), B_BOLD_FACE);
	EXPECT_TRUE(font.IsFixed());

	uint32 code = font.FamilyAndStyle();
	BFont other;
	other.SetFamilyAndStyle(code);
	EXPECT_EQ(other, font);
	other.SetFamilyAndStyle(0xfffffff0u);   // unknown code: unchanged
	EXPECT_EQ(other, font);

	font.SetFamilyAndFace("DejaVu Sans", B_BOLD_FACE | B_ITALIC_FACE);
	font_style style;
	font.GetFamilyAndStyle(nullptr, &style);
	EXPECT_STREQ(style, "Bold Oblique");

	// A 63-character name is kept whole; a longer one is cut to 63.
	char longName[80];
	std::memset(longName, 'x', sizeof(longName));
	longName[79] = '\0';
	font.SetFamilyAndStyle(longName, "Roman");
	font_family family;
	font.GetFamilyAndStyle(&family, nullptr);
	EXPECT_EQ(std::strlen(family), 63u);
	// The cut never ends inside a character: a two-byte one across it goes whole.
	std::string accented(62, 'x');
	accented.append("\xC3\xA9");
	font.SetFamilyAndStyle(accented.c_str(), "Roman");
	font.GetFamilyAndStyle(&family, nullptr);
	EXPECT_EQ(std::string(family), std::string(62, 'x'));

	// A face the style already shows keeps the style; another face moves it.
	font.SetFamilyAndStyle("DejaVu Sans", "Condensed");
	font.SetFace(B_CONDENSED_FACE | B_UNDERSCORE_FACE);
	font.GetFamilyAndStyle(nullptr, &style);
	EXPECT_STREQ(style, "Condensed");
	font.SetFace(B_BOLD_FACE);
	font.GetFamilyAndStyle(nullptr, &style);
	EXPECT_STREQ(style, "Bold");
	// An empty family is unknown, not every family.
	font.SetFamilyAndStyle("", "Roman");
	font.SetFace(B_BOLD_FACE | B_ITALIC_FACE);
	font.GetFamilyAndStyle(nullptr, &style);
	EXPECT_STREQ(style, "Roman");
	EXPECT_EQ(count_font_styles(""), 0);
}

TEST(FontTest, UnknownFamilyKeepsItsNameAndStillDraws)
{
	BFont font;
	EXPECT_EQ(font.SetFamilyAndStyle("Swis721 BT", "Roman"), B_NAME_NOT_FOUND);
	font.SetSize(15);
	font_family family;
	font_style style;
	font.GetFamilyAndStyle(&family, &style);
	EXPECT_STREQ(family, "Swis721 BT");
	EXPECT_STREQ(style, "Roman");

	font_height height;
	font.GetHeight(&height);
	EXPECT_GT(height.ascent, 8);
	EXPECT_GT(height.descent, 1);
	EXPECT_GT(font.StringWidth("Kez 42%"), 30);

	Canvas canvas(80, 24, kGreenWord);
	DrawSample(&canvas, font, B_OP_COPY);
	EXPECT_GT(canvas.Count(0xffff0000), 10);
}

// A family fontconfig lacks draws with the closest installed one: the designs of its metrics
// listed for it, else the generic family its name suggests; the weight and slant follow the
// face, since the style's name means nothing to another family. Installed families stay.
// Fonts asked for in turn that differ only in face, or only in style, each get their own.
TEST(FontTest, UnknownFamilyDrawsWithTheClosestInstalledFamily)
{
	kit::FontEngine& engine = kit::FontEngine::Default();
	const bool grotesque = engine.HasFamily("Nimbus Sans", nullptr);
	struct Case {
		const char* family;
		const char* style;
		const char* drawnFamily;   // null: any
		bool bold;
		bool slanted;
		bool fixed;
	};
	const Case cases[] = {
		{"Swis721 BT", "Roman", grotesque ? "Nimbus Sans" : nullptr, false, false, false},
		{"swis721 bt", "Bold Italic", grotesque ? "Nimbus Sans" : nullptr, true, true, false},
		{"No Such Grotesk", "Bold", nullptr, true, false, false},
		{"No Such Mono", "Regular", nullptr, false, false, true},
		{"Courier Something", "Italic", nullptr, false, true, true},
		{"DejaVu Serif", "Book", "DejaVu Serif", false, false, false},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(std::string(c.family) + " / " + c.style);
		BFont font;
		font.SetFamilyAndStyle(c.family, c.style);
		font.SetSize(15);
		std::string family, style;
		engine.DrawingFace(font, &family, &style);
		ASSERT_FALSE(family.empty());
		if (c.drawnFamily != nullptr) {
			EXPECT_EQ(family, c.drawnFamily);
		}
		EXPECT_EQ(style.find("Bold") != std::string::npos, c.bold) << style;
		bool slanted = style.find("Italic") != std::string::npos
			|| style.find("Oblique") != std::string::npos;
		EXPECT_EQ(slanted, c.slanted) << style;
		EXPECT_EQ(font.IsFixed(), c.fixed) << family;
	}
	// One unknown family and style name in two faces, asked for in turn: the face decides
	// each time, also right after the other was asked for.
	BFont bold;
	bold.SetFamilyAndStyle("No Such Grotesk", "Bold");
	BFont plain(bold);
	plain.SetFace(B_REGULAR_FACE);
	for (const BFont* font : {&bold, &plain, &bold, &plain}) {
		std::string family, style;
		engine.DrawingFace(*font, &family, &style);
		EXPECT_EQ(style.find("Bold") != std::string::npos, font == &bold) << style;
	}
	// Two styles of one family with the same face bits ("Demi" is no "Bold"): the style
	// decides, in turn as well.
	ASSERT_TRUE(engine.HasFamily("URW Gothic", "Demi"));
	BFont book, demi;
	book.SetFamilyAndStyle("URW Gothic", "Book");
	demi.SetFamilyAndStyle("URW Gothic", "Demi");
	ASSERT_EQ(book.Face(), demi.Face());
	for (const BFont* font : {&book, &demi, &book, &demi}) {
		std::string family, style;
		engine.DrawingFace(*font, &family, &style);
		EXPECT_EQ(style, font == &book ? "Book" : "Demi");
	}
}

TEST(FontTest, SizeIsPixelsAndWidthMatchesTheAdvance)
{
	BFont font;
	font.SetSize(15);
	font_height height;
	font.GetHeight(&height);
	// DejaVu's ascent and descent together are about 1.16 em.
	EXPECT_NEAR(height.ascent + height.descent, 15 * 1.16, 2.0);
	EXPECT_GE(height.leading, 0);

	Canvas canvas(80, 24, kGreenWord);
	float advance = DrawSample(&canvas, font, B_OP_COPY);
	EXPECT_EQ(advance, font.StringWidth("Kez 42%"));
	EXPECT_EQ(advance, std::floor(advance));   // hinted advances are whole pixels

	clipping_rect box = canvas.Changed(kGreenWord);
	EXPECT_GE(box.left, 2);
	EXPECT_LE(box.right, 2 + int32(advance) + 1);
	EXPECT_GE(box.top, 16 - int32(height.ascent));
	EXPECT_LE(box.bottom, 16 + int32(height.descent));

	escapement_delta delta{2, 5};
	kit::Painter painter(canvas.Buffer());
	EXPECT_EQ(painter.DrawString("Kez 42%", 7, BPoint(2, 16), font, &delta),
		advance + 6 * 2 + 5);
}

TEST(FontTest, CopyModeBlendsFromHighToLow)
{
	// On the low colour, every pixel of the text's box is a mix of high and low: red + blue
	// add up to 255 (within rounding) and no other channel appears.
	BFont font;
	font.SetSize(15);
	Canvas onLow(80, 24, 0xff0000ff);
	DrawSample(&onLow, font, B_OP_COPY);
	clipping_rect box = onLow.Changed(0xff0000ff);
	ASSERT_TRUE(box.IsValid());
	int32 partial = 0;
	for (int32 y = box.top; y <= box.bottom; y++)
		for (int32 x = box.left; x <= box.right; x++) {
			uint32 p = onLow.At(x, y);
			ASSERT_EQ(Channel(p, 8), 0u);
			ASSERT_NEAR(int(Channel(p, 16) + Channel(p, 0)), 255, 1) << x << "," << y;
			partial += (Channel(p, 16) != 0 && Channel(p, 16) != 255) ? 1 : 0;
		}
	EXPECT_GT(partial, 10);   // antialiased edges exist

	// On another background the glyph pixels are still high-to-low mixes (no green in them),
	// and the pixels the glyphs do not touch keep the background.
	Canvas onGreen(80, 24, kGreenWord);
	DrawSample(&onGreen, font, B_OP_COPY);
	for (int32 y = 0; y < 24; y++)
		for (int32 x = 0; x < 80; x++) {
			uint32 p = onGreen.At(x, y);
			if (p == kGreenWord)
				continue;
			ASSERT_EQ(Channel(p, 8), 0u) << x << "," << y;
			ASSERT_EQ(p, onLow.At(x, y));
		}
}

// The coverage of each pixel, read from white drawn over black, fixes what a copy in two
// other colours must give: each channel (low * (255 - c) + high * c + 127) / 255.
TEST(FontTest, CopyModeMixesEachChannelByCoverage)
{
	BFont font;
	font.SetSize(15);
	Canvas coverage(80, 24, 0xff000000);
	{
		kit::Painter painter(coverage.Buffer());
		painter.SetHighColor(rgb_color{255, 255, 255, 255});
		painter.SetDrawingMode(B_OP_OVER);
		painter.DrawString("Kez 42%", 7, BPoint(2, 16), font);
	}
	const rgb_color high{200, 100, 50, 255}, low{10, 20, 230, 255};
	for (int round = 0; round < 2; round++) {   // the second draw is the string kept
		Canvas copied(80, 24, kGreenWord);
		kit::Painter painter(copied.Buffer());
		painter.SetHighColor(high);
		painter.SetLowColor(low);
		painter.SetDrawingMode(B_OP_COPY);
		painter.DrawString("Kez 42%", 7, BPoint(2, 16), font);
		int32 partial = 0;
		for (int32 y = 0; y < 24; y++)
			for (int32 x = 0; x < 80; x++) {
				uint32 c = Channel(coverage.At(x, y), 0);
				if (c == 0) {
					ASSERT_EQ(copied.At(x, y), kGreenWord) << x << "," << y;
					continue;
				}
				partial += c < 255 ? 1 : 0;
				auto mix = [c](uint32 from, uint32 to) { return (from * (255 - c) + to * c + 127) / 255; };
				uint32 expected = mix(low.red, high.red) << 16 | mix(low.green, high.green) << 8
					| mix(low.blue, high.blue);
				ASSERT_EQ(copied.At(x, y) & 0xffffff, expected) << x << "," << y << " coverage " << c;
			}
		EXPECT_GT(partial, 10);
	}
}

TEST(FontTest, OverModeBlendsOntoTheDestination)
{
	BFont font;
	font.SetSize(15);
	Canvas canvas(80, 24, kGreenWord);
	DrawSample(&canvas, font, B_OP_OVER);
	clipping_rect box = canvas.Changed(kGreenWord);
	ASSERT_TRUE(box.IsValid());
	for (int32 y = 0; y < 24; y++)
		for (int32 x = 0; x < 80; x++) {
			uint32 p = canvas.At(x, y);
			// Red over green: no blue (the low colour) anywhere, red + green = 255.
			ASSERT_EQ(Channel(p, 0), 0u);
			ASSERT_NEAR(int(Channel(p, 16) + Channel(p, 8)), 255, 1);
		}
	EXPECT_GT(canvas.Count(kGreenWord), 80 * 24 / 2);
}

TEST(FontTest, AntialiasingOffGivesTwoColours)
{
	BFont font;
	font.SetSize(15);
	font.SetFlags(B_DISABLE_ANTIALIASING);
	for (drawing_mode mode : {B_OP_COPY, B_OP_OVER}) {
		Canvas canvas(80, 24, kGreenWord);
		DrawSample(&canvas, font, mode);
		EXPECT_EQ(canvas.Colors(), (std::set<uint32>{kGreenWord, 0xffff0000})) << int(mode);
	}
}

TEST(FontTest, DrawingIsClippedAndSurvivesEdges)
{
	BFont font;
	font.SetSize(40);
	BRegion clip(BRect(0, 0, 9, 9));
	Canvas canvas(30, 30, kGreenWord);
	kit::Painter painter(canvas.Buffer(), B_ORIGIN, &clip);
	painter.SetHighColor(kRed);
	painter.DrawString("WWW", 3, BPoint(-5, 30), font);
	painter.DrawString("WWW", 3, BPoint(-1e30f, 1e30f), font);
	painter.DrawString("WWW", 3, BPoint(NAN, 5), font);
	painter.DrawString(nullptr, 3, BPoint(0, 5), font);
	clipping_rect box = canvas.Changed(kGreenWord);
	EXPECT_TRUE(box.IsValid());
	EXPECT_LE(box.right, 9);
	EXPECT_LE(box.bottom, 9);
}

TEST(FontTest, TextIsTheLargestGlyphCoverageBlended)
{
	// Each case is drawn twice in each mode: without a delta, the second and later draws come
	// from what the thread kept of the string; with one (even a zero one), it is laid out every
	// time. Every draw must leave the pixels worked out glyph by glyph, wherever it lies (cut by
	// the buffer's edges and by the clip), in every face, whatever font or text came before.
	BRegion clip(BRect(0, 0, 29, 17));
	clip.Include(BRect(40, 6, 79, 23));
	const BFont plain, bold(be_bold_font), fixed(be_fixed_font);
	BFont oblique, forward, backward;
	oblique.SetFace(B_ITALIC_FACE);
	forward.SetShear(60);
	backward.SetShear(120);
	const escapement_delta none{0, 0}, tight{-5, -3}, wide{2, 5};
	struct Case {
		const BFont* face;
		const char* text;
		int32 length;   // may run past a NUL, which ends the string
		float size;
		uint32 flags;
		BPoint at;
		const escapement_delta* delta;
	};
	const Case cases[] = {
		{&plain, "Kez 42%", 7, 15, 0, BPoint(2, 16), nullptr},
		{&plain, "Kez 42%", 7, 15, 0, BPoint(2, 16), &none},
		{&plain, "Kez 42%", 7, 15, 0, BPoint(-9.5f, 20.25f), nullptr},
		{&plain, "Kez 42%", 7, 15, 0, BPoint(-9.5f, 20.25f), &none},
		{&plain, "Kez 42%", 7, 22, 0, BPoint(30, 20), nullptr},
		{&plain, "Kez 42%", 7, 15, B_DISABLE_ANTIALIASING, BPoint(2, 16), nullptr},
		{&plain, "Kez 42%", 7, 15, B_DISABLE_ANTIALIASING, BPoint(2, 16), &none},
		{&plain, "Kez 43%", 7, 15, 0, BPoint(60, 9), nullptr},
		{&plain, "Kez 42%\0tail", 12, 15, 0, BPoint(45, 30), nullptr},
		{&plain, "Kez", 3, 15, 0, BPoint(2, 16), nullptr},
		{&bold, "CPU 100%", 8, 15, 0, BPoint(1, 14), nullptr},
		{&fixed, "1.5 GB", 6, 15, 0, BPoint(20, 12), nullptr},
		{&oblique, "ff//ll", 6, 18, 0, BPoint(3, 18), nullptr},
		{&forward, "Memory", 6, 18, 0, BPoint(3, 18), nullptr},
		{&backward, "Memory", 6, 18, 0, BPoint(3, 18), nullptr},
		{&forward, "Memory", 6, 18, B_DISABLE_ANTIALIASING, BPoint(3, 18), &none},
		// Glyphs drawn over each other: the larger coverage wins, never a sum or the last.
		{&plain, "Wolf 88", 7, 18, 0, BPoint(2, 18), &tight},
		{&bold, "Kez 42%", 7, 15, 0, BPoint(2, 16), &wide},
		// Far larger than any string the thread keeps.
		{&plain, "Kez 42% Memory 1.5 GB", 21, 100, 0, BPoint(-300, 40), nullptr},
		{&plain, "", 0, 15, 0, BPoint(2, 16), nullptr},
		{&plain, nullptr, 3, 15, 0, BPoint(2, 16), nullptr},
	};
	constexpr int32 kWidth = 80, kHeight = 24;
	Canvas background(kWidth, kHeight);
	for (int32 y = 0; y < kHeight; y++)
		for (int32 x = 0; x < kWidth; x++)
			background.Set(x, y, 0xff000000 | uint32(x * 3) << 8 | uint32(y * 10));
	for (drawing_mode mode : {B_OP_COPY, B_OP_OVER}) {
		for (int round = 0; round < 2; round++) {
			for (const Case& c : cases) {
				TextDraw draw{BFont(c.face), c.text, c.length, c.at, c.delta, &clip, mode};
				draw.font.SetSize(c.size);
				draw.font.SetFlags(c.flags);
				Canvas canvas = background;
				float advance = draw.On(&canvas);
				SCOPED_TRACE(testing::Message() << (c.text ? c.text : "(null)") << " size "
					<< c.size << " at " << c.at.x << "," << c.at.y << " delta "
					<< (c.delta != nullptr) << " mode " << int(mode) << " round " << round);
				if (c.delta == nullptr) {
					EXPECT_EQ(advance, c.text ? draw.font.StringWidth(c.text, c.length) : 0);
				}
				if (c.text != nullptr && c.length > 0) {
					EXPECT_NE(canvas.Pixels(), background.Pixels());
				}
				EXPECT_EQ(canvas.Pixels(), draw.Expected(background));
			}
		}
	}
}

TEST(FontTest, MoreStringsThanTheThreadKeepsStillDrawRight)
{
	// Forty values in turn, twice: more than a thread keeps, so each has been pushed out
	// before it comes back. Then five again and again, which stay kept.
	BFont font;
	font.SetSize(15);
	auto drawValue = [&font](int value) {
		std::string text = std::to_string(value) + " %";
		TextDraw draw{font, text.c_str(), int32(text.size()), BPoint(1.0f + float(value % 3), 15)};
		Canvas canvas(60, 20, kGreenWord);
		draw.On(&canvas);
		EXPECT_EQ(canvas.Pixels(), draw.Expected(Canvas(60, 20, kGreenWord))) << text;
	};
	for (int pass = 0; pass < 2; pass++)
		for (int value = 0; value < 40; value++)
			drawValue(value);
	for (int pass = 0; pass < 4; pass++)
		for (int value = 60; value < 65; value++)
			drawValue(value);
}

TEST(FontTest, MalformedUtf8IsReplacedNotOverrun)
{
	struct Case {
		const char* bytes;
		size_t length;
		std::vector<uint32> points;
	};
	const Case cases[] = {
		{"A\xC3\xA9", 3, {'A', 0xE9}},
		{"\xE2\x82\xAC", 3, {0x20AC}},
		{"\xF0\x9F\x98\x80", 4, {0x1F600}},
		{"\xC3", 1, {0xFFFD}},                  // cut short
		{"\xE2\x28\xA1", 3, {0xFFFD, '(', 0xFFFD}},
		{"\xC0\xAF", 2, {0xFFFD, 0xFFFD}},      // overlong
		{"\xED\xA0\x80", 3, {0xFFFD, 0xFFFD, 0xFFFD}},   // surrogate
		{"\xFF", 1, {0xFFFD}},
	};
	for (const Case& c : cases) {
		std::vector<uint32> decoded;
		const char* cursor = c.bytes;
		while (cursor < c.bytes + c.length)
			decoded.push_back(kit::DecodeUtf8(&cursor, c.bytes + c.length));
		EXPECT_EQ(decoded, c.points) << c.bytes;
	}
}

TEST(FontTest, ManyThreadsMeasureAndDraw)
{
	std::vector<std::thread> threads;
	std::vector<float> widths(4);
	for (int t = 0; t < 4; t++) {
		threads.emplace_back([t, &widths] {
			TextDraw draw{BFont(), "CPU 100% Memory", 15, BPoint(1, 30)};
			for (int i = 0; i < 60; i++) {
				draw.font.SetSize(float(8 + (i + t) % 20));
				draw.font.SetFlags(i % 2 ? uint32(B_DISABLE_ANTIALIASING) : 0u);
				Canvas canvas(120, 40, kGreenWord);
				draw.On(&canvas);
				// Each thread keeps strings of its own: none may draw another's.
				ASSERT_EQ(canvas.Pixels(), draw.Expected(Canvas(120, 40, kGreenWord)))
					<< "thread " << t << " draw " << i;
			}
			draw.font.SetSize(15);
			draw.font.SetFlags(0);
			widths[size_t(t)] = draw.font.StringWidth("CPU 100% Memory");
		});
	}
	for (std::thread& thread : threads)
		thread.join();
	for (float width : widths)
		EXPECT_EQ(width, widths[0]);
}

TEST(FontTest, FamiliesAreListed)
{
	int32 count = count_font_families();
	ASSERT_GT(count, 0);
	bool found = false;
	for (int32 i = 0; i < count; i++) {
		font_family name;
		uint32 flags = 0;
		ASSERT_EQ(get_font_family(i, &name, &flags), B_OK);
		if (std::strcmp(name, "DejaVu Sans Mono") == 0)
			found = (flags & B_IS_FIXED) != 0;
	}
	EXPECT_TRUE(found);
	font_family name;
	EXPECT_EQ(get_font_family(count, &name), B_BAD_VALUE);
	EXPECT_GE(count_font_styles("DejaVu Sans"), 2);
	font_style style;
	EXPECT_EQ(get_font_style("DejaVu Sans", 0, &style), B_OK);
	EXPECT_EQ(get_font_style("DejaVu Sans", -1, &style), B_BAD_VALUE);
}

TEST(PngWriterTest, WritesAndRefusesEmptyBuffers)
{
	TempDir dir;
	Canvas canvas(3, 2, 0xff112233);
	std::string path = dir.Child("out.png");
	ASSERT_EQ(kit::WritePng(path.c_str(), canvas.Buffer()), B_OK);
	FILE* file = std::fopen(path.c_str(), "rb");
	ASSERT_NE(file, nullptr);
	unsigned char signature[8] = {};
	EXPECT_EQ(std::fread(signature, 1, 8, file), 8u);
	std::fclose(file);
	EXPECT_EQ(std::memcmp(signature, "\x89PNG\r\n\x1a\n", 8), 0);

	EXPECT_EQ(kit::WritePng(path.c_str(), kit::PixelBuffer{}), B_BAD_VALUE);
	EXPECT_EQ(kit::WritePng(dir.Child("missing/out.png").c_str(), canvas.Buffer()), B_ERROR);
}
