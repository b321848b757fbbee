// The flattened message format: exact bytes of a small message, round trips of every type,
// nesting, streams, pointer fields, and damaged input. Damaged input is built with a small
// encoder of its own (Flat below) that follows docs/message-format.md, so the tests also check
// the document.
#include "kit/app/MessageFlatten.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/app/Message.h"
#include "kit/app/Messenger.h"
#include "kit/support/DataIO.h"
#include "kit/support/GraphicsDefs.h"
#include "tests/kit/app/SampleMessages.h"

namespace {

using Bytes = std::vector<char>;

template <typename T>
void Put(Bytes* out, T value)
{
	size_t at = out->size();
	out->resize(at + sizeof(T));
	memcpy(out->data() + at, &value, sizeof(T));
}

void PutBytes(Bytes* out, const void* data, size_t size)
{
	const char* p = static_cast<const char*>(data);
	out->insert(out->end(), p, p + size);
}

template <typename T>
void PatchAt(Bytes* out, size_t offset, T value)
{
	std::memcpy(out->data() + offset, &value, sizeof(T));
}

// One field as the format lays it out. `items` are the raw items; fixed fields write them
// back to back, variable ones each with its 32-bit length. The counts and lengths can be
// overridden to make damaged fields.
struct FlatField {
	std::string name;
	uint32 type;
	bool fixed;
	std::vector<Bytes> items;
	int64 countOverride = -1;
	int64 dataLengthOverride = -1;
	uint16 flagsExtra = 0;
};

Bytes EncodeField(const FlatField& field)
{
	Bytes data;
	for (const Bytes& item : field.items) {
		if (!field.fixed)
			Put(&data, uint32(item.size()));
		PutBytes(&data, item.data(), item.size());
	}
	Bytes out;
	Put(&out, uint16(field.name.size()));
	Put(&out, uint16((field.fixed ? 1 : 0) | field.flagsExtra));
	Put(&out, field.type);
	Put(&out, uint32(field.countOverride >= 0 ? field.countOverride : int64(field.items.size())));
	Put(&out, uint32(field.dataLengthOverride >= 0 ? field.dataLengthOverride
												  : int64(data.size())));
	PutBytes(&out, field.name.data(), field.name.size());
	PutBytes(&out, data.data(), data.size());
	return out;
}

// A whole message: header (magic, version 1, what, flags, field count, length), then fields.
Bytes EncodeMessage(uint32 what, const std::vector<FlatField>& fields, uint32 flags = 0,
	const Bytes& blocks = {})
{
	Bytes out;
	Put(&out, uint32(0x47534D4B));   // "KMSG"
	Put(&out, uint16(1));
	Put(&out, uint16(0));
	Put(&out, what);
	Put(&out, flags);
	Put(&out, uint32(fields.size()));
	Put(&out, uint32(0));
	PutBytes(&out, blocks.data(), blocks.size());
	for (const FlatField& field : fields) {
		Bytes encoded = EncodeField(field);
		PutBytes(&out, encoded.data(), encoded.size());
	}
	PatchAt(&out, 20, uint32(out.size()));
	return out;
}

template <typename T>
Bytes Item(T value)
{
	Bytes out;
	Put(&out, value);
	return out;
}

Bytes Text(const char* text)
{
	return Bytes(text, text + std::strlen(text) + 1);
}

// `a` and `b` have the same fields in the same order: names, types, layouts and every item
// byte for byte (nested messages field by field), without flattening either.
void ExpectSameFields(const BMessage& a, const BMessage& b)
{
	ASSERT_EQ(a.CountNames(B_ANY_TYPE), b.CountNames(B_ANY_TYPE));
	for (int32 i = 0; i < a.CountNames(B_ANY_TYPE); i++) {
		const char* name = nullptr;
		const char* otherName = nullptr;
		type_code type = 0, otherType = 0;
		int32 count = 0, otherCount = 0;
		ASSERT_EQ(a.GetInfo(B_ANY_TYPE, i, &name, &type, &count), B_OK);
		ASSERT_EQ(b.GetInfo(B_ANY_TYPE, i, &otherName, &otherType, &otherCount), B_OK);
		SCOPED_TRACE(name);
		ASSERT_STREQ(otherName, name);
		EXPECT_EQ(otherType, type);
		ASSERT_EQ(otherCount, count);
		bool fixed = false, otherFixed = false;
		a.GetInfo(name, &type, &fixed);
		b.GetInfo(name, &otherType, &otherFixed);
		EXPECT_EQ(otherFixed, fixed);
		for (int32 j = 0; j < count; j++) {
			if (type == B_MESSAGE_TYPE) {
				BMessage nested, otherNested;
				ASSERT_EQ(a.FindMessage(name, j, &nested), B_OK);
				ASSERT_EQ(b.FindMessage(name, j, &otherNested), B_OK);
				EXPECT_EQ(otherNested.what, nested.what);
				ExpectSameFields(nested, otherNested);
				continue;
			}
			const void* data = nullptr;
			const void* otherData = nullptr;
			ssize_t size = 0, otherSize = 0;
			ASSERT_EQ(a.FindData(name, type, j, &data, &size), B_OK);
			ASSERT_EQ(b.FindData(name, type, j, &otherData, &otherSize), B_OK);
			EXPECT_EQ(std::string(static_cast<const char*>(otherData), size_t(otherSize)),
				std::string(static_cast<const char*>(data), size_t(size)))
				<< "item " << j;
		}
	}
}

// A message that the failure tests try to overwrite.
BMessage Target()
{
	BMessage target('keep');
	target.AddString("mine", "unchanged");
	BMessage nested('nest');
	target.AddMessage("nested", &nested);
	return target;
}

std::filesystem::path SeedFolder()
{
	// Not found through __FILE__: a build that maps source paths (as package builds do) makes
	// that relative.
	return std::filesystem::path(KEZ_SOURCE_DIR) / "fuzz" / "corpus" / "message_unflatten";
}

}  // namespace

TEST(MessageFlatten, SmallMessageHasTheDocumentedBytes)
{
	BMessage m('abcd');
	m.AddInt32("n", 7);
	m.AddString("s", "hi");
	const unsigned char expected[] = {
		'K', 'M', 'S', 'G', 1, 0, 0, 0,   // magic, version 1, reserved
		'd', 'c', 'b', 'a',               // what, little-endian
		0, 0, 0, 0,                       // flags
		2, 0, 0, 0,                       // field count
		69, 0, 0, 0,                      // total length
		1, 0, 1, 0, 'G', 'N', 'O', 'L',   // name length 1, fixed, type LONG
		1, 0, 0, 0, 4, 0, 0, 0, 'n',      // 1 item, 4 bytes of items, name
		7, 0, 0, 0,
		1, 0, 0, 0, 'R', 'T', 'S', 'C',   // name length 1, variable, type CSTR
		1, 0, 0, 0, 7, 0, 0, 0, 's',      // 1 item, 7 bytes of items, name
		3, 0, 0, 0, 'h', 'i', 0,          // item length 3, "hi" and its NUL
	};
	Bytes flat = sample::Flat(m);
	ASSERT_EQ(flat.size(), sizeof(expected));
	EXPECT_EQ(m.FlattenedSize(), ssize_t(sizeof(expected)));
	EXPECT_EQ(0, std::memcmp(flat.data(), expected, sizeof(expected)));
	EXPECT_EQ(flat, EncodeMessage('abcd', {{"n", B_INT32_TYPE, true, {Item(int32(7))}},
							 {"s", B_STRING_TYPE, false, {Text("hi")}}}));
}

// Written out by hand from docs/message-format.md, with a distinct value in every slot: a
// message with every header block and one field of each layout the document gives.
const unsigned char kEveryKindByHand[] = {
	'K', 'M', 'S', 'G', 1, 0, 0, 0,   // magic, version 1, reserved
	'e', 'r', 'i', 'W',               // what 'Wire'
	0x0b, 0, 0, 0,                    // flags: reply address, dropped, a reply (not waiting)
	15, 0, 0, 0,                      // field count
	0xc1, 0x01, 0, 0,                 // total length 449
	0xe9, 0x03, 0, 0, 0xd2, 0x07, 0, 0, 0xbb, 0x0b, 0, 0,   // reply to team 1001, port 2002, token 3003
	0, 0, 0xc0, 0x3f, 0, 0, 0x20, 0x40,   // dropped at (1.5, 2.5)
	0, 0, 0x60, 0x40, 0, 0, 0x90, 0x40,   // with the pointer at (3.5, 4.5) in the image
	// Each field: name length, flags (1 = fixed), type, item count, data length, name, items.
	1, 0, 1, 0, 'L', 'O', 'O', 'B', 1, 0, 0, 0, 1, 0, 0, 0, 'b', 1,
	1, 0, 1, 0, 'E', 'T', 'Y', 'B', 1, 0, 0, 0, 1, 0, 0, 0, 'c', 0xfe,
	1, 0, 1, 0, 'T', 'R', 'H', 'S', 1, 0, 0, 0, 2, 0, 0, 0, 'h', 0x34, 0x12,
	1, 0, 1, 0, 'G', 'N', 'O', 'L', 1, 0, 0, 0, 4, 0, 0, 0, 'l', 0x78, 0x56, 0x34, 0x12,
	1, 0, 1, 0, 'G', 'N', 'L', 'L', 1, 0, 0, 0, 8, 0, 0, 0, 'q',
	0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,
	1, 0, 1, 0, 'T', 'O', 'L', 'F', 1, 0, 0, 0, 4, 0, 0, 0, 'f', 0, 0, 0xa0, 0xbf,   // -1.25
	1, 0, 1, 0, 'E', 'L', 'B', 'D', 1, 0, 0, 0, 8, 0, 0, 0, 'd',
	0, 0, 0, 0, 0, 0, 0xe0, 0x3f,                                                   // 0.5
	1, 0, 1, 0, 'T', 'N', 'P', 'B', 1, 0, 0, 0, 8, 0, 0, 0, 'p',
	0, 0, 0xb0, 0x40, 0, 0, 0xc0, 0xc0,                                             // (5.5, -6)
	1, 0, 1, 0, 'T', 'C', 'E', 'R', 1, 0, 0, 0, 16, 0, 0, 0, 'r',
	0, 0, 0x80, 0x3f, 0, 0, 0, 0x40, 0, 0, 0x40, 0x40, 0, 0, 0x80, 0x40,           // (1, 2, 3, 4)
	1, 0, 1, 0, 'C', 'B', 'G', 'R', 1, 0, 0, 0, 4, 0, 0, 0, 'k', 10, 20, 30, 40,
	1, 0, 1, 0, 'G', 'N', 'S', 'M', 1, 0, 0, 0, 12, 0, 0, 0, 'm',
	0xa4, 0x0f, 0, 0, 0x8d, 0x13, 0, 0, 0x76, 0x17, 0, 0,   // team 4004, port 5005, token 6006
	1, 0, 0, 0, 'R', 'T', 'S', 'C', 2, 0, 0, 0, 12, 0, 0, 0, 's',
	3, 0, 0, 0, 'h', 'i', 0, 1, 0, 0, 0, 0,                 // "hi", ""
	1, 0, 0, 0, 'G', 'G', 'S', 'M', 1, 0, 0, 0, 46, 0, 0, 0, 'n',
	42, 0, 0, 0,                                            // the nested message's length
	'K', 'M', 'S', 'G', 1, 0, 0, 0, 'r', 'n', 'n', 'I', 0, 0, 0, 0, 1, 0, 0, 0, 42, 0, 0, 0,
	1, 0, 1, 0, 'L', 'O', 'O', 'B', 1, 0, 0, 0, 1, 0, 0, 0, 'x', 0,
	1, 0, 0, 0, 'T', 'W', 'A', 'R', 2, 0, 0, 0, 12, 0, 0, 0, 'v',
	3, 0, 0, 0, 1, 2, 3, 1, 0, 0, 0, 4,                     // raw items of 3 and 1 bytes
	1, 0, 1, 0, 'T', 'W', 'A', 'R', 2, 0, 0, 0, 4, 0, 0, 0, 'w', 0xaa, 0xbb, 0xcc, 0xdd,
};

TEST(MessageFlatten, EveryKindOfFieldHasTheDocumentedBytes)
{
	BMessage m('Wire');
	m.AddBool("b", true);
	m.AddInt8("c", -2);
	m.AddInt16("h", 0x1234);
	m.AddInt32("l", 0x12345678);
	m.AddInt64("q", 0x0102030405060708);
	m.AddFloat("f", -1.25f);
	m.AddDouble("d", 0.5);
	m.AddPoint("p", BPoint(5.5f, -6));
	m.AddRect("r", BRect(1, 2, 3, 4));
	m.AddColor("k", make_color(10, 20, 30, 40));
	m.AddMessenger("m", kit::MessengerPrivate::FromAddress({4004, 5005, 6006}));
	m.AddString("s", "hi");
	m.AddString("s", "");
	BMessage nested('Innr');
	nested.AddBool("x", false);
	m.AddMessage("n", &nested);
	m.AddData("v", B_RAW_TYPE, "\x01\x02\x03", 3, false);
	m.AddData("v", B_RAW_TYPE, "\x04", 1, false);
	m.AddData("w", B_RAW_TYPE, "\xaa\xbb", 2, true);
	m.AddData("w", B_RAW_TYPE, "\xcc\xdd", 2, true);
	kit::MessageHeader& header = kit::MessagePrivate::Header(m);
	header.replyTo = kit::Address{1001, 2002, 3003};
	header.wasDropped = true;
	header.dropPoint = BPoint(1.5f, 2.5f);
	header.dropOffset = BPoint(3.5f, 4.5f);
	header.isReply = true;
	const Bytes byHand(std::begin(kEveryKindByHand), std::end(kEveryKindByHand));
	EXPECT_EQ(sample::Flat(m), byHand);

	BMessage back;
	ASSERT_EQ(back.Unflatten(byHand.data(), ssize_t(byHand.size())), B_OK);
	EXPECT_EQ(back.what, uint32('Wire'));
	EXPECT_EQ(kit::MessagePrivate::Header(back).replyTo, (kit::Address{1001, 2002, 3003}));
	BPoint offset;
	EXPECT_EQ(back.DropPoint(&offset), BPoint(1.5f, 2.5f));
	EXPECT_EQ(offset, BPoint(3.5f, 4.5f));
	EXPECT_FALSE(back.IsSourceWaiting());
	EXPECT_TRUE(back.IsReply());
	ExpectSameFields(back, m);
}

TEST(MessageFlatten, EveryTypeRoundTripsAndFlattensToTheSameBytes)
{
	for (const sample::Seed& seed : sample::Seeds()) {
		SCOPED_TRACE(seed.fileName);
		Bytes flat = sample::Flat(seed.message);
		BMessage back;
		ASSERT_EQ(back.Unflatten(flat.data(), ssize_t(flat.size())), B_OK);
		EXPECT_EQ(sample::Flat(back), flat);
		EXPECT_EQ(back.what, seed.message.what);
		EXPECT_EQ(back.CountNames(B_ANY_TYPE), seed.message.CountNames(B_ANY_TYPE));
	}

	BMessage back;
	Bytes flat = sample::Flat(sample::EveryType());
	ASSERT_EQ(back.Unflatten(flat.data(), ssize_t(flat.size())), B_OK);
	const char* s = nullptr;
	EXPECT_EQ(back.FindString("string", 2, &s), B_OK);
	EXPECT_STREQ(s, "quote \" and \n newline");
	BRect r;
	EXPECT_EQ(back.FindRect("rect", &r), B_OK);
	EXPECT_EQ(r, BRect(1, 2, 3, 4));
	bool fixed = false;
	type_code type = 0;
	EXPECT_EQ(back.GetInfo("raw fixed", &type, &fixed), B_OK);
	EXPECT_TRUE(fixed);
	EXPECT_EQ(back.GetInfo("raw variable", &type, &fixed), B_OK);
	EXPECT_FALSE(fixed);
}

TEST(MessageFlatten, ReplyAddressAndDropPointTravelInTheHeader)
{
	BMessage m = sample::EveryType();
	kit::MessagePrivate::Header(m).sourceWaiting = true;
	kit::MessagePrivate::Header(m).isReply = true;
	Bytes flat = sample::Flat(m);
	BMessage back;
	ASSERT_EQ(back.Unflatten(flat.data(), ssize_t(flat.size())), B_OK);
	const kit::MessageHeader& header = kit::MessagePrivate::Header(back);
	EXPECT_EQ(header.replyTo, (kit::Address{100, 200, 300}));
	EXPECT_TRUE(back.WasDropped());
	BPoint offset;
	EXPECT_EQ(back.DropPoint(&offset), BPoint(640, 480));
	EXPECT_EQ(offset, BPoint(3, 4));
	EXPECT_TRUE(back.IsSourceWaiting());
	EXPECT_TRUE(back.IsReply());
	EXPECT_FALSE(back.HasData("_drop", B_ANY_TYPE));   // not a field

	// Unflattening resets what the bytes do not carry.
	kit::MessagePrivate::Header(back).wasDelivered = true;
	ASSERT_EQ(back.Unflatten(flat.data(), ssize_t(flat.size())), B_OK);
	EXPECT_FALSE(back.WasDelivered());
}

TEST(MessageFlatten, PointerFieldsAreNeverWrittenNorRead)
{
	BMessage m('ptrs');
	int x = 0;
	m.AddPointer("ptr", &x);
	m.AddInt32("n", 1);
	BMessage nested;
	nested.AddPointer("inner ptr", &x);
	m.AddMessage("nested", &nested);
	Bytes flat = sample::Flat(m);
	EXPECT_EQ(std::search(flat.begin(), flat.end(), std::begin("ptr"), std::end("ptr") - 1),
		flat.end());
	BMessage back;
	ASSERT_EQ(back.Unflatten(flat.data(), ssize_t(flat.size())), B_OK);
	EXPECT_FALSE(back.HasPointer("ptr"));
	EXPECT_EQ(back.CountNames(B_ANY_TYPE), 2);
	BMessage nestedBack;
	ASSERT_EQ(back.FindMessage("nested", &nestedBack), B_OK);
	EXPECT_TRUE(nestedBack.IsEmpty());

	// A pointer field in the input is checked, then skipped.
	Bytes crafted = EncodeMessage('ptrs', {{"p", B_POINTER_TYPE, true, {Item(uint64(0x1234))}},
									  {"n", B_INT32_TYPE, true, {Item(int32(3))}}});
	ASSERT_EQ(back.Unflatten(crafted.data(), ssize_t(crafted.size())), B_OK);
	EXPECT_FALSE(back.HasPointer("p"));
	EXPECT_EQ(back.GetInt32("n", 0), 3);
	Bytes badPointer = EncodeMessage('ptrs', {{"p", B_POINTER_TYPE, true, {Item(uint32(1))}}});
	EXPECT_EQ(back.Unflatten(badPointer.data(), ssize_t(badPointer.size())), B_BAD_DATA);
}

TEST(MessageFlatten, NestingIsBoundedOnBothSides)
{
	// B_MESSAGE_MAX_DEPTH levels below the top one are fine.
	BMessage deepest = sample::Nested(B_MESSAGE_MAX_DEPTH + 1);
	Bytes flat = sample::Flat(deepest);
	BMessage back;
	EXPECT_EQ(back.Unflatten(flat.data(), ssize_t(flat.size())), B_OK);

	BMessage tooDeep = sample::Nested(B_MESSAGE_MAX_DEPTH + 2);
	EXPECT_EQ(tooDeep.FlattenedSize(), B_BAD_VALUE);
	char buffer[16];
	EXPECT_EQ(tooDeep.Flatten(buffer, sizeof(buffer)), B_BAD_VALUE);
	BMallocIO stream;
	EXPECT_EQ(tooDeep.Flatten(&stream), B_BAD_VALUE);
}

TEST(MessageFlatten, MessagesPastTheSizeLimitDoNotFlatten)
{
	BMessage m;
	std::vector<char> big(static_cast<size_t>(B_MESSAGE_MAX_FLAT_SIZE));
	ASSERT_EQ(m.AddData("big", B_RAW_TYPE, big.data(), ssize_t(big.size()), false), B_OK);
	EXPECT_EQ(m.FlattenedSize(), B_BAD_VALUE);
	std::vector<char> out;
	EXPECT_EQ(kit::FlattenMessage(m, &out), B_BAD_VALUE);
	EXPECT_TRUE(out.empty());
}

TEST(MessageFlatten, FlattenChecksItsBuffer)
{
	BMessage m = sample::CommonSettings();
	Bytes buffer(size_t(m.FlattenedSize()));
	EXPECT_EQ(m.Flatten(buffer.data(), ssize_t(buffer.size()) - 1), B_BAD_VALUE);
	EXPECT_EQ(m.Flatten(static_cast<char*>(nullptr), 100), B_BAD_VALUE);
	EXPECT_EQ(m.Flatten(static_cast<BDataIO*>(nullptr)), B_BAD_VALUE);
	EXPECT_EQ(m.Flatten(buffer.data(), ssize_t(buffer.size())), B_OK);
	BMessage back;
	EXPECT_EQ(back.Unflatten(nullptr, 10), B_BAD_VALUE);
	EXPECT_EQ(back.Unflatten(static_cast<BDataIO*>(nullptr)), B_BAD_VALUE);
}

TEST(MessageFlatten, StreamsCarrySeveralMessagesInARow)
{
	BMallocIO stream;
	BMessage first = sample::UserSettings();
	BMessage second = sample::CommonSettings();
	ssize_t size = 0;
	ASSERT_EQ(first.Flatten(&stream, &size), B_OK);
	EXPECT_EQ(size, first.FlattenedSize());
	ASSERT_EQ(second.Flatten(&stream, &size), B_OK);
	stream.Write("tail", 4);

	stream.Seek(0, SEEK_SET);
	BMessage a, b;
	ASSERT_EQ(a.Unflatten(&stream), B_OK);
	EXPECT_EQ(stream.Position(), first.FlattenedSize());
	ASSERT_EQ(b.Unflatten(&stream), B_OK);
	EXPECT_EQ(sample::Flat(a), sample::Flat(first));
	EXPECT_EQ(sample::Flat(b), sample::Flat(second));
	char tail[5] = {};
	EXPECT_EQ(stream.Read(tail, 4), 4);
	EXPECT_STREQ(tail, "tail");

	// At the end of the stream there is no message, and the target stays as it was.
	BMessage target = Target();
	Bytes before = sample::Flat(target);
	EXPECT_EQ(target.Unflatten(&stream), B_NOT_A_MESSAGE);
	EXPECT_EQ(sample::Flat(target), before);
}

TEST(MessageFlatten, StreamsCutShortGiveAnErrorAndChangeNothing)
{
	Bytes flat = sample::Flat(sample::UserSettings());
	for (size_t length : {size_t(0), size_t(3), size_t(4), size_t(23), size_t(24),
			 flat.size() / 2, flat.size() - 1}) {
		SCOPED_TRACE(length);
		BMemoryIO stream(static_cast<const void*>(flat.data()), length);
		BMessage target = Target();
		Bytes before = sample::Flat(target);
		status_t status = target.Unflatten(&stream);
		EXPECT_EQ(status, length < 4 ? B_NOT_A_MESSAGE : B_BAD_DATA);
		EXPECT_EQ(sample::Flat(target), before);
	}
}

TEST(MessageFlatten, TruncatedAtEveryLengthIsAnErrorAndChangesNothing)
{
	Bytes flat = sample::Flat(sample::EveryType());
	BMessage target = Target();
	Bytes before = sample::Flat(target);
	for (size_t length = 0; length < flat.size(); length++) {
		status_t status = target.Unflatten(flat.data(), ssize_t(length));
		ASSERT_EQ(status, length < 4 ? B_NOT_A_MESSAGE : B_BAD_DATA) << "length " << length;
		ASSERT_EQ(sample::Flat(target), before) << "length " << length;
	}
	// Bytes after the message are not part of it.
	flat.push_back('x');
	EXPECT_EQ(target.Unflatten(flat.data(), ssize_t(flat.size())), B_OK);
}

TEST(MessageFlatten, DamagedInputIsAnErrorAndChangesNothing)
{
	std::vector<FlatField> good = {{"n", B_INT32_TYPE, true, {Item(int32(1))}}};
	auto with = [](FlatField field) { return EncodeMessage('dmg!', {field}); };
	auto patched = [&](size_t offset, uint32 value) {
		Bytes bytes = EncodeMessage('dmg!', good);
		PatchAt(&bytes, offset, value);
		return bytes;
	};

	// A nesting bomb: each level one more message inside the last.
	auto bomb = [](int depth) {
		Bytes inner = EncodeMessage('bomb', {});
		for (int i = 0; i < depth; i++)
			inner = EncodeMessage('bomb', {{"m", B_MESSAGE_TYPE, false, {inner}}});
		return inner;
	};
	Bytes nestedWithTail = EncodeMessage('nest', {});
	nestedWithTail.push_back(0);
	Bytes badNested = EncodeMessage('nest', {{"x", B_INT32_TYPE, true, {Bytes(3, 0)}}});
	std::vector<FlatField> many;
	for (int i = 0; i < 40; i++)
		many.push_back({"f" + std::to_string(i), B_INT32_TYPE, true, {Item(int32(i))}});
	many.push_back(many[17]);
	Bytes manyWithRepeat = EncodeMessage('dmg!', many);

	struct Case {
		const char* label;
		Bytes bytes;
		status_t expected;
	};
	const std::vector<Case> cases = {
		{"empty", {}, B_NOT_A_MESSAGE},
		{"bad magic", patched(0, 0x12345678), B_NOT_A_MESSAGE},
		{"other version", patched(4, 2), B_BAD_DATA},
		{"unknown header flags", patched(12, 0x100), B_BAD_DATA},
		{"absurd length", patched(20, 0xFFFFFFF0), B_BAD_DATA},
		{"length past the buffer", patched(20, 200), B_BAD_DATA},
		{"length shorter than the header", patched(20, 10), B_BAD_DATA},
		{"length shorter than the fields", patched(20, 30), B_BAD_DATA},
		{"field count too large", patched(16, 2), B_BAD_DATA},
		{"field count that overflows", patched(16, 0xFFFFFFFF), B_BAD_DATA},
		{"field count too small", patched(16, 0), B_BAD_DATA},
		{"reply address flag without its bytes", patched(12, 1), B_BAD_DATA},
		{"int32 of 3 bytes", with({"n", B_INT32_TYPE, true, {Bytes(3, 0)}}), B_BAD_DATA},
		{"rect of 12 bytes", with({"r", B_RECT_TYPE, true, {Bytes(12, 0)}}), B_BAD_DATA},
		{"bool of 4 bytes", with({"b", B_BOOL_TYPE, true, {Bytes(4, 0)}}), B_BAD_DATA},
		{"int32 stored variable-size", with({"n", B_INT32_TYPE, false, {Item(int32(1))}}),
			B_BAD_DATA},
		{"string stored fixed-size", with({"s", B_STRING_TYPE, true, {Text("ab")}}),
			B_BAD_DATA},
		{"string without its NUL", with({"s", B_STRING_TYPE, false, {Bytes{'a', 'b'}}}),
			B_BAD_DATA},
		{"empty variable item", with({"r", B_RAW_TYPE, false, {Bytes{}}}), B_BAD_DATA},
		{"no items", with({"n", B_INT32_TYPE, true, {}}), B_BAD_DATA},
		{"item count that overflows",
			with({"n", B_INT32_TYPE, true, {Item(int32(1))}, 0xFFFFFFFF}), B_BAD_DATA},
		{"fixed items that do not divide",
			with({"r", B_RAW_TYPE, true, {Bytes(5, 0)}, 2}), B_BAD_DATA},
		{"variable item count that overflows",
			with({"s", B_STRING_TYPE, false, {Text("a")}, 0x40000000}), B_BAD_DATA},
		{"variable item count too large", with({"s", B_STRING_TYPE, false, {Text("a")}, 2}),
			B_BAD_DATA},
		{"data length past the message",
			with({"n", B_INT32_TYPE, true, {Item(int32(1))}, -1, 0x7FFFFFFF}), B_BAD_DATA},
		{"data length shorter than the items",
			with({"s", B_STRING_TYPE, false, {Text("abc")}, -1, 5}), B_BAD_DATA},
		{"unknown field flags", with({"n", B_INT32_TYPE, true, {Item(int32(1))}, -1, -1, 4}),
			B_BAD_DATA},
		{"wildcard type", with({"n", B_ANY_TYPE, true, {Item(int32(1))}}), B_BAD_DATA},
		{"NUL in a name", with({std::string("a\0b", 3), B_INT32_TYPE, true, {Item(int32(1))}}),
			B_BAD_DATA},
		{"name repeated", EncodeMessage('dmg!', {good[0], good[0]}), B_BAD_DATA},
		{"name repeated among many", manyWithRepeat, B_BAD_DATA},
		{"nested bytes that are no message",
			with({"m", B_MESSAGE_TYPE, false, {Bytes(30, 'x')}}), B_BAD_DATA},
		{"nested message followed by stray bytes",
			with({"m", B_MESSAGE_TYPE, false, {nestedWithTail}}), B_BAD_DATA},
		{"damage inside a nested message", with({"m", B_MESSAGE_TYPE, false, {badNested}}),
			B_BAD_DATA},
		{"nesting bomb one level too deep", bomb(B_MESSAGE_MAX_DEPTH + 1), B_BAD_DATA},
		{"nesting bomb", bomb(1000), B_BAD_DATA},
	};

	for (const Case& c : cases) {
		SCOPED_TRACE(c.label);
		BMessage target = Target();
		Bytes before = sample::Flat(target);
		std::string reason;
		const char* data = c.bytes.empty() ? "" : c.bytes.data();   // never null
		EXPECT_EQ(kit::UnflattenMessage(data, c.bytes.size(), &target, nullptr, &reason),
			c.expected);
		EXPECT_FALSE(reason.empty());
		EXPECT_EQ(target.Unflatten(data, ssize_t(c.bytes.size())), c.expected);
		EXPECT_EQ(sample::Flat(target), before);
	}

	// The control case: the undamaged message and the deepest allowed bomb are fine.
	BMessage target;
	Bytes fine = EncodeMessage('dmg!', good);
	EXPECT_EQ(target.Unflatten(fine.data(), ssize_t(fine.size())), B_OK);
	Bytes deepest = bomb(B_MESSAGE_MAX_DEPTH);
	EXPECT_EQ(target.Unflatten(deepest.data(), ssize_t(deepest.size())), B_OK);
}

TEST(MessageFlatten, RandomBytesNeverMakeAMessage)
{
	std::mt19937 random(1234);
	BMessage target = Target();
	Bytes before = sample::Flat(target);
	Bytes valid = sample::Flat(sample::UserSettings());
	for (int round = 0; round < 2000; round++) {
		Bytes bytes(random() % 200);
		for (char& byte : bytes)
			byte = char(random());
		// Half the rounds keep a valid header so the parser gets past it.
		if (round % 2 == 1 && bytes.size() >= 24) {
			std::memcpy(bytes.data(), valid.data(), 20);
			PatchAt(&bytes, 20, uint32(bytes.size()));
		}
		ASSERT_NE(target.Unflatten(bytes.data(), ssize_t(bytes.size())), B_OK) << round;
	}
	EXPECT_EQ(sample::Flat(target), before);

	// Flipping single bytes of a valid message either fails cleanly or gives a message that
	// flattens back to what it read.
	Bytes everyType = sample::Flat(sample::EveryType());
	for (size_t i = 0; i < everyType.size(); i++) {
		Bytes bytes = everyType;
		bytes[i] = char(bytes[i] ^ (1 + random() % 255));
		BMessage m;
		if (m.Unflatten(bytes.data(), ssize_t(bytes.size())) != B_OK)
			continue;
		Bytes again = sample::Flat(m);
		BMessage m2;
		ASSERT_EQ(m2.Unflatten(again.data(), ssize_t(again.size())), B_OK) << i;
		ASSERT_EQ(sample::Flat(m2), again) << i;
	}
}

TEST(MessageFlatten, ReasonsNameTheDamage)
{
	std::string reason;
	BMessage m;
	Bytes notMessage(32, 'x');
	EXPECT_EQ(kit::UnflattenMessage(notMessage.data(), notMessage.size(), &m, nullptr, &reason),
		B_NOT_A_MESSAGE);
	EXPECT_EQ(reason, "not a flattened message (bad magic)");

	Bytes wrongSize = EncodeMessage('dmg!', {{"Frame", B_RECT_TYPE, true, {Bytes(12, 0)}}});
	EXPECT_EQ(kit::UnflattenMessage(wrongSize.data(), wrongSize.size(), &m, nullptr, &reason),
		B_BAD_DATA);
	EXPECT_EQ(reason, "field 0 \"Frame\": item size 12 does not fit type RECT");

	Bytes inner = EncodeMessage('innr', {{"s", B_STRING_TYPE, false, {Bytes{'a'}}}});
	Bytes outer = EncodeMessage('outr', {{"n", B_INT32_TYPE, true, {Item(int32(1))}},
											{"Charts", B_MESSAGE_TYPE, false, {inner}}});
	EXPECT_EQ(kit::UnflattenMessage(outer.data(), outer.size(), &m, nullptr, &reason),
		B_BAD_DATA);
	EXPECT_EQ(reason, "field 1 \"Charts\": item 0: field 0 \"s\": item 0: string without its NUL");

	size_t length = 0;
	Bytes flat = sample::Flat(sample::CommonSettings());
	EXPECT_EQ(kit::ReadMessageLength(flat.data(), 24, &length), B_OK);
	EXPECT_EQ(length, flat.size());
	EXPECT_EQ(kit::ReadMessageLength(flat.data(), 10, &length, &reason), B_BAD_DATA);
	EXPECT_EQ(reason, "truncated header (10 of 24 bytes)");
}

TEST(MessageFlatten, TheCommittedSeedsAreTheSampleMessages)
{
	// KEZ_WRITE_SEEDS=1 rewrites the seed files after a deliberate change of the samples.
	bool write = getenv("KEZ_WRITE_SEEDS") != nullptr;
	std::filesystem::path folder = SeedFolder();
	for (const sample::Seed& seed : sample::Seeds()) {
		SCOPED_TRACE(seed.fileName);
		Bytes flat = sample::Flat(seed.message);
		std::filesystem::path path = folder / seed.fileName;
		if (write) {
			std::filesystem::create_directories(folder);
			std::ofstream(path, std::ios::binary).write(flat.data(), std::streamsize(flat.size()));
		}
		std::ifstream in(path, std::ios::binary);
		ASSERT_TRUE(in.good()) << path << " is missing (KEZ_WRITE_SEEDS=1 writes it)";
		Bytes committed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
		EXPECT_EQ(committed, flat) << "the format or the sample changed";
	}
}
