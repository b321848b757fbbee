// Printing messages (see MessagePrint.h for the layout). Values are shown short: strings are
// quoted with escapes and cut after kMaxStringShown bytes, raw data shows its first bytes in
// hex. Works on any message, including one just read from an untrusted file.
#include "kit/app/MessagePrint.h"

#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "kit/app/Message.h"
#include "kit/app/MessageField.h"
#include "kit/support/GraphicsDefs.h"

using Field = BMessage::Field;

namespace {

constexpr size_t kMaxStringShown = 120;
constexpr size_t kMaxBytesShown = 16;

[[gnu::format(printf, 2, 3)]] void Append(std::string* out, const char* format, ...)
{
	char buffer[160];
	va_list args;
	va_start(args, format);
	int length = std::vsnprintf(buffer, sizeof(buffer), format, args);
	va_end(args);
	if (length > 0)
		out->append(buffer, std::min(size_t(length), sizeof(buffer) - 1));
}

template <typename T>
T Load(const char* data)
{
	T value;
	std::memcpy(&value, data, sizeof(T));
	return value;
}

void AppendQuoted(std::string* out, const char* data, size_t size)
{
	out->push_back('"');
	size_t shown = std::min(size, kMaxStringShown);
	for (size_t i = 0; i < shown; i++) {
		auto c = uint8(data[i]);
		if (c == '"' || c == '\\') {
			out->push_back('\\');
			out->push_back(char(c));
		} else if (c == '\n') {
			out->append("\\n");
		} else if (c == '\t') {
			out->append("\\t");
		} else if (c < 0x20 || c == 0x7F) {
			Append(out, "\\x%02x", c);
		} else {
			out->push_back(char(c));   // bytes from 0x80 pass: UTF-8 stays readable
		}
	}
	out->push_back('"');
	if (shown < size)
		Append(out, "... (%zu bytes)", size);
}

void AppendHex(std::string* out, const char* data, size_t size)
{
	Append(out, "%zu %s:", size, size == 1 ? "byte" : "bytes");
	for (size_t i = 0; i < std::min(size, kMaxBytesShown); i++)
		Append(out, " %02x", uint8(data[i]));
	if (size > kMaxBytesShown)
		out->append(" ...");
}

void AppendValue(std::string* out, type_code type, const char* data, size_t size)
{
	switch (type) {
		case B_STRING_TYPE:
			// Without the terminating NUL.
			AppendQuoted(out, data, size > 0 ? size - 1 : 0);
			return;
		case B_MIME_TYPE:   // dragged text and the like: text without a NUL
		case B_CHAR_TYPE:
			AppendQuoted(out, data, size);
			return;
		case B_BOOL_TYPE: out->append(data[0] != 0 ? "true" : "false"); return;
		case B_INT8_TYPE: Append(out, "%d", Load<int8>(data)); return;
		case B_UINT8_TYPE: Append(out, "%u", Load<uint8>(data)); return;
		case B_INT16_TYPE: Append(out, "%d", Load<int16>(data)); return;
		case B_UINT16_TYPE: Append(out, "%u", Load<uint16>(data)); return;
		case B_INT32_TYPE: Append(out, "%" PRId32, Load<int32>(data)); return;
		case B_UINT32_TYPE: Append(out, "%" PRIu32, Load<uint32>(data)); return;
		case B_INT64_TYPE:
		case B_OFF_T_TYPE:
		case B_SSIZE_T_TYPE:
		case B_TIME_TYPE:
			Append(out, "%" PRId64, Load<int64>(data));
			return;
		case B_UINT64_TYPE:
		case B_SIZE_T_TYPE:
			Append(out, "%" PRIu64, Load<uint64>(data));
			return;
		case B_FLOAT_TYPE: Append(out, "%g", double(Load<float>(data))); return;
		case B_DOUBLE_TYPE: Append(out, "%g", Load<double>(data)); return;
		case B_POINT_TYPE: {
			auto point = Load<BPoint>(data);
			Append(out, "BPoint(x:%g, y:%g)", double(point.x), double(point.y));
			return;
		}
		case B_RECT_TYPE: {
			auto rect = Load<BRect>(data);
			Append(out, "BRect(l:%g, t:%g, r:%g, b:%g)", double(rect.left), double(rect.top),
				double(rect.right), double(rect.bottom));
			return;
		}
		case B_RGB_COLOR_TYPE: {
			auto color = Load<rgb_color>(data);
			Append(out, "rgb_color(%u, %u, %u, %u)", color.red, color.green, color.blue,
				color.alpha);
			return;
		}
		case B_MESSENGER_TYPE:
			Append(out, "BMessenger(team:%" PRId32 ", port:%" PRId32 ", token:%" PRId32 ")",
				Load<int32>(data), Load<int32>(data + 4), Load<int32>(data + 8));
			return;
		case B_POINTER_TYPE: Append(out, "%p", Load<void*>(data)); return;
		default: AppendHex(out, data, size); return;
	}
}

void AppendHeadline(std::string* out, const BMessage& message)
{
	Append(out, "BMessage(%s)", kit::FormatTypeCode(message.what, true).c_str());
	const kit::MessageHeader& header = kit::MessagePrivate::Header(message);
	if (header.replyTo.IsSet()) {
		Append(out, " reply-to(team:%" PRId32 ", port:%" PRId32 ", token:%" PRId32 ")",
			header.replyTo.team, header.replyTo.port, header.replyTo.token);
	}
	if (header.wasDropped) {
		Append(out, " dropped(x:%g, y:%g)", double(header.dropPoint.x),
			double(header.dropPoint.y));
	}
	out->push_back('\n');
}

void AppendItemStart(std::string* out, int indent, const Field& field, int32 index)
{
	out->append(size_t(indent), ' ');
	AppendQuoted(out, field.name.data(), field.name.size());
	if (field.Count() > 1)
		Append(out, "[%" PRId32 "]", index);
	out->push_back(' ');
	out->append(kit::FormatTypeCode(field.type));
	out->push_back(' ');
}

}  // namespace

namespace kit {

std::string FormatTypeCode(uint32 code, bool quoted)
{
	char c[4] = {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
	bool printable = true;
	for (char ch : c)
		printable = printable && ch >= 0x20 && ch < 0x7F && ch != '\'';
	char text[16];
	if (printable && quoted)
		std::snprintf(text, sizeof(text), "'%c%c%c%c'", c[0], c[1], c[2], c[3]);
	else if (printable)
		std::snprintf(text, sizeof(text), "%c%c%c%c", c[0], c[1], c[2], c[3]);
	else
		std::snprintf(text, sizeof(text), "0x%08" PRIx32, code);
	return text;
}

void FormatMessage(const BMessage& message, std::string* out, int indent)
{
	out->append(size_t(indent), ' ');
	AppendHeadline(out, message);
	for (const auto& field : Field::FieldsOf(message)) {
		for (int32 i = 0; i < field->Count(); i++) {
			AppendItemStart(out, indent + 2, *field, i);
			if (field->kind == Field::Kind::Message) {
				// The nested headline ends this line; its fields follow, indented.
				std::string nested;
				FormatMessage(*field->messages[size_t(i)], &nested, indent + 2);
				out->append(nested, size_t(indent + 2), std::string::npos);
				continue;
			}
			size_t size = 0;
			const char* data = field->ItemData(i, &size);
			AppendValue(out, field->type, data, size);
			out->push_back('\n');
		}
	}
}

}  // namespace kit

void BMessage::PrintToStream() const
{
	std::string text;
	kit::FormatMessage(*this, &text);
	std::fputs(text.c_str(), stdout);
}
