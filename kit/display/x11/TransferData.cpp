// Decoding and encoding of transferred text and colours.
#include "kit/display/x11/TransferData.h"

#include <cstring>

namespace kit {

namespace {

// The length of the UTF-8 sequence at `data` (at most `size` bytes), 0 when it is not a
// valid one (overlong forms, surrogates and values past U+10FFFF included).
size_t SequenceLength(const unsigned char* data, size_t size)
{
	unsigned char first = data[0];
	if (first < 0x80)
		return 1;
	size_t length = first >= 0xf0 ? 4 : first >= 0xe0 ? 3 : first >= 0xc2 ? 2 : 0;
	if (length == 0 || first > 0xf4 || length > size)
		return 0;
	for (size_t i = 1; i < length; i++) {
		if ((data[i] & 0xc0) != 0x80)
			return 0;
	}
	unsigned char second = data[1];
	if ((first == 0xe0 && second < 0xa0) || (first == 0xed && second >= 0xa0)
		|| (first == 0xf0 && second < 0x90) || (first == 0xf4 && second >= 0x90))
		return 0;
	return length;
}

void AppendLatin1(std::string& to, unsigned char c)
{
	if (c < 0x80) {
		to += char(c);
		return;
	}
	to += char(0xc0 | (c >> 6));
	to += char(0x80 | (c & 0x3f));
}

}  // namespace

bool IsValidUtf8(const unsigned char* data, size_t size)
{
	for (size_t at = 0; at < size;) {
		size_t length = SequenceLength(data + at, size - at);
		if (length == 0)
			return false;
		at += length;
	}
	return true;
}

std::optional<std::string> TextFromTransfer(const unsigned char* data, size_t size, bool latin1)
{
	if (size > kMaxTransferTextBytes)
		return std::nullopt;
	if (data == nullptr)
		return std::string();
	if (const void* nul = memchr(data, 0, size))
		size = size_t(static_cast<const unsigned char*>(nul) - data);
	std::string text;
	text.reserve(size);
	for (size_t at = 0; at < size;) {
		size_t length = latin1 ? 0 : SequenceLength(data + at, size - at);
		if (length == 0) {
			AppendLatin1(text, data[at]);
			at++;
			continue;
		}
		text.append(reinterpret_cast<const char*>(data + at), length);
		at += length;
	}
	return text;
}

std::optional<rgb_color> ColorFromTransfer(const unsigned char* bytes, size_t size)
{
	if (bytes == nullptr || size != 4 * sizeof(uint16))
		return std::nullopt;
	uint16 values[4];
	memcpy(values, bytes, sizeof(values));
	return rgb_color{uint8(values[0] >> 8), uint8(values[1] >> 8), uint8(values[2] >> 8),
		uint8(values[3] >> 8)};
}

void ColorToTransfer(rgb_color color, uint16 values[4])
{
	const uint8 channels[4] = {color.red, color.green, color.blue, color.alpha};
	for (int i = 0; i < 4; i++)
		values[i] = uint16(channels[i] << 8 | channels[i]);
}

std::string Latin1FromUtf8(const std::string& text)
{
	std::string latin;
	const auto* data = reinterpret_cast<const unsigned char*>(text.data());
	for (size_t at = 0; at < text.size();) {
		size_t length = SequenceLength(data + at, text.size() - at);
		if (length == 0) {
			at++;
			latin += '?';
			continue;
		}
		if (length == 1)
			latin += char(data[at]);
		else if (length == 2 && data[at] <= 0xc3)
			latin += char(((data[at] & 0x1f) << 6) | (data[at + 1] & 0x3f));
		else
			latin += '?';
		at += length;
	}
	return latin;
}

std::string CutAtCharacter(const std::string& text, size_t max)
{
	if (text.size() <= max)
		return text;
	size_t cut = max;
	while (cut > 0 && (uint8(text[cut]) & 0xc0) == 0x80)
		cut--;
	return text.substr(0, cut);
}

}  // namespace kit
