// kit::TextEditing: steps through UTF-8 text, words, and the selection rules of presses and
// drags, shared by BTextControl and BTextView.
#include "kit/interface/TextEditing.h"

#include <algorithm>
#include <mutex>

namespace kit {

namespace {

bool IsContinuation(char c)
{
	return (uint8(c) & 0xc0) == 0x80;
}

// Three kinds, as editors split words: word characters (any non-ASCII character counts, so
// accented and other scripts' words hold together), spaces, and punctuation.
int Kind(const std::string& text, int32 offset)
{
	uint8 c = uint8(text[size_t(offset)]);
	if (c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
		|| c == '_')
		return 0;
	if (c == ' ' || c == '\t' || c == '\n')
		return 1;
	return 2;
}

std::mutex sHooksMutex;
TextEditHooks sHooks;   // guarded by sHooksMutex

}  // namespace

bool IsWholeCharacter(const char* bytes, int32 numBytes)
{
	if (numBytes <= 0)
		return false;
	uint8 first = uint8(bytes[0]);
	int32 expected = first < 0x80 ? 1 : first >= 0xf8 ? 0 : first >= 0xf0 ? 4
		: first >= 0xe0 ? 3 : first >= 0xc0 ? 2 : 0;
	if (expected != numBytes)
		return false;
	for (int32 i = 1; i < numBytes; i++) {
		if (!IsContinuation(bytes[i]))
			return false;
	}
	return true;
}

int32 PreviousCharacter(const std::string& text, int32 offset)
{
	offset = std::min(offset, int32(text.size()));
	if (offset <= 0)
		return 0;
	do
		offset--;
	while (offset > 0 && IsContinuation(text[size_t(offset)]));
	return offset;
}

int32 NextCharacter(const std::string& text, int32 offset)
{
	int32 length = int32(text.size());
	if (offset >= length)
		return length;
	offset = std::max(offset, 0);
	do
		offset++;
	while (offset < length && IsContinuation(text[size_t(offset)]));
	return offset;
}

void WordAround(const std::string& text, int32 offset, int32* start, int32* end)
{
	int32 length = int32(text.size());
	offset = std::clamp(offset, 0, length);
	if (length == 0) {
		*start = *end = 0;
		return;
	}
	// At the very end, or just past a word, the word before the offset.
	int32 at = offset == length ? PreviousCharacter(text, offset) : offset;
	if (at > 0 && Kind(text, at) != 0 && Kind(text, PreviousCharacter(text, at)) == 0)
		at = PreviousCharacter(text, at);
	int kind = Kind(text, at);
	if (kind == 2) {
		*start = at;
		*end = NextCharacter(text, at);
		return;
	}
	int32 from = at;
	while (from > 0 && Kind(text, PreviousCharacter(text, from)) == kind)
		from = PreviousCharacter(text, from);
	int32 to = NextCharacter(text, at);
	while (to < length && Kind(text, to) == kind)
		to = NextCharacter(text, to);
	*start = from;
	*end = to;
}

int32 PreviousWordStart(const std::string& text, int32 offset)
{
	offset = std::clamp(offset, 0, int32(text.size()));
	while (offset > 0 && Kind(text, PreviousCharacter(text, offset)) != 0)
		offset = PreviousCharacter(text, offset);
	while (offset > 0 && Kind(text, PreviousCharacter(text, offset)) == 0)
		offset = PreviousCharacter(text, offset);
	return offset;
}

int32 NextWordEnd(const std::string& text, int32 offset)
{
	int32 length = int32(text.size());
	offset = std::clamp(offset, 0, length);
	while (offset < length && Kind(text, offset) != 0)
		offset = NextCharacter(text, offset);
	while (offset < length && Kind(text, offset) == 0)
		offset = NextCharacter(text, offset);
	return offset;
}

void TextSelection::Clamp(const std::string& text)
{
	auto clamp = [&](int32 offset) {
		offset = std::clamp(offset, 0, int32(text.size()));
		while (offset > 0 && offset < int32(text.size()) && IsContinuation(text[size_t(offset)]))
			offset--;
		return offset;
	};
	anchor = clamp(anchor);
	caret = clamp(caret);
}

void PressAt(TextSelection* selection, const std::string& text, int32 offset, int32 clicks,
	bool shift, int32 lineStart, int32 lineEnd, int32* unitStart, int32* unitEnd)
{
	*unitStart = *unitEnd = offset;
	if (clicks >= 3) {
		*unitStart = lineStart;
		*unitEnd = lineEnd;
	} else if (clicks == 2) {
		WordAround(text, offset, unitStart, unitEnd);
	}
	if (shift && clicks < 2) {
		selection->MoveTo(offset, true);
		return;
	}
	selection->anchor = *unitStart;
	selection->caret = *unitEnd;
}

void DragTo(TextSelection* selection, const std::string& text, int32 offset, int32 clicks,
	int32 unitStart, int32 unitEnd, int32 lineStart, int32 lineEnd)
{
	if (clicks < 2) {
		selection->caret = offset;
		return;
	}
	// Whole words (or lines) from the pressed one to the one under the pointer.
	int32 start = offset;
	int32 end = offset;
	if (clicks >= 3) {
		start = lineStart;
		end = lineEnd;
	} else {
		WordAround(text, offset, &start, &end);
	}
	if (offset < unitStart) {
		selection->anchor = unitEnd;
		selection->caret = start;
	} else {
		selection->anchor = unitStart;
		selection->caret = std::max(end, unitEnd);
	}
}

void SetTextEditHooks(const TextEditHooks& hooks)
{
	std::lock_guard<std::mutex> guard(sHooksMutex);
	sHooks = hooks;
}

TextEditHooks CurrentTextEditHooks()
{
	std::lock_guard<std::mutex> guard(sHooksMutex);
	return sHooks;
}

}  // namespace kit
