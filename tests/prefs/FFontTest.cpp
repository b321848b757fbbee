// Font records: the bytes against a record written out by hand, refusals, the round trip,
// masked application (UpdateTo, UpdateFrom, the message functions) and hostile records.
#include "prefs/FFont.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kit/app/Message.h"

namespace {

using Bytes = std::vector<uint8>;

Bytes Hex(const std::string& hex)
{
	Bytes bytes;
	for (size_t i = 0; i + 1 < hex.size();) {
		if (hex[i] == ' ') {
			i++;
			continue;
		}
		bytes.push_back(uint8(std::stoi(hex.substr(i, 2), nullptr, 16)));
		i += 2;
	}
	return bytes;
}

// A 64-byte name slot: the text, then zeros.
Bytes Slot(const std::string& text)
{
	Bytes slot(64, 0);
	std::memcpy(slot.data(), text.data(), std::min<size_t>(text.size(), 64));
	return slot;
}

// The 15-point regular "Swis721 BT" / "Roman" with every attribute, written out by hand.
Bytes SwissRecord()
{
	Bytes record = Hex("000000FF 41700000 42B40000 00000000 00000000 0040 02 00");
	for (const Bytes& slot : {Slot("Swis721 BT"), Slot("Roman")})
		record.insert(record.end(), slot.begin(), slot.end());
	return record;
}

Bytes Flat(const FFont& font)
{
	Bytes bytes(size_t(font.FlattenedSize()), 0xAA);
	EXPECT_EQ(font.Flatten(bytes.data(), ssize_t(bytes.size())), B_OK);
	return bytes;
}

FFont UnusualFont();

// Read over a font with no attribute at its default: nothing of it may show through.
FFont FromRecord(const Bytes& record)
{
	FFont font = UnusualFont();
	EXPECT_EQ(font.Unflatten(B_FONT_TYPE, record.data(), ssize_t(record.size())), B_OK);
	return font;
}

std::string Family(const BFont& font)
{
	font_family family;
	font.GetFamilyAndStyle(&family, nullptr);
	return family;
}

std::string Style(const BFont& font)
{
	font_style style;
	font.GetFamilyAndStyle(nullptr, &style);
	return style;
}

// A font with no attribute at its default, on an installed family.
FFont UnusualFont()
{
	FFont font;
	font.SetFamilyAndStyle("DejaVu Serif", "Bold Italic");
	font.SetSize(7.5f);
	font.SetShear(100);
	font.SetRotation(45);
	font.SetFlags(B_DISABLE_ANTIALIASING);
	font.SetFace(B_BOLD_FACE | B_ITALIC_FACE | B_UNDERSCORE_FACE);
	font.SetSpacing(B_FIXED_SPACING);
	font.SetEncoding(B_ISO_8859_1);
	font.SetMask(0x5A);
	return font;
}

}  // namespace

TEST(FFontTest, RecordIsTheHandWrittenBytes)
{
	FFont font;
	font.SetFamilyAndStyle("Swis721 BT", "Roman");
	font.SetSize(15);
	EXPECT_EQ(font.TypeCode(), 'FONt');
	EXPECT_TRUE(font.IsFixedSize());
	EXPECT_TRUE(font.AllowsTypeCode('FONt'));
	EXPECT_FALSE(font.AllowsTypeCode(B_RAW_TYPE));
	EXPECT_EQ(Flat(font), SwissRecord());

	// The mask only tells the reader what to apply: every field is still written.
	font.SetMask(B_FONT_SIZE);
	Bytes expected = SwissRecord();
	expected[3] = 0x02;
	EXPECT_EQ(Flat(font), expected);

	// Every field in place, big-endian.
	Bytes unusual = Flat(UnusualFont());
	EXPECT_EQ(Bytes(unusual.begin(), unusual.begin() + 24),
		Hex("0000005A 40F00000 42C80000 42340000 00000001 0023 03 01"));
	EXPECT_EQ(Bytes(unusual.begin() + 24, unusual.begin() + 88), Slot("DejaVu Serif"));
	EXPECT_EQ(Bytes(unusual.begin() + 88, unusual.end()), Slot("Bold Italic"));
}

TEST(FFontTest, FlattenRefusesAShortBufferAndKeepsLongNamesTerminated)
{
	FFont font;
	Bytes buffer(151, 0xAA);
	EXPECT_EQ(font.Flatten(buffer.data(), 151), B_BAD_VALUE);
	EXPECT_EQ(buffer, Bytes(151, 0xAA));
	EXPECT_EQ(font.Flatten(nullptr, 152), B_BAD_VALUE);

	// 63 characters fill the slot but for one terminating zero.
	std::string name(63, 'W');
	font.SetFamilyAndStyle(name.c_str(), "Roman");
	Bytes record = Flat(font);
	EXPECT_EQ(Bytes(record.begin() + 24, record.begin() + 88), Slot(name));
	EXPECT_EQ(record[24 + 62], 'W');
	EXPECT_EQ(record[24 + 63], 0);
	EXPECT_EQ(Family(FromRecord(record)), name);
}

TEST(FFontTest, UnflattenRefusesWrongTypeAndShortRecordUnchanged)
{
	Bytes record = SwissRecord();
	FFont font = UnusualFont();
	EXPECT_EQ(font.Unflatten(B_RAW_TYPE, record.data(), 152), B_BAD_TYPE);
	EXPECT_EQ(font.Unflatten(B_FONT_TYPE, record.data(), 151), B_BAD_VALUE);
	EXPECT_EQ(font.Unflatten(B_FONT_TYPE, nullptr, 152), B_BAD_VALUE);
	EXPECT_EQ(font, UnusualFont());
	EXPECT_EQ(font.Mask(), 0x5Au);
}

TEST(FFontTest, RoundTripKeepsEveryAttributeAndTheMask)
{
	FFont condensed;
	condensed.SetFamilyAndStyle("DejaVu Sans", "Condensed");
	condensed.SetMask(0);
	FFont unknown = FromRecord(SwissRecord());
	unknown.SetFace(B_BOLD_FACE);
	for (const FFont& font : {UnusualFont(), condensed, unknown}) {
		SCOPED_TRACE(Family(font) + " / " + Style(font));
		FFont back = FromRecord(Flat(font));
		EXPECT_EQ(static_cast<const BFont&>(back), static_cast<const BFont&>(font));
		EXPECT_EQ(back.Mask(), font.Mask());
	}

	// Reading a record replaces the whole font, whatever it was before.
	FFont font = UnusualFont();
	EXPECT_EQ(font.Unflatten(B_FONT_TYPE, SwissRecord().data(), 152), B_OK);
	EXPECT_EQ(Family(font), "Swis721 BT");
	EXPECT_EQ(Style(font), "Roman");
	EXPECT_EQ(font.Size(), 15);
	EXPECT_EQ(font.Rotation(), 0);
	EXPECT_EQ(font.Spacing(), B_BITMAP_SPACING);
	EXPECT_EQ(font.Face(), B_REGULAR_FACE);
	EXPECT_EQ(font.Encoding(), B_UNICODE_UTF8);
	EXPECT_EQ(font.Flags(), 0u);
	EXPECT_EQ(font.Mask(), 0xFFu);
	// The family is not installed: the fallback measures it.
	EXPECT_GT(font.StringWidth("Kez 42%"), 30);
}

TEST(FFontTest, ConstructionAndAssignment)
{
	FFont unusual = UnusualFont();
	EXPECT_EQ(FFont().Mask(), 0xFFu);
	EXPECT_EQ(static_cast<const BFont&>(FFont()), *be_plain_font);
	EXPECT_EQ(FFont(static_cast<const FFont*>(nullptr)).Mask(), 0xFFu);
	EXPECT_EQ(static_cast<const BFont&>(FFont(static_cast<const BFont*>(nullptr))),
		*be_plain_font);
	EXPECT_EQ(FFont(unusual).Mask(), 0x5Au);
	EXPECT_EQ(FFont(&unusual).Mask(), 0x5Au);
	EXPECT_EQ(FFont(static_cast<const BFont&>(unusual)).Mask(), 0xFFu);
	EXPECT_EQ(FFont(static_cast<const BFont*>(&unusual)).Mask(), 0xFFu);
	EXPECT_EQ(static_cast<const BFont&>(FFont(&unusual)), static_cast<const BFont&>(unusual));

	FFont font;
	font = unusual;
	EXPECT_EQ(font.Mask(), 0x5Au);
	font = static_cast<const BFont&>(unusual);
	EXPECT_EQ(font.Mask(), 0xFFu);
	EXPECT_EQ(static_cast<const BFont&>(font), static_cast<const BFont&>(unusual));
}

TEST(FFontTest, UpdateToAppliesOnlyTheMaskedAttributes)
{
	FFont source = UnusualFont();
	source.SetMask(0xF3);   // everything but shear and rotation
	FFont target;
	target.SetShear(60);
	target.SetRotation(30);
	target.SetMask(0x04);
	source.UpdateTo(&target, B_FONT_ALL);
	EXPECT_EQ(Family(target), "DejaVu Serif");
	EXPECT_EQ(Style(target), "Bold Italic");
	EXPECT_EQ(target.Size(), 7.5f);
	EXPECT_EQ(target.Spacing(), B_FIXED_SPACING);
	EXPECT_EQ(target.Encoding(), B_ISO_8859_1);
	EXPECT_EQ(target.Face(), B_BOLD_FACE | B_ITALIC_FACE | B_UNDERSCORE_FACE);
	EXPECT_EQ(target.Flags(), uint32(B_DISABLE_ANTIALIASING));
	EXPECT_EQ(target.Shear(), 60);
	EXPECT_EQ(target.Rotation(), 30);
	EXPECT_EQ(target.Mask(), 0xF7u);

	// The argument narrows the mask; a plain BFont has no mask to gain.
	BFont plain;
	source.UpdateTo(&plain, B_FONT_SIZE | B_FONT_SHEAR);
	BFont expected;
	expected.SetSize(7.5f);
	EXPECT_EQ(plain, expected);

	// All eight bits assign the whole font; the target keeps its mask and gains the bits.
	source.SetMask(B_FONT_ALL);
	target.SetMask(0x100);
	source.UpdateTo(&target);
	EXPECT_EQ(static_cast<const BFont&>(target), static_cast<const BFont&>(source));
	EXPECT_EQ(target.Mask(), 0x1FFu);

	// UpdateFrom is the reverse; null fonts are left alone.
	FFont reverse;
	reverse.SetMask(0);
	source.SetMask(B_FONT_ROTATION);
	reverse.UpdateFrom(&source, B_FONT_ALL);
	EXPECT_EQ(reverse.Rotation(), 45);
	EXPECT_EQ(reverse.Size(), 12);
	EXPECT_EQ(reverse.Mask(), uint32(B_FONT_ROTATION));
	reverse.UpdateFrom(nullptr);
	source.UpdateTo(static_cast<BFont*>(nullptr));
	source.UpdateTo(static_cast<FFont*>(nullptr));
	EXPECT_EQ(reverse.Mask(), uint32(B_FONT_ROTATION));
}

TEST(FFontTest, MessageFunctions)
{
	BMessage message('pref');
	FFont sizeOnly = UnusualFont();
	sizeOnly.SetMask(B_FONT_SIZE);
	ASSERT_EQ(AddMessageFont(&message, "font", &sizeOnly), B_OK);
	ASSERT_EQ(AddMessageFont(&message, "font", static_cast<const BFont*>(&sizeOnly)), B_OK);

	type_code type = 0;
	int32 count = 0;
	bool fixed = false;
	ASSERT_EQ(message.GetInfo("font", &type, &count), B_OK);
	ASSERT_EQ(message.GetInfo("font", &type, &fixed), B_OK);
	EXPECT_EQ(type, 'FONt');
	EXPECT_EQ(count, 2);
	EXPECT_TRUE(fixed);
	const void* data = nullptr;
	ssize_t size = 0;
	ASSERT_EQ(message.FindData("font", 'FONt', 1, &data, &size), B_OK);
	EXPECT_EQ(size, 152);
	EXPECT_EQ(Bytes(static_cast<const uint8*>(data), static_cast<const uint8*>(data) + 4),
		Hex("000000FF"));

	// Mask 0x02 into a BFont changes only the size...
	BFont plain;
	ASSERT_EQ(FindMessageFont(&message, "font", 0, &plain), B_OK);
	BFont expected;
	expected.SetSize(7.5f);
	EXPECT_EQ(plain, expected);
	// ...into an FFont it replaces every attribute and takes the mask.
	FFont font;
	ASSERT_EQ(FindMessageFont(&message, "font", 0, &font), B_OK);
	EXPECT_EQ(static_cast<const BFont&>(font), static_cast<const BFont&>(UnusualFont()));
	EXPECT_EQ(font.Mask(), uint32(B_FONT_SIZE));
	ASSERT_EQ(FindMessageFont(&message, "font", 1, &font), B_OK);
	EXPECT_EQ(font.Mask(), 0xFFu);

	// Errors leave the font as it was.
	message.AddInt32("number", 7);
	FFont untouched = UnusualFont();
	EXPECT_EQ(FindMessageFont(&message, "font", 2, &untouched), B_BAD_INDEX);
	EXPECT_EQ(FindMessageFont(&message, "number", 0, &untouched), B_BAD_TYPE);
	EXPECT_EQ(FindMessageFont(&message, "missing", 0, static_cast<BFont*>(&untouched)),
		B_NAME_NOT_FOUND);
	EXPECT_EQ(static_cast<const BFont&>(untouched), static_cast<const BFont&>(UnusualFont()));
	EXPECT_EQ(untouched.Mask(), 0x5Au);

	EXPECT_EQ(AddMessageFont(nullptr, "font", &font), B_BAD_VALUE);
	EXPECT_EQ(AddMessageFont(&message, "font", static_cast<const FFont*>(nullptr)), B_BAD_VALUE);
	EXPECT_EQ(AddMessageFont(&message, "font", static_cast<const BFont*>(nullptr)), B_BAD_VALUE);
	EXPECT_EQ(FindMessageFont(nullptr, "font", 0, &font), B_BAD_VALUE);
	EXPECT_EQ(FindMessageFont(&message, "font", 0, static_cast<FFont*>(nullptr)), B_BAD_VALUE);
	EXPECT_EQ(FindMessageFont(&message, "font", 0, static_cast<BFont*>(nullptr)), B_BAD_VALUE);
}

// Records from files and drops: each field damaged in turn gives a font in range, and the
// font's own record reads back to the same font.
TEST(FFontTest, HostileRecordsGiveFontsInRange)
{
	struct Case {
		const char* what;
		size_t offset;
		std::string bytes;   // hex, written over the Swiss record at `offset`
		float (*get)(const FFont&);
		float expected;
	};
	auto size = [](const FFont& f) { return f.Size(); };
	auto shear = [](const FFont& f) { return f.Shear(); };
	auto rotation = [](const FFont& f) { return f.Rotation(); };
	auto spacing = [](const FFont& f) { return float(f.Spacing()); };
	auto encoding = [](const FFont& f) { return float(f.Encoding()); };
	auto face = [](const FFont& f) { return float(f.Face()); };
	const Case cases[] = {
		{"size NaN keeps the plain font's size", 4, "7FC00000", size, 12},
		{"negative size", 4, "C0A00000", size, 1},
		{"size 0", 4, "00000000", size, 1},
		{"size 1e9", 4, "4E6E6B28", size, 1000},
		{"size infinite", 4, "7F800000", size, 1000},
		{"shear 0", 8, "00000000", shear, 45},
		{"shear 500", 8, "43FA0000", shear, 135},
		{"shear -infinite", 8, "FF800000", shear, 45},
		{"shear NaN", 8, "7FC00000", shear, 90},
		{"rotation 370", 12, "43B90000", rotation, 10},
		{"rotation -90", 12, "C2B40000", rotation, 270},
		{"rotation 720", 12, "44340000", rotation, 0},
		{"rotation -1e-8 rounds to 360", 12, "B22BCC77", rotation, 0},
		{"rotation infinite", 12, "7F800000", rotation, 0},
		{"rotation NaN", 12, "7FC00000", rotation, 0},
		{"spacing 4", 22, "04", spacing, B_FIXED_SPACING},
		{"spacing 255", 22, "FF", spacing, B_FIXED_SPACING},
		{"encoding 11 is known", 23, "0B", encoding, B_MACINTOSH_ROMAN},
		{"encoding 12 is unknown", 23, "0C", encoding, B_UNICODE_UTF8},
		{"encoding 255", 23, "FF", encoding, B_UNICODE_UTF8},
		{"face with unknown bits", 20, "FFFF", face, 0x03FF},
		{"face of unknown bits only", 20, "F000", face, 0},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		Bytes record = SwissRecord();
		Bytes patch = Hex(c.bytes);
		std::copy(patch.begin(), patch.end(), record.begin() + ssize_t(c.offset));
		FFont font = FromRecord(record);
		EXPECT_EQ(c.get(font), c.expected);
		EXPECT_EQ(Family(font), "Swis721 BT");
		FFont back = FromRecord(Flat(font));
		EXPECT_EQ(static_cast<const BFont&>(back), static_cast<const BFont&>(font));
	}
}

TEST(FFontTest, HostileNamesAreReadWithinTheirSlotAndCutWhole)
{
	struct Case {
		const char* what;
		std::string family;   // the 64 bytes of the family slot, no terminator when full
		std::string expected;
	};
	const std::string a62(62, 'a');
	const Case cases[] = {
		{"64 bytes, no terminator", std::string(64, 'b'), std::string(63, 'b')},
		{"a two-byte character across the cut", a62 + "\xC3\xA9", a62},
		{"a three-byte character across the cut", a62.substr(1) + "\xE2\x82\xAC", a62.substr(1)},
		{"a two-byte character ending at 63", std::string(61, 'a') + "\xC3\xA9" + "x",
			std::string(61, 'a') + "\xC3\xA9"},
		{"continuation bytes only", std::string(64, '\x80'), std::string(60, '\x80')},
		{"empty", "", ""},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		Bytes record = SwissRecord();
		Bytes slot = Slot(c.family);
		std::copy(slot.begin(), slot.end(), record.begin() + 24);
		// The style slot, right after, is unterminated too: nothing may run into it.
		std::fill(record.begin() + 88, record.end(), 'S');
		FFont font = FromRecord(record);
		EXPECT_EQ(Family(font), c.expected);
		EXPECT_EQ(Style(font), std::string(63, 'S'));
		EXPECT_EQ(Flat(font)[24 + 63], 0);
	}
}
