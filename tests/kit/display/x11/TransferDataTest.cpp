// Text and colours from other programs: what any X client may send, decoded.
#include <gtest/gtest.h>

#include "kit/display/x11/TransferData.h"

#include <cstring>

namespace kit {
namespace {

std::optional<std::string> Decode(const std::string& bytes, bool latin1 = false)
{
	return TextFromTransfer(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
		latin1);
}

TEST(TransferDataTest, TextArrivesAsUtf8WhateverItWasSentAs)
{
	struct Case {
		const char* name;
		std::string bytes;
		bool latin1;
		std::string expected;
	};
	const Case cases[] = {
		{"plain ASCII", "Processor load", false, "Processor load"},
		{"valid UTF-8 is kept", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", false,
			"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
		{"STRING is ISO 8859-1", "caf\xe9", true, "caf\xc3\xa9"},
		{"STRING's UTF-8 look-alikes are Latin-1 too", "\xc3\xa9", true, "\xc3\x83\xc2\xa9"},
		{"stray bytes in UTF-8 text are Latin-1", "a\xe9z", false, "a\xc3\xa9z"},
		{"a cut sequence at the end", "ab\xe2\x82", false, "ab\xc3\xa2\xc2\x82"},
		{"an overlong form is no UTF-8", "\xc0\xaf", false, "\xc3\x80\xc2\xaf"},
		{"a surrogate is no UTF-8", "\xed\xa0\x80", false, "\xc3\xad\xc2\xa0\xc2\x80"},
		{"past U+10FFFF is no UTF-8", "\xf4\x90\x80\x80", false,
			"\xc3\xb4\xc2\x90\xc2\x80\xc2\x80"},
		{"a terminating NUL goes, with what follows", std::string("title\0junk", 10), false,
			"title"},
		{"empty", "", false, ""},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		std::optional<std::string> text = Decode(test.bytes, test.latin1);
		ASSERT_TRUE(text.has_value());
		EXPECT_EQ(*text, test.expected);
		EXPECT_TRUE(IsValidUtf8(reinterpret_cast<const unsigned char*>(text->data()),
			text->size()));
	}
}

TEST(TransferDataTest, TextPastTheBoundIsRefusedWhole)
{
	EXPECT_TRUE(Decode(std::string(kMaxTransferTextBytes, 'x')).has_value());
	EXPECT_FALSE(Decode(std::string(kMaxTransferTextBytes + 1, 'x')).has_value());
	// The bound is on what was sent, before a NUL shortens it.
	EXPECT_FALSE(Decode("x" + std::string(kMaxTransferTextBytes, '\0')).has_value());
}

TEST(TransferDataTest, AColourIsExactlyFourSixteenBitValues)
{
	const uint16 values[5] = {0x0aff, 0xc800, 0x1e1e, 0x8000, 0xffff};
	const auto* bytes = reinterpret_cast<const unsigned char*>(values);
	std::optional<rgb_color> color = ColorFromTransfer(bytes, 8);
	ASSERT_TRUE(color.has_value());
	EXPECT_EQ(*color, (rgb_color{0x0a, 0xc8, 0x1e, 0x80}));
	EXPECT_FALSE(ColorFromTransfer(bytes, 6).has_value());
	EXPECT_FALSE(ColorFromTransfer(bytes, 10).has_value());
	EXPECT_FALSE(ColorFromTransfer(nullptr, 8).has_value());

	uint16 sent[4];
	ColorToTransfer(rgb_color{0x12, 0xff, 0x00, 0x80}, sent);
	EXPECT_EQ(sent[0], 0x1212);
	EXPECT_EQ(sent[1], 0xffff);
	EXPECT_EQ(sent[2], 0x0000);
	EXPECT_EQ(sent[3], 0x8080);
	std::optional<rgb_color> back = ColorFromTransfer(
		reinterpret_cast<const unsigned char*>(sent), 8);
	EXPECT_EQ(*back, (rgb_color{0x12, 0xff, 0x00, 0x80}));
}

TEST(TransferDataTest, OfferedTextIsCutAtACharacterAndNarrowedForString)
{
	// "é" is two bytes: a cut between them goes back before it.
	EXPECT_EQ(CutAtCharacter("ab\xc3\xa9", 3), "ab");
	EXPECT_EQ(CutAtCharacter("ab\xc3\xa9", 4), "ab\xc3\xa9");
	EXPECT_EQ(CutAtCharacter("abc", 2), "ab");
	EXPECT_EQ(Latin1FromUtf8("caf\xc3\xa9 \xe2\x82\xac"), "caf\xe9 ?");
	EXPECT_EQ(Latin1FromUtf8("\xff"), "?");
}

}  // namespace
}  // namespace kit
