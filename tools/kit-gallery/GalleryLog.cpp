// GalleryLog: one mutex around stdout.
#include "tools/kit-gallery/GalleryLog.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {

std::mutex sOutputLock;

}  // namespace

void GalleryLine(const std::string& line)
{
	std::lock_guard<std::mutex> guard(sOutputLock);
	fwrite(line.data(), 1, line.size(), stdout);
	fputc('\n', stdout);
	fflush(stdout);
}

void GalleryLinef(const char* format, ...)
{
	char text[512];
	va_list args;
	va_start(args, format);
	vsnprintf(text, sizeof(text), format, args);
	va_end(args);
	GalleryLine(text);
}

void GalleryFrame(const char* name, BRect rect)
{
	GalleryLinef("frame %s %ld %ld %ld %ld", Word(name).c_str(), std::lround(rect.left),
		std::lround(rect.top), std::lround(rect.right), std::lround(rect.bottom));
}

std::string CodeText(uint32 what)
{
	std::string text;
	for (int shift = 24; shift >= 0; shift -= 8) {
		char c = char((what >> shift) & 0xff);
		if (c <= ' ' || c > '~') {
			char hex[16];
			snprintf(hex, sizeof(hex), "0x%08x", what);
			return hex;
		}
		text += c;
	}
	return text;
}

std::string Word(const char* text)
{
	std::string word = text != nullptr && *text != '\0' ? text : "-";
	for (char& c : word) {
		if (c == ' ')
			c = '-';
	}
	return word;
}
