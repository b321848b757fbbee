// ProbeLog: one mutex around stdout; escaping keeps a key's bytes on one line.
#include "tools/kit-probe/ProbeLog.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <mutex>

namespace {

std::mutex sOutputLock;

// The length of the valid UTF-8 sequence of two or more bytes at `bytes`, or 0.
int32_t MultiByteLength(const unsigned char* bytes, int32_t remaining)
{
	unsigned char lead = bytes[0];
	int32_t length = lead > 0xf4 ? 0 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 ? 2 : 0;
	if (length == 0 || length > remaining)
		return 0;
	for (int32_t i = 1; i < length; i++) {
		if ((bytes[i] & 0xc0) != 0x80)
			return 0;
	}
	return length;
}

}  // namespace

void ProbeLine(const std::string& line)
{
	std::lock_guard<std::mutex> guard(sOutputLock);
	fwrite(line.data(), 1, line.size(), stdout);
	fputc('\n', stdout);
	fflush(stdout);
}

void ProbeLinef(const char* format, ...)
{
	char text[512];
	va_list args;
	va_start(args, format);
	vsnprintf(text, sizeof(text), format, args);
	va_end(args);
	ProbeLine(text);
}

std::string EscapedBytes(const char* bytes, int32_t length)
{
	std::string out;
	if (bytes == nullptr)
		return out;
	const auto* data = reinterpret_cast<const unsigned char*>(bytes);
	for (int32_t i = 0; i < length;) {
		unsigned char byte = data[i];
		if (byte > ' ' && byte < 0x7f && byte != '\\') {
			out += char(byte);
			i++;
			continue;
		}
		if (int32_t sequence = byte >= 0x80 ? MultiByteLength(data + i, length - i) : 0) {
			out.append(bytes + i, size_t(sequence));
			i += sequence;
			continue;
		}
		char escaped[8];
		snprintf(escaped, sizeof(escaped), "\\x%02x", byte);
		out += escaped;
		i++;
	}
	return out;
}
