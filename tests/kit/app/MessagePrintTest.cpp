// The readable form of messages shared by PrintToStream and kezdump.
#include "kit/app/MessagePrint.h"

#include <string>

#include <gtest/gtest.h>

#include "kit/app/Message.h"
#include "kit/support/GraphicsDefs.h"

TEST(MessagePrint, OneLinePerItemWithNestedMessagesIndented)
{
	BMessage m('pref');
	m.AddString("Version", "0.3.0");
	m.AddInt32("BootCount", -3);
	m.AddBool("Shown", true);
	rgb_color red = make_color(255, 0, 0);
	m.AddData("ChartColor", B_RAW_TYPE, &red, 4, true);
	m.AddData("ChartColor", B_RAW_TYPE, &red, 4, true);
	BMessage window(0x3F6212A6);
	window.AddRect("_frame", BRect(10, 20, 300, 400));
	window.AddPoint("Coord", BPoint(1.5f, 2));
	BMessage inner('in  ');
	inner.AddFloat("f", 0.25f);
	window.AddMessage("inner", &inner);
	m.AddMessage("MainWindow", &window);
	m.AddString("Escapes", "a\"b\\c\n\x01");
	m.AddColor("Colour", make_color(1, 2, 3, 4));
	char raw[20] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
	m.AddData("Long", 0x01020304, raw, sizeof(raw), false);

	std::string text;
	kit::FormatMessage(m, &text);
	EXPECT_EQ(text,
		"BMessage('pref')\n"
		"  \"Version\" CSTR \"0.3.0\"\n"
		"  \"BootCount\" LONG -3\n"
		"  \"Shown\" BOOL true\n"
		"  \"ChartColor\"[0] RAWT 4 bytes: ff 00 00 ff\n"
		"  \"ChartColor\"[1] RAWT 4 bytes: ff 00 00 ff\n"
		"  \"MainWindow\" MSGG BMessage(0x3f6212a6)\n"
		"    \"_frame\" RECT BRect(l:10, t:20, r:300, b:400)\n"
		"    \"Coord\" BPNT BPoint(x:1.5, y:2)\n"
		"    \"inner\" MSGG BMessage('in  ')\n"
		"      \"f\" FLOT 0.25\n"
		"  \"Escapes\" CSTR \"a\\\"b\\\\c\\n\\x01\"\n"
		"  \"Colour\" RGBC rgb_color(1, 2, 3, 4)\n"
		"  \"Long\" 0x01020304 20 bytes: 00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f ...\n");
}

TEST(MessagePrint, HeaderStateAndLongStrings)
{
	BMessage m(0);
	kit::MessageHeader& header = kit::MessagePrivate::Header(m);
	header.replyTo = kit::Address{1, 2, 3};
	header.wasDropped = true;
	header.dropPoint = BPoint(5, 6);
	m.AddString("long", std::string(200, 'x'));
	std::string text;
	kit::FormatMessage(m, &text, 4);
	EXPECT_EQ(text.substr(0, text.find('\n')),
		"    BMessage(0x00000000) reply-to(team:1, port:2, token:3) dropped(x:5, y:6)");
	EXPECT_NE(text.find("\"... (200 bytes)\n"), std::string::npos);
	EXPECT_EQ(text.find(std::string(121, 'x')), std::string::npos);
}

TEST(MessagePrint, TypeCodes)
{
	EXPECT_EQ(kit::FormatTypeCode('LONG'), "LONG");
	EXPECT_EQ(kit::FormatTypeCode('pref', true), "'pref'");
	EXPECT_EQ(kit::FormatTypeCode(0x3F6212A6, true), "0x3f6212a6");
	EXPECT_EQ(kit::FormatTypeCode('a\'bc'), "0x61276263");
}
