// Flattening and unflattening of messages, in the format of docs/message-format.md.
//
// Unflattening treats every byte as untrusted: each count and length is checked against the
// bytes that remain before anything is allocated for it, nesting is bounded by
// B_MESSAGE_MAX_DEPTH and the whole message by B_MESSAGE_MAX_FLAT_SIZE. A message is parsed
// into a fresh BMessage and swapped into the target only when all of it was valid, so a
// failure leaves the target as it was. Pointer fields are checked like any other field and
// then dropped; they are never written.
//
// Flattening is one pass over the fields after FlattenedSize(): lengths of nested messages and
// of the whole message are written once their content is, so deep nesting costs no extra pass.
#include "kit/app/MessageFlatten.h"

#include <algorithm>
#include <bit>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unordered_set>

#include "kit/app/Message.h"
#include "kit/app/MessageField.h"
#include "kit/app/MessagePrint.h"
#include "kit/support/DataIO.h"

static_assert(std::endian::native == std::endian::little,
	"FIXME: the flattened format is little-endian; big-endian hosts need byte swapping");

using Field = BMessage::Field;

namespace {

constexpr size_t kReplyAddressSize = 12;
constexpr size_t kDropPointSize = 16;
constexpr size_t kItemLengthSize = 4;
constexpr uint32 kLengthPlaceholder = 0;   // patched once the content is written

// #pragma mark - Reading

// The failure of a parse: a status and, when the caller wants one, a reason.
class Failure {
public:
	explicit Failure(std::string* text) : fText(text) {}

	[[gnu::format(printf, 3, 4)]] status_t Set(status_t status, const char* format, ...)
	{
		if (fText != nullptr && fText->empty()) {
			char buffer[256];
			va_list args;
			va_start(args, format);
			std::vsnprintf(buffer, sizeof(buffer), format, args);
			va_end(args);
			*fText = buffer;
		}
		return status;
	}

	// Puts `context` in front of the innermost reason, so that a reason from a nested
	// message reads: field 2 "Charts": item 0: field 1 "Frame": ...
	void Prefix(const std::string& context)
	{
		if (fText != nullptr)
			fText->insert(0, context);
	}

private:
	std::string* fText;
};

// A bounded cursor over untrusted bytes.
class Reader {
public:
	Reader(const char* data, size_t size) : fPos(data), fEnd(data + size) {}

	size_t Remaining() const { return size_t(fEnd - fPos); }

	template <typename T>
	bool Read(T* value)
	{
		if (Remaining() < sizeof(T))
			return false;
		std::memcpy(value, fPos, sizeof(T));
		fPos += sizeof(T);
		return true;
	}

	bool Take(size_t size, const char** bytes)
	{
		if (Remaining() < size)
			return false;
		*bytes = fPos;
		fPos += size;
		return true;
	}

private:
	const char* fPos;
	const char* fEnd;
};

struct RawHeader {
	uint32 magic;
	uint16 version;
	uint16 reserved;
	uint32 what;
	uint32 flags;
	uint32 fieldCount;
	uint32 length;
};
static_assert(sizeof(RawHeader) == kit::kMessageHeaderSize);

struct RawFieldHeader {
	uint16 nameLength;
	uint16 flags;
	uint32 type;
	uint32 count;
	uint32 dataLength;
};
static_assert(sizeof(RawFieldHeader) == kit::kFieldHeaderSize);

status_t CheckHeader(const char* data, size_t size, RawHeader* header, Failure& failure)
{
	uint32 magic = 0;
	if (size >= sizeof(magic))
		std::memcpy(&magic, data, sizeof(magic));
	if (size < sizeof(magic) || magic != kit::kMessageMagic)
		return failure.Set(B_NOT_A_MESSAGE, "not a flattened message (bad magic)");
	if (size < sizeof(RawHeader)) {
		return failure.Set(B_BAD_DATA, "truncated header (%zu of %zu bytes)", size,
			sizeof(RawHeader));
	}
	std::memcpy(header, data, sizeof(RawHeader));
	if (header->version != kit::kMessageFormatVersion)
		return failure.Set(B_BAD_DATA, "unsupported format version %u", header->version);
	if (header->reserved != 0)
		return failure.Set(B_BAD_DATA, "reserved header bytes are set");
	if ((header->flags & ~kit::kMessageKnownFlags) != 0)
		return failure.Set(B_BAD_DATA, "unknown header flags 0x%x", header->flags);
	size_t minimum = sizeof(RawHeader)
		+ ((header->flags & kit::kMessageHasReplyAddress) ? kReplyAddressSize : 0)
		+ ((header->flags & kit::kMessageHasDropPoint) ? kDropPointSize : 0);
	if (header->length < minimum)
		return failure.Set(B_BAD_DATA, "length %u is shorter than the header", header->length);
	if (header->length > size_t(B_MESSAGE_MAX_FLAT_SIZE)) {
		return failure.Set(B_BAD_DATA, "length %u exceeds the limit of %zd bytes",
			header->length, B_MESSAGE_MAX_FLAT_SIZE);
	}
	return B_OK;
}

// The delivery state the header carries. CheckHeader made sure the blocks fit.
void ReadDeliveryState(uint32 flags, Reader& reader, kit::MessageHeader* delivery)
{
	if (flags & kit::kMessageHasReplyAddress) {
		reader.Read(&delivery->replyTo.team);
		reader.Read(&delivery->replyTo.port);
		reader.Read(&delivery->replyTo.token);
	}
	if (flags & kit::kMessageHasDropPoint) {
		delivery->wasDropped = true;
		reader.Read(&delivery->dropPoint.x);
		reader.Read(&delivery->dropPoint.y);
		reader.Read(&delivery->dropOffset.x);
		reader.Read(&delivery->dropOffset.y);
	}
	delivery->sourceWaiting = (flags & kit::kMessageSourceWaiting) != 0;
	delivery->isReply = (flags & kit::kMessageIsReply) != 0;
}

class Parser {
public:
	explicit Parser(Failure& failure) : fFailure(failure) {}

	// Parses the message at `data` into the fresh `message`; *used gets its length.
	status_t Parse(const char* data, size_t size, int32 depth, BMessage* message, size_t* used);

private:
	status_t ParseField(Reader& reader, int32 index, std::unique_ptr<Field>* out);
	status_t ParseItems(Reader& reader, const RawFieldHeader& raw, std::string_view name,
		std::unique_ptr<Field>* out);
	status_t ParseFixedItems(Reader& reader, const RawFieldHeader& raw, Field* field);
	status_t ParseVariableItems(Reader& reader, const RawFieldHeader& raw, Field* field);
	status_t ParseNestedItem(const char* bytes, uint32 length, Field* field);
	status_t CheckNames(const std::vector<std::unique_ptr<Field>>& fields);

	Failure& fFailure;
	int32 fDepth = 0;
};

status_t Parser::Parse(const char* data, size_t size, int32 depth, BMessage* message,
	size_t* used)
{
	RawHeader header;
	status_t status = CheckHeader(data, size, &header, fFailure);
	if (status != B_OK)
		return status;
	if (header.length > size) {
		return fFailure.Set(B_BAD_DATA, "truncated: the message has %u bytes, %zu remain",
			header.length, size);
	}
	Reader reader(data + sizeof(header), header.length - sizeof(header));
	ReadDeliveryState(header.flags, reader, &kit::MessagePrivate::Header(*message));

	// Every field takes at least its header and one byte of data.
	if (header.fieldCount > reader.Remaining() / (kit::kFieldHeaderSize + 1)) {
		return fFailure.Set(B_BAD_DATA, "field count %u does not fit in %zu bytes",
			header.fieldCount, reader.Remaining());
	}
	fDepth = depth;
	auto& fields = Field::FieldsOf(*message);
	fields.reserve(header.fieldCount);
	for (uint32 i = 0; i < header.fieldCount; i++) {
		std::unique_ptr<Field> field;
		if ((status = ParseField(reader, int32(i), &field)) != B_OK)
			return status;
		if (field)
			fields.push_back(std::move(field));
	}
	if (reader.Remaining() != 0) {
		return fFailure.Set(B_BAD_DATA, "%zu bytes after the last field", reader.Remaining());
	}
	if ((status = CheckNames(fields)) != B_OK)
		return status;
	message->what = header.what;
	*used = header.length;
	return B_OK;
}

status_t Parser::ParseField(Reader& reader, int32 index, std::unique_ptr<Field>* out)
{
	RawFieldHeader raw;
	const char* name = nullptr;
	if (!reader.Read(&raw) || !reader.Take(raw.nameLength, &name))
		return fFailure.Set(B_BAD_DATA, "field %d: truncated field header", index);
	std::string_view nameView(name, raw.nameLength);
	if (nameView.find('\0') != std::string_view::npos)
		return fFailure.Set(B_BAD_DATA, "field %d: NUL byte in the name", index);

	std::unique_ptr<Field> field;
	status_t status = ParseItems(reader, raw, nameView, &field);
	if (status != B_OK) {
		char context[96];
		std::snprintf(context, sizeof(context), "field %d \"%.*s\": ", index,
			int(std::min<size_t>(nameView.size(), 64)), name);
		fFailure.Prefix(context);
		return status;
	}
	// Pointers mean nothing outside the process that wrote them: checked, then dropped.
	if (raw.type != B_POINTER_TYPE)
		*out = std::move(field);
	return B_OK;
}

status_t Parser::ParseItems(Reader& reader, const RawFieldHeader& raw, std::string_view name,
	std::unique_ptr<Field>* out)
{
	if ((raw.flags & ~kit::kFieldKnownFlags) != 0)
		return fFailure.Set(B_BAD_DATA, "unknown flags 0x%x", raw.flags);
	if (raw.type == B_ANY_TYPE)
		return fFailure.Set(B_BAD_DATA, "type ANYT");
	if (raw.count == 0)
		return fFailure.Set(B_BAD_DATA, "no items");
	if (raw.dataLength > reader.Remaining()) {
		return fFailure.Set(B_BAD_DATA, "%u bytes of items, %zu remain", raw.dataLength,
			reader.Remaining());
	}
	bool fixed = (raw.flags & kit::kFieldFixedSize) != 0;
	ssize_t known = kit::KnownItemSize(raw.type);
	if ((known > 0 && !fixed) || (known == 0 && fixed)) {
		return fFailure.Set(B_BAD_DATA, "type %s must be %s-size",
			kit::FormatTypeCode(raw.type).c_str(), fixed ? "variable" : "fixed");
	}

	auto kind = fixed ? Field::Kind::Fixed
		: raw.type == B_MESSAGE_TYPE ? Field::Kind::Message : Field::Kind::Variable;
	auto field = std::make_unique<Field>(std::string(name), raw.type, kind);
	const char* items = nullptr;
	reader.Take(raw.dataLength, &items);
	Reader itemReader(items, raw.dataLength);
	status_t status = fixed ? ParseFixedItems(itemReader, raw, field.get())
		: ParseVariableItems(itemReader, raw, field.get());
	if (status == B_OK)
		*out = std::move(field);
	return status;
}

status_t Parser::ParseFixedItems(Reader& reader, const RawFieldHeader& raw, Field* field)
{
	size_t itemSize = raw.dataLength / raw.count;
	if (itemSize == 0 || itemSize * raw.count != raw.dataLength) {
		return fFailure.Set(B_BAD_DATA, "%u bytes do not divide into %u items",
			raw.dataLength, raw.count);
	}
	ssize_t known = kit::KnownItemSize(raw.type);
	if (known > 0 && itemSize != size_t(known)) {
		return fFailure.Set(B_BAD_DATA, "item size %zu does not fit type %s", itemSize,
			kit::FormatTypeCode(raw.type).c_str());
	}
	field->itemSize = itemSize;
	const char* bytes = nullptr;
	reader.Take(raw.dataLength, &bytes);
	field->data.assign(bytes, bytes + raw.dataLength);
	return B_OK;
}

status_t Parser::ParseVariableItems(Reader& reader, const RawFieldHeader& raw, Field* field)
{
	// Every item takes its length and at least one byte.
	if (raw.count > reader.Remaining() / (kItemLengthSize + 1)) {
		return fFailure.Set(B_BAD_DATA, "item count %u does not fit in %zu bytes", raw.count,
			reader.Remaining());
	}
	bool nested = field->kind == Field::Kind::Message;
	if (nested && fDepth >= B_MESSAGE_MAX_DEPTH)
		return fFailure.Set(B_BAD_DATA, "messages nested deeper than %d", B_MESSAGE_MAX_DEPTH);
	if (nested) {
		field->messages.reserve(raw.count);
	} else {
		field->ends.reserve(raw.count);
		field->data.reserve(reader.Remaining() - raw.count * kItemLengthSize);
	}

	for (uint32 i = 0; i < raw.count; i++) {
		uint32 length = 0;
		const char* bytes = nullptr;
		if (!reader.Read(&length) || length == 0 || !reader.Take(length, &bytes)) {
			return fFailure.Set(B_BAD_DATA, "item %u: length %u, %zu bytes remain", i, length,
				reader.Remaining());
		}
		if (nested) {
			status_t status = ParseNestedItem(bytes, length, field);
			if (status != B_OK) {
				fFailure.Prefix("item " + std::to_string(i) + ": ");
				return status;
			}
			continue;
		}
		if (kit::CheckItem(field->type, bytes, length) != B_OK)
			return fFailure.Set(B_BAD_DATA, "item %u: string without its NUL", i);
		field->Append(bytes, length);
	}
	if (reader.Remaining() != 0)
		return fFailure.Set(B_BAD_DATA, "%zu bytes after the last item", reader.Remaining());
	return B_OK;
}

status_t Parser::ParseNestedItem(const char* bytes, uint32 length, Field* field)
{
	auto message = std::make_unique<BMessage>();
	Parser inner(fFailure);
	size_t used = 0;
	status_t status = inner.Parse(bytes, length, fDepth + 1, message.get(), &used);
	if (status == B_NOT_A_MESSAGE)
		return B_BAD_DATA;   // the outer message is one, with a damaged item
	if (status != B_OK)
		return status;
	if (used != length)
		return fFailure.Set(B_BAD_DATA, "%u bytes hold a message of %zu", length, used);
	field->messages.push_back(std::move(message));
	return B_OK;
}

status_t Parser::CheckNames(const std::vector<std::unique_ptr<Field>>& fields)
{
	// A name appears once: the writer never repeats one. Small messages compare pairwise,
	// large ones use a set so that a flood of fields cannot make this quadratic.
	constexpr size_t kPairwiseLimit = 16;
	if (fields.size() <= kPairwiseLimit) {
		for (size_t i = 0; i < fields.size(); i++) {
			for (size_t j = i + 1; j < fields.size(); j++) {
				if (fields[i]->name == fields[j]->name) {
					return fFailure.Set(B_BAD_DATA, "field name \"%.64s\" repeated",
						fields[j]->name.c_str());
				}
			}
		}
		return B_OK;
	}
	std::unordered_set<std::string_view> seen;
	seen.reserve(fields.size());
	for (const auto& field : fields) {
		if (!seen.insert(field->name).second) {
			return fFailure.Set(B_BAD_DATA, "field name \"%.64s\" repeated",
				field->name.c_str());
		}
	}
	return B_OK;
}

// #pragma mark - Writing

// The flattened size of `message` at nesting `depth`, or B_BAD_VALUE past the limits.
ssize_t SizeOf(const BMessage& message, int32 depth)
{
	if (depth > B_MESSAGE_MAX_DEPTH)
		return B_BAD_VALUE;
	const kit::MessageHeader& delivery = kit::MessagePrivate::Header(message);
	size_t size = kit::kMessageHeaderSize;
	if (delivery.replyTo.IsSet())
		size += kReplyAddressSize;
	if (delivery.wasDropped)
		size += kDropPointSize;
	for (const auto& field : Field::FieldsOf(message)) {
		if (field->type == B_POINTER_TYPE)
			continue;
		size += kit::kFieldHeaderSize + field->name.size();
		switch (field->kind) {
			case Field::Kind::Fixed:
				size += field->data.size();
				break;
			case Field::Kind::Variable:
				size += field->ends.size() * kItemLengthSize + field->data.size();
				break;
			case Field::Kind::Message:
				for (const auto& nested : field->messages) {
					ssize_t nestedSize = SizeOf(*nested, depth + 1);
					if (nestedSize < 0)
						return nestedSize;
					size += kItemLengthSize + size_t(nestedSize);
				}
				break;
		}
		if (size > size_t(B_MESSAGE_MAX_FLAT_SIZE))
			return B_BAD_VALUE;
	}
	return size > size_t(B_MESSAGE_MAX_FLAT_SIZE) ? ssize_t(B_BAD_VALUE) : ssize_t(size);
}

// A cursor over a buffer that SizeOf() has measured, so no write can overrun it.
class Writer {
public:
	explicit Writer(char* data) : fPos(data) {}

	char* Position() const { return fPos; }

	template <typename T>
	void Write(const T& value)
	{
		std::memcpy(fPos, &value, sizeof(T));
		fPos += sizeof(T);
	}

	void WriteBytes(const void* bytes, size_t size)
	{
		std::memcpy(fPos, bytes, size);
		fPos += size;
	}

	// Writes `value` at an earlier position (a length known only after its content).
	template <typename T>
	static void Patch(char* at, const T& value)
	{
		std::memcpy(at, &value, sizeof(T));
	}

private:
	char* fPos;
};

void WriteMessage(const BMessage& message, Writer& writer);

void WriteField(const Field& field, Writer& writer)
{
	RawFieldHeader raw;
	raw.nameLength = uint16(field.name.size());
	raw.flags = field.kind == Field::Kind::Fixed ? kit::kFieldFixedSize : 0;
	raw.type = field.type;
	raw.count = uint32(field.Count());
	raw.dataLength = 0;   // patched below
	char* header = writer.Position();
	writer.Write(raw);
	writer.WriteBytes(field.name.data(), field.name.size());

	char* items = writer.Position();
	switch (field.kind) {
		case Field::Kind::Fixed:
			writer.WriteBytes(field.data.data(), field.data.size());
			break;
		case Field::Kind::Variable:
			for (int32 i = 0; i < field.Count(); i++) {
				size_t size = 0;
				const char* item = field.ItemData(i, &size);
				writer.Write(uint32(size));
				writer.WriteBytes(item, size);
			}
			break;
		case Field::Kind::Message:
			for (const auto& nested : field.messages) {
				char* length = writer.Position();
				writer.Write(kLengthPlaceholder);
				WriteMessage(*nested, writer);
				Writer::Patch(length, uint32(writer.Position() - length - kItemLengthSize));
			}
			break;
	}
	raw.dataLength = uint32(writer.Position() - items);
	Writer::Patch(header, raw);
}

void WriteMessage(const BMessage& message, Writer& writer)
{
	const kit::MessageHeader& delivery = kit::MessagePrivate::Header(message);
	const auto& fields = Field::FieldsOf(message);
	RawHeader header;
	header.magic = kit::kMessageMagic;
	header.version = kit::kMessageFormatVersion;
	header.reserved = 0;
	header.what = message.what;
	header.flags = (delivery.replyTo.IsSet() ? kit::kMessageHasReplyAddress : 0)
		| (delivery.wasDropped ? kit::kMessageHasDropPoint : 0)
		| (delivery.sourceWaiting ? kit::kMessageSourceWaiting : 0)
		| (delivery.isReply ? kit::kMessageIsReply : 0);
	header.fieldCount = 0;   // both patched below
	header.length = 0;
	char* start = writer.Position();
	writer.Write(header);
	if (delivery.replyTo.IsSet()) {
		writer.Write(delivery.replyTo.team);
		writer.Write(delivery.replyTo.port);
		writer.Write(delivery.replyTo.token);
	}
	if (delivery.wasDropped) {
		writer.Write(delivery.dropPoint.x);
		writer.Write(delivery.dropPoint.y);
		writer.Write(delivery.dropOffset.x);
		writer.Write(delivery.dropOffset.y);
	}
	for (const auto& field : fields) {
		if (field->type == B_POINTER_TYPE)
			continue;
		WriteField(*field, writer);
		header.fieldCount++;
	}
	header.length = uint32(writer.Position() - start);
	Writer::Patch(start, header);
}

}  // namespace

namespace kit {

status_t ReadMessageLength(const void* data, size_t size, size_t* length, std::string* error)
{
	if (error != nullptr)
		error->clear();
	Failure failure(error);
	RawHeader header;
	status_t status = CheckHeader(static_cast<const char*>(data), size, &header, failure);
	if (status == B_OK)
		*length = header.length;
	return status;
}

status_t UnflattenMessage(const void* data, size_t size, BMessage* message, size_t* used,
	std::string* error)
{
	if (data == nullptr || message == nullptr)
		return B_BAD_VALUE;
	if (error != nullptr)
		error->clear();
	Failure failure(error);
	BMessage parsed;
	size_t length = 0;
	status_t status = Parser(failure).Parse(static_cast<const char*>(data), size, 0, &parsed,
		&length);
	if (status != B_OK)
		return status;
	// Everything the format carries replaces the target; the rest of its delivery state is
	// reset, as it belonged to the message it was before.
	message->what = parsed.what;
	std::swap(Field::FieldsOf(*message), Field::FieldsOf(parsed));
	std::swap(MessagePrivate::Header(*message), MessagePrivate::Header(parsed));
	if (used != nullptr)
		*used = length;
	return B_OK;
}

status_t FlattenMessage(const BMessage& message, std::vector<char>* out)
{
	ssize_t size = SizeOf(message, 0);
	if (size < 0)
		return status_t(size);
	size_t start = out->size();
	out->resize(start + size_t(size));
	Writer writer(out->data() + start);
	WriteMessage(message, writer);
	return B_OK;
}

}  // namespace kit

// #pragma mark - BMessage

ssize_t BMessage::FlattenedSize() const
{
	return SizeOf(*this, 0);
}

status_t BMessage::Flatten(char* buffer, ssize_t size) const
{
	if (buffer == nullptr)
		return B_BAD_VALUE;
	ssize_t needed = SizeOf(*this, 0);
	if (needed < 0)
		return status_t(needed);
	if (size < needed)
		return B_BAD_VALUE;
	Writer writer(buffer);
	WriteMessage(*this, writer);
	return B_OK;
}

status_t BMessage::Flatten(BDataIO* stream, ssize_t* size) const
{
	if (stream == nullptr)
		return B_BAD_VALUE;
	std::vector<char> bytes;
	status_t status = kit::FlattenMessage(*this, &bytes);
	if (status != B_OK)
		return status;
	size_t written = 0;
	status = stream->WriteExactly(bytes.data(), bytes.size(), &written);
	if (size != nullptr)
		*size = ssize_t(written);
	return status;
}

status_t BMessage::Unflatten(const char* flatBuffer, ssize_t size)
{
	if (flatBuffer == nullptr || size < 0)
		return B_BAD_VALUE;
	return kit::UnflattenMessage(flatBuffer, size_t(size), this);
}

status_t BMessage::Unflatten(BDataIO* stream)
{
	if (stream == nullptr)
		return B_BAD_VALUE;
	// The header first, to learn the length; then exactly the rest of this message, so that
	// whatever follows it in the stream stays unread.
	char header[kit::kMessageHeaderSize];
	size_t got = 0;
	status_t status = stream->ReadExactly(header, sizeof(header), &got);
	if (status != B_OK && status != B_PARTIAL_READ)
		return status;
	size_t length = 0;
	if ((status = kit::ReadMessageLength(header, got, &length)) != B_OK)
		return status;

	std::vector<char> bytes(length);
	std::memcpy(bytes.data(), header, sizeof(header));
	status = stream->ReadExactly(bytes.data() + sizeof(header), length - sizeof(header));
	if (status == B_PARTIAL_READ)
		return B_BAD_DATA;
	if (status != B_OK)
		return status;
	return kit::UnflattenMessage(bytes.data(), bytes.size(), this);
}
