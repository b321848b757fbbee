// BMessage in memory: typed add/find/replace/has/remove and their status codes, field
// information, copying, flattenable objects and the delivery state read from the header.
#include "kit/app/Message.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/app/Messenger.h"
#include "kit/support/Flattenable.h"
#include "kit/support/GraphicsDefs.h"
#include "tests/kit/app/SampleMessages.h"

namespace {

// A small flattenable: an int32 and a string, variable size, type 'TINY' (and it accepts
// 'TIN2' too, to test AllowsTypeCode).
class Tiny : public BFlattenable {
public:
	int32 number = 0;
	std::string text;

	bool IsFixedSize() const override { return false; }
	type_code TypeCode() const override { return 'TINY'; }
	ssize_t FlattenedSize() const override { return ssize_t(4 + text.size()); }
	status_t Flatten(void* buffer, ssize_t size) const override
	{
		if (size < FlattenedSize())
			return B_BAD_VALUE;
		std::memcpy(buffer, &number, 4);
		std::memcpy(static_cast<char*>(buffer) + 4, text.data(), text.size());
		return B_OK;
	}
	bool AllowsTypeCode(type_code code) const override
	{
		return code == 'TINY' || code == 'TIN2';
	}
	status_t Unflatten(type_code code, const void* buffer, ssize_t size) override
	{
		if (!AllowsTypeCode(code) || size < 4)
			return B_BAD_DATA;
		std::memcpy(&number, buffer, 4);
		text.assign(static_cast<const char*>(buffer) + 4, size_t(size) - 4);
		return B_OK;
	}
};

// The message that the status-code table works on.
BMessage Fixture()
{
	BMessage message('fixt');
	message.AddInt32("int", 5);
	message.AddString("str", "a");
	message.AddInt32("two", 1);
	message.AddInt32("two", 2);
	char raw[4] = {1, 2, 3, 4};
	message.AddData("fixedraw", B_RAW_TYPE, raw, 4, true);
	BMessage nested('nest');
	message.AddMessage("msg", &nested);
	return message;
}

}  // namespace

TEST(Message, EveryTypedAccessorFindsWhatWasAdded)
{
	BMessage m = sample::EveryType();

	bool b = false;
	EXPECT_EQ(m.FindBool("bool", &b), B_OK);
	EXPECT_TRUE(b);
	EXPECT_EQ(m.FindBool("bool", 1, &b), B_OK);
	EXPECT_FALSE(b);
	int8 i8 = 0;
	EXPECT_EQ(m.FindInt8("int8", &i8), B_OK);
	EXPECT_EQ(i8, -8);
	uint8 u8 = 0;
	EXPECT_EQ(m.FindUInt8("uint8", &u8), B_OK);
	EXPECT_EQ(u8, 200);
	int16 i16 = 0;
	EXPECT_EQ(m.FindInt16("int16", &i16), B_OK);
	EXPECT_EQ(i16, -1600);
	uint16 u16 = 0;
	EXPECT_EQ(m.FindUInt16("uint16", &u16), B_OK);
	EXPECT_EQ(u16, 60000);
	int32 i32 = 0;
	EXPECT_EQ(m.FindInt32("int32", 1, &i32), B_OK);
	EXPECT_EQ(i32, 7);
	uint32 u32 = 0;
	EXPECT_EQ(m.FindUInt32("uint32", &u32), B_OK);
	EXPECT_EQ(u32, 4000000000u);
	int64 i64 = 0;
	EXPECT_EQ(m.FindInt64("int64", &i64), B_OK);
	EXPECT_EQ(i64, -6400000000000);
	uint64 u64 = 0;
	EXPECT_EQ(m.FindUInt64("uint64", &u64), B_OK);
	EXPECT_EQ(u64, 18000000000000000000ull);
	float f = 0;
	EXPECT_EQ(m.FindFloat("float", &f), B_OK);
	EXPECT_EQ(f, 1.5f);
	double d = 0;
	EXPECT_EQ(m.FindDouble("double", &d), B_OK);
	EXPECT_EQ(d, -2.25);
	const char* s = nullptr;
	EXPECT_EQ(m.FindString("string", &s), B_OK);
	EXPECT_STREQ(s, "hello");
	std::string str;
	EXPECT_EQ(m.FindString("string", 2, &str), B_OK);
	EXPECT_EQ(str, "quote \" and \n newline");
	EXPECT_EQ(m.FindString("string", 1, &str), B_OK);
	EXPECT_EQ(str, "");
	BPoint p;
	EXPECT_EQ(m.FindPoint("point", &p), B_OK);
	EXPECT_EQ(p, BPoint(1.5f, -2));
	BRect r;
	EXPECT_EQ(m.FindRect("rect", &r), B_OK);
	EXPECT_EQ(r, BRect(1, 2, 3, 4));
	rgb_color c = {};
	EXPECT_EQ(m.FindColor("color", &c), B_OK);
	EXPECT_EQ(c, make_color(1, 2, 3, 4));
	BMessenger messenger;
	EXPECT_EQ(m.FindMessenger("messenger", &messenger), B_OK);
	EXPECT_EQ(kit::MessengerPrivate::GetAddress(messenger), (kit::Address{12, 34, 56}));
	BMessage nested;
	EXPECT_EQ(m.FindMessage("message", &nested), B_OK);
	EXPECT_EQ(nested.what, uint32('nest'));
	EXPECT_STREQ(nested.GetString("inner", nullptr), "value");

	const void* data = nullptr;
	ssize_t size = 0;
	EXPECT_EQ(m.FindData("raw variable", B_RAW_TYPE, 1, &data, &size), B_OK);
	EXPECT_EQ(size, 1);
	EXPECT_EQ(m.FindData("text/plain", B_MIME_TYPE, &data, &size), B_OK);
	EXPECT_EQ(std::string(static_cast<const char*>(data), size_t(size)), "text without NUL");
}

TEST(Message, PointersStayInTheMessage)
{
	BMessage m;
	int target = 0;
	EXPECT_EQ(m.AddPointer("ptr", &target), B_OK);
	void* found = nullptr;
	EXPECT_EQ(m.FindPointer("ptr", &found), B_OK);
	EXPECT_EQ(found, &target);
	int other = 0;
	EXPECT_EQ(m.ReplacePointer("ptr", &other), B_OK);
	EXPECT_EQ(m.FindPointer("ptr", 0, &found), B_OK);
	EXPECT_EQ(found, &other);
	EXPECT_TRUE(m.HasPointer("ptr"));
}

TEST(Message, StatusCodesOfFailedCallsAndTheMessageStaysAsItWas)
{
	struct Case {
		const char* label;
		std::function<status_t(BMessage&)> call;
		status_t expected;
	};
	char raw[5] = {1, 2, 3, 4, 5};
	int32 value = 0;
	BMessage other;
	Tiny tiny;
	const std::vector<Case> cases = {
		{"find: no such name", [&](BMessage& m) { return m.FindInt32("missing", &value); },
			B_NAME_NOT_FOUND},
		{"find: other type", [&](BMessage& m) { return m.FindInt32("str", &value); },
			B_BAD_TYPE},
		{"find: index past the end", [&](BMessage& m) { return m.FindInt32("two", 2, &value); },
			B_BAD_INDEX},
		{"find: negative index", [&](BMessage& m) { return m.FindInt32("int", -1, &value); },
			B_BAD_INDEX},
		{"find: null name", [&](BMessage& m) { return m.FindInt32(nullptr, &value); },
			B_BAD_VALUE},
		{"find: null output", [&](BMessage& m) { return m.FindInt32("int", nullptr); },
			B_BAD_VALUE},
		{"find message: other type", [&](BMessage& m) { return m.FindMessage("int", &other); },
			B_BAD_TYPE},
		{"find flat: type not allowed", [&](BMessage& m) { return m.FindFlat("int", &tiny); },
			B_BAD_TYPE},
		{"find data: no such name",
			[&](BMessage& m) {
				const void* data;
				ssize_t size;
				return m.FindData("missing", B_ANY_TYPE, &data, &size);
			},
			B_NAME_NOT_FOUND},
		{"add: other type under the name", [&](BMessage& m) { return m.AddInt16("int", 1); },
			B_BAD_TYPE},
		{"add: other item size in a fixed field",
			[&](BMessage& m) { return m.AddData("fixedraw", B_RAW_TYPE, raw, 5, true); },
			B_BAD_TYPE},
		{"add: wrong size for a known type",
			[&](BMessage& m) { return m.AddData("new", B_INT32_TYPE, raw, 3); }, B_BAD_VALUE},
		{"add: null data",
			[&](BMessage& m) { return m.AddData("new", B_RAW_TYPE, nullptr, 4); }, B_BAD_VALUE},
		{"add: no bytes", [&](BMessage& m) { return m.AddData("new", B_RAW_TYPE, raw, 0); },
			B_BAD_VALUE},
		{"add: null name", [&](BMessage& m) { return m.AddInt32(nullptr, 1); }, B_BAD_VALUE},
		{"add: the wildcard type",
			[&](BMessage& m) { return m.AddData("new", B_ANY_TYPE, raw, 4); }, B_BAD_TYPE},
		{"add: string without its NUL",
			[&](BMessage& m) { return m.AddData("new", B_STRING_TYPE, "abc", 3, false); },
			B_BAD_VALUE},
		{"add: message data that is no message",
			[&](BMessage& m) { return m.AddData("new", B_MESSAGE_TYPE, raw, 5, false); },
			B_NOT_A_MESSAGE},
		{"add: null string", [&](BMessage& m) { return m.AddString("new", nullptr); },
			B_BAD_VALUE},
		{"add: null message", [&](BMessage& m) { return m.AddMessage("new", nullptr); },
			B_BAD_VALUE},
		{"add: message under another type",
			[&](BMessage& m) { return m.AddMessage("int", &other); }, B_BAD_TYPE},
		{"add: null flattenable", [&](BMessage& m) { return m.AddFlat("new", nullptr); },
			B_BAD_VALUE},
		{"replace: no such name", [&](BMessage& m) { return m.ReplaceInt32("missing", 1); },
			B_NAME_NOT_FOUND},
		{"replace: other type", [&](BMessage& m) { return m.ReplaceInt32("str", 1); },
			B_BAD_TYPE},
		{"replace: index past the end",
			[&](BMessage& m) { return m.ReplaceInt32("two", 2, 1); }, B_BAD_INDEX},
		{"replace: other item size in a fixed field",
			[&](BMessage& m) { return m.ReplaceData("fixedraw", B_RAW_TYPE, raw, 5); },
			B_BAD_TYPE},
		{"replace: null string", [&](BMessage& m) { return m.ReplaceString("str", nullptr); },
			B_BAD_VALUE},
		{"replace: string without its NUL",
			[&](BMessage& m) { return m.ReplaceData("str", B_STRING_TYPE, "abc", 3); },
			B_BAD_VALUE},
		{"replace: null message", [&](BMessage& m) { return m.ReplaceMessage("msg", nullptr); },
			B_BAD_VALUE},
		{"replace: message index past the end",
			[&](BMessage& m) { return m.ReplaceMessage("msg", 1, &other); }, B_BAD_INDEX},
		{"remove: no such name", [&](BMessage& m) { return m.RemoveData("missing"); },
			B_NAME_NOT_FOUND},
		{"remove: index past the end", [&](BMessage& m) { return m.RemoveData("two", 2); },
			B_BAD_INDEX},
		{"remove name: no such name", [&](BMessage& m) { return m.RemoveName("missing"); },
			B_NAME_NOT_FOUND},
		{"remove name: null", [&](BMessage& m) { return m.RemoveName(nullptr); }, B_BAD_VALUE},
		{"info: no such name",
			[&](BMessage& m) {
				type_code type;
				return m.GetInfo("missing", &type);
			},
			B_NAME_NOT_FOUND},
		{"info: no field of the type",
			[&](BMessage& m) {
				const char* name;
				return m.GetInfo(B_DOUBLE_TYPE, 0, &name, nullptr);
			},
			B_BAD_TYPE},
		{"info: index past the fields of the type",
			[&](BMessage& m) {
				const char* name;
				return m.GetInfo(B_INT32_TYPE, 2, &name, nullptr);
			},
			B_BAD_INDEX},
	};

	for (const Case& c : cases) {
		SCOPED_TRACE(c.label);
		BMessage message = Fixture();
		std::vector<char> before = sample::Flat(message);
		EXPECT_EQ(c.call(message), c.expected);
		EXPECT_EQ(sample::Flat(message), before);
	}
}

TEST(Message, FailedFindsLeaveTheirOutputsUntouched)
{
	BMessage m = Fixture();
	int32 i32 = 99;
	EXPECT_NE(m.FindInt32("str", &i32), B_OK);
	EXPECT_EQ(i32, 99);
	const char* s = "untouched";
	EXPECT_NE(m.FindString("int", &s), B_OK);
	EXPECT_STREQ(s, "untouched");
	std::string str = "untouched";
	EXPECT_NE(m.FindString("missing", &str), B_OK);
	EXPECT_EQ(str, "untouched");
	BRect r(1, 2, 3, 4);
	EXPECT_NE(m.FindRect("int", &r), B_OK);
	EXPECT_EQ(r, BRect(1, 2, 3, 4));
	bool b = true;
	EXPECT_NE(m.FindBool("int", &b), B_OK);
	EXPECT_TRUE(b);
	BMessage out('keep');
	out.AddInt32("mine", 1);
	EXPECT_NE(m.FindMessage("msg", 1, &out), B_OK);
	EXPECT_EQ(out.what, uint32('keep'));
	EXPECT_TRUE(out.HasInt32("mine"));
	const void* data = &r;
	ssize_t size = 77;
	EXPECT_NE(m.FindData("int", B_RAW_TYPE, &data, &size), B_OK);
	EXPECT_EQ(data, &r);
	EXPECT_EQ(size, 77);
}

TEST(Message, HasTestsNameTypeAndIndex)
{
	BMessage m = Fixture();
	EXPECT_TRUE(m.HasInt32("int"));
	EXPECT_FALSE(m.HasInt32("int", 1));
	EXPECT_TRUE(m.HasInt32("two", 1));
	EXPECT_FALSE(m.HasInt16("int"));
	EXPECT_FALSE(m.HasString("missing"));
	EXPECT_FALSE(m.HasInt32(nullptr));
	EXPECT_TRUE(m.HasData("int", B_ANY_TYPE));
	EXPECT_TRUE(m.HasData("fixedraw", B_RAW_TYPE));
	EXPECT_TRUE(m.HasMessage("msg"));
	EXPECT_FALSE(m.HasMessage("msg", -1));
}

TEST(Message, FieldsKeepTheirInsertionOrder)
{
	BMessage m;
	const char* names[] = {"zeta", "alpha", "mid", "beta"};
	for (const char* name : names)
		m.AddInt32(name, 1);
	m.AddString("alpha2", "x");
	m.RemoveName("mid");
	m.AddInt32("mid", 2);

	std::vector<std::string> order;
	const char* name = nullptr;
	type_code type = 0;
	int32 count = 0;
	for (int32 i = 0; m.GetInfo(B_ANY_TYPE, i, &name, &type, &count) == B_OK; i++)
		order.push_back(name);
	EXPECT_EQ(order, (std::vector<std::string>{"zeta", "alpha", "beta", "alpha2", "mid"}));

	EXPECT_EQ(m.GetInfo(B_STRING_TYPE, 0, &name, &type, &count), B_OK);
	EXPECT_STREQ(name, "alpha2");
	EXPECT_EQ(type, B_STRING_TYPE);
	EXPECT_EQ(count, 1);
	EXPECT_EQ(m.CountNames(B_ANY_TYPE), 5);
	EXPECT_EQ(m.CountNames(B_INT32_TYPE), 4);
	EXPECT_EQ(m.CountNames(B_RECT_TYPE), 0);
}

TEST(Message, InfoByNameTellsTypeCountAndLayout)
{
	BMessage m = Fixture();
	type_code type = 0;
	int32 count = 0;
	EXPECT_EQ(m.GetInfo("two", &type, &count), B_OK);
	EXPECT_EQ(type, B_INT32_TYPE);
	EXPECT_EQ(count, 2);
	bool fixed = false;
	EXPECT_EQ(m.GetInfo("fixedraw", &type, &fixed), B_OK);
	EXPECT_EQ(type, B_RAW_TYPE);
	EXPECT_TRUE(fixed);
	EXPECT_EQ(m.GetInfo("str", &type, &fixed), B_OK);
	EXPECT_FALSE(fixed);
	EXPECT_EQ(m.GetInfo("msg", &type, &fixed), B_OK);
	EXPECT_EQ(type, B_MESSAGE_TYPE);
	EXPECT_FALSE(fixed);
}

TEST(Message, ReplaceChangesOneItemOnly)
{
	BMessage m;
	m.AddString("s", "first");
	m.AddString("s", "second");
	m.AddString("s", "third");
	EXPECT_EQ(m.ReplaceString("s", 1, "a much longer second item"), B_OK);
	EXPECT_EQ(m.ReplaceString("s", 0, "1"), B_OK);
	EXPECT_STREQ(m.GetString("s", nullptr), "1");
	const char* s = nullptr;
	EXPECT_EQ(m.FindString("s", 1, &s), B_OK);
	EXPECT_STREQ(s, "a much longer second item");
	EXPECT_EQ(m.FindString("s", 2, &s), B_OK);
	EXPECT_STREQ(s, "third");

	m.AddInt32("n", 1);
	m.AddInt32("n", 2);
	EXPECT_EQ(m.ReplaceInt32("n", 1, 20), B_OK);
	EXPECT_EQ(m.ReplaceInt32("n", 10), B_OK);
	int32 n = 0;
	EXPECT_EQ(m.FindInt32("n", 1, &n), B_OK);
	EXPECT_EQ(n, 20);
	EXPECT_EQ(m.GetInt32("n", 0), 10);

	EXPECT_EQ(m.AddBool("b", false), B_OK);
	EXPECT_EQ(m.ReplaceBool("b", true), B_OK);
	EXPECT_TRUE(m.GetBool("b", false));
	EXPECT_EQ(m.AddRect("r", BRect()), B_OK);
	EXPECT_EQ(m.ReplaceRect("r", BRect(0, 0, 9, 9)), B_OK);
	BRect r;
	EXPECT_EQ(m.FindRect("r", &r), B_OK);
	EXPECT_EQ(r, BRect(0, 0, 9, 9));

	BMessage nested('one1');
	m.AddMessage("m", &nested);
	BMessage replacement('two2');
	EXPECT_EQ(m.ReplaceMessage("m", &replacement), B_OK);
	BMessage found;
	EXPECT_EQ(m.FindMessage("m", &found), B_OK);
	EXPECT_EQ(found.what, uint32('two2'));
}

TEST(Message, RemovingTheLastItemRemovesTheField)
{
	BMessage m;
	m.AddInt32("n", 1);
	m.AddInt32("n", 2);
	m.AddInt32("n", 3);
	m.AddString("s", "only");
	EXPECT_EQ(m.RemoveData("n", 1), B_OK);
	int32 n = 0;
	EXPECT_EQ(m.FindInt32("n", 1, &n), B_OK);
	EXPECT_EQ(n, 3);
	EXPECT_EQ(m.RemoveData("s"), B_OK);
	EXPECT_FALSE(m.HasString("s"));
	EXPECT_EQ(m.CountNames(B_ANY_TYPE), 1);
	// The name is free again, for any type.
	EXPECT_EQ(m.AddRect("s", BRect()), B_OK);
	EXPECT_EQ(m.MakeEmpty(), B_OK);
	EXPECT_TRUE(m.IsEmpty());
}

TEST(Message, MakeEmptyKeepsWhat)
{
	BMessage m('keep');
	m.AddInt32("n", 1);
	m.MakeEmpty();
	EXPECT_EQ(m.what, uint32('keep'));
	EXPECT_TRUE(m.IsEmpty());
	EXPECT_EQ(m.CountNames(B_ANY_TYPE), 0);
}

TEST(Message, LenientGettersFallBackToTheDefault)
{
	BMessage m = Fixture();
	m.AddBool("bool", true);
	m.AddInt8("i8", 8);
	m.AddInt16("i16", 16);
	m.AddInt64("i64", 64);
	m.AddFloat("f", 0.5f);
	EXPECT_TRUE(m.GetBool("bool", false));
	EXPECT_EQ(m.GetInt8("i8", 0), 8);
	EXPECT_EQ(m.GetInt16("i16", 0), 16);
	EXPECT_EQ(m.GetInt32("int", 0), 5);
	EXPECT_EQ(m.GetInt64("i64", 0), 64);
	EXPECT_EQ(m.GetFloat("f", 0), 0.5f);
	EXPECT_STREQ(m.GetString("str", nullptr), "a");

	EXPECT_FALSE(m.GetBool("missing", false));
	EXPECT_EQ(m.GetInt8("int", -1), -1);   // another type
	EXPECT_EQ(m.GetInt16("missing", 7), 7);
	EXPECT_EQ(m.GetInt32("str", 3), 3);
	EXPECT_EQ(m.GetInt64("missing", 9), 9);
	EXPECT_EQ(m.GetFloat("missing", 2.5f), 2.5f);
	EXPECT_STREQ(m.GetString("int", "default"), "default");
}

TEST(Message, CopiesAreDeepAndIndependent)
{
	BMessage original = sample::UserSettings();
	BMessage copy(original);
	EXPECT_EQ(sample::Flat(copy), sample::Flat(original));

	BMessage window;
	ASSERT_EQ(copy.FindMessage("MainWindow", &window), B_OK);
	window.ReplaceString("_title", "changed");
	copy.ReplaceMessage("MainWindow", &window);
	copy.ReplaceString("Version", "9.9.9");

	BMessage originalWindow;
	ASSERT_EQ(original.FindMessage("MainWindow", &originalWindow), B_OK);
	EXPECT_STREQ(originalWindow.GetString("_title", nullptr), "Kez");
	EXPECT_STREQ(original.GetString("Version", nullptr), "0.3.0");

	BMessage assigned('xxxx');
	assigned.AddInt32("old", 1);
	assigned = original;
	EXPECT_EQ(sample::Flat(assigned), sample::Flat(original));
	BMessage& alias = assigned;
	assigned = alias;
	EXPECT_EQ(sample::Flat(assigned), sample::Flat(original));
}

TEST(Message, CopyKeepsReplyAddressAndDropButNotDeliveryBookkeeping)
{
	BMessage original('drop');
	kit::MessageHeader& header = kit::MessagePrivate::Header(original);
	header.replyTo = kit::Address{1, 2, 3};
	header.isReply = true;
	header.wasDropped = true;
	header.dropPoint = BPoint(10, 20);
	header.dropOffset = BPoint(1, 2);
	header.sourceWaiting = true;
	header.wasDelivered = true;
	header.isRemote = true;
	header.target = 7;
	header.previous = std::make_shared<BMessage>('prev');

	BMessage copy(original);
	EXPECT_EQ(copy.what, uint32('drop'));
	EXPECT_TRUE(copy.IsReply());
	EXPECT_TRUE(copy.WasDropped());
	BPoint offset;
	EXPECT_EQ(copy.DropPoint(&offset), BPoint(10, 20));
	EXPECT_EQ(offset, BPoint(1, 2));
	EXPECT_EQ(kit::MessengerPrivate::GetAddress(copy.ReturnAddress()), (kit::Address{1, 2, 3}));
	EXPECT_FALSE(copy.IsSourceWaiting());
	EXPECT_FALSE(copy.WasDelivered());
	EXPECT_FALSE(copy.IsSourceRemote());
	EXPECT_EQ(copy.Previous(), nullptr);
	EXPECT_EQ(kit::MessagePrivate::Header(copy).target, kit::kNullToken);
}

TEST(Message, DeliveryStateComesFromTheHeader)
{
	BMessage m('_QRQ');
	EXPECT_TRUE(m.IsSystem());
	EXPECT_FALSE(BMessage('pref').IsSystem());
	EXPECT_FALSE(BMessage('_abc').IsSystem());
	EXPECT_FALSE(m.IsReply());
	EXPECT_FALSE(m.WasDelivered());
	EXPECT_FALSE(m.IsSourceWaiting());
	EXPECT_FALSE(m.IsSourceRemote());
	EXPECT_FALSE(m.WasDropped());
	EXPECT_EQ(m.Previous(), nullptr);
	EXPECT_FALSE(kit::MessengerPrivate::GetAddress(m.ReturnAddress()).IsSet());

	kit::MessageHeader& header = kit::MessagePrivate::Header(m);
	header.sourceWaiting = true;
	EXPECT_TRUE(m.IsSourceWaiting());
	header.replyDone = true;
	EXPECT_FALSE(m.IsSourceWaiting());
	header.wasDelivered = true;
	header.isRemote = true;
	EXPECT_TRUE(m.WasDelivered());
	EXPECT_TRUE(m.IsSourceRemote());
	auto previous = std::make_shared<BMessage>('prev');
	header.previous = previous;
	EXPECT_EQ(m.Previous(), previous.get());
	const BMessage& constMessage = m;
	EXPECT_TRUE(kit::MessagePrivate::Header(constMessage).wasDelivered);
}

TEST(Message, NestedMessagesAreCopiedInAndOut)
{
	BMessage inner('innr');
	inner.AddInt32("n", 1);
	BMessage outer;
	EXPECT_EQ(outer.AddMessage("inner", &inner), B_OK);
	inner.ReplaceInt32("n", 2);   // the message holds its own copy
	BMessage found;
	EXPECT_EQ(outer.FindMessage("inner", &found), B_OK);
	EXPECT_EQ(found.GetInt32("n", 0), 1);

	// A message can hold a copy of itself.
	EXPECT_EQ(outer.AddMessage("self", &outer), B_OK);
	BMessage self;
	EXPECT_EQ(outer.FindMessage("self", &self), B_OK);
	EXPECT_TRUE(self.HasMessage("inner"));
	EXPECT_FALSE(self.HasMessage("self"));
}

TEST(Message, FindDataOfANestedMessageGivesItsFlattenedBytes)
{
	BMessage inner('innr');
	inner.AddString("s", "x");
	BMessage outer;
	outer.AddMessage("m", &inner);
	const void* data = nullptr;
	ssize_t size = 0;
	ASSERT_EQ(outer.FindData("m", B_MESSAGE_TYPE, &data, &size), B_OK);
	EXPECT_EQ(std::vector<char>(static_cast<const char*>(data),
				  static_cast<const char*>(data) + size),
		sample::Flat(inner));

	// The same bytes make a second item through AddData.
	EXPECT_EQ(outer.AddData("m", B_MESSAGE_TYPE, data, size, false), B_OK);
	BMessage second;
	EXPECT_EQ(outer.FindMessage("m", 1, &second), B_OK);
	EXPECT_STREQ(second.GetString("s", nullptr), "x");
}

TEST(Message, DataFoundInAFieldCanBeAddedBackToIt)
{
	BMessage m;
	m.AddString("s", "one");
	for (int i = 0; i < 20; i++) {   // enough growth to move the field's storage
		const void* data = nullptr;
		ssize_t size = 0;
		ASSERT_EQ(m.FindData("s", B_STRING_TYPE, i, &data, &size), B_OK);
		ASSERT_EQ(m.AddData("s", B_STRING_TYPE, data, size, false), B_OK);
	}
	const char* s = nullptr;
	EXPECT_EQ(m.FindString("s", 20, &s), B_OK);
	EXPECT_STREQ(s, "one");
	const void* data = nullptr;
	ssize_t size = 0;
	ASSERT_EQ(m.FindData("s", B_STRING_TYPE, 3, &data, &size), B_OK);
	EXPECT_EQ(m.ReplaceData("s", B_STRING_TYPE, 0, data, size), B_OK);
}

TEST(Message, FlattenableObjectsTravelUnderTheirTypeCode)
{
	Tiny tiny;
	tiny.number = 42;
	tiny.text = "tiny";
	BMessage m;
	EXPECT_EQ(m.AddFlat("tiny", &tiny), B_OK);
	type_code type = 0;
	bool fixed = true;
	EXPECT_EQ(m.GetInfo("tiny", &type, &fixed), B_OK);
	EXPECT_EQ(type, uint32('TINY'));
	EXPECT_FALSE(fixed);
	EXPECT_TRUE(m.HasFlat("tiny", &tiny));
	EXPECT_FALSE(m.HasFlat("tiny", 1, &tiny));

	Tiny found;
	EXPECT_EQ(m.FindFlat("tiny", &found), B_OK);
	EXPECT_EQ(found.number, 42);
	EXPECT_EQ(found.text, "tiny");

	tiny.text = "a longer text";
	EXPECT_EQ(m.ReplaceFlat("tiny", &tiny), B_OK);
	EXPECT_EQ(m.FindFlat("tiny", 0, &found), B_OK);
	EXPECT_EQ(found.text, "a longer text");

	// AllowsTypeCode decides what FindFlat accepts.
	char bytes[6] = {7, 0, 0, 0, 'h', 'i'};
	m.AddData("other", 'TIN2', bytes, sizeof(bytes), false);
	EXPECT_TRUE(m.HasFlat("other", &tiny));
	EXPECT_EQ(m.FindFlat("other", &found), B_OK);
	EXPECT_EQ(found.number, 7);
	EXPECT_EQ(found.text, "hi");
	EXPECT_FALSE(m.HasFlat("missing", &tiny));
	EXPECT_EQ(m.FindFlat("missing", &found), B_NAME_NOT_FOUND);
	EXPECT_EQ(m.FindFlat("tiny", 1, &found), B_BAD_INDEX);
}

TEST(Message, KnownTypesIgnoreTheFixedSizeHint)
{
	BMessage m;
	EXPECT_EQ(m.AddData("s", B_STRING_TYPE, "ab", 3, true), B_OK);
	EXPECT_EQ(m.AddData("s", B_STRING_TYPE, "abcd", 5, true), B_OK);
	bool fixed = true;
	type_code type;
	EXPECT_EQ(m.GetInfo("s", &type, &fixed), B_OK);
	EXPECT_FALSE(fixed);
	int32 n = 3;
	EXPECT_EQ(m.AddData("n", B_INT32_TYPE, &n, 4, false), B_OK);
	EXPECT_EQ(m.GetInfo("n", &type, &fixed), B_OK);
	EXPECT_TRUE(fixed);
}

TEST(Message, MessengersKeepTheirAddress)
{
	BMessage m;
	BMessenger to = kit::MessengerPrivate::FromAddress({5, 6, 7});
	EXPECT_EQ(m.AddMessenger("to", to), B_OK);
	EXPECT_TRUE(m.HasMessenger("to"));
	BMessenger other = kit::MessengerPrivate::FromAddress({8, 9, kit::kPreferredToken});
	EXPECT_EQ(m.ReplaceMessenger("to", other), B_OK);
	BMessenger found;
	EXPECT_EQ(m.FindMessenger("to", &found), B_OK);
	EXPECT_EQ(kit::MessengerPrivate::GetAddress(found), kit::MessengerPrivate::GetAddress(other));
	EXPECT_EQ(m.FindMessenger("to", 1, &found), B_BAD_INDEX);
}
