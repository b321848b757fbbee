// What travels between Kez and other X11 programs (XDND drops and the selections): text and
// colours, decoded from bytes any X client can send and encoded for them. No Xlib here, so the
// decoding is tested and fuzzed without a server.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "kit/support/GraphicsDefs.h"
#include "kit/support/SupportDefs.h"

namespace kit {

// Text from another program is refused past this many bytes: it ends up in one-line fields
// and chart titles, and a peer must not make Kez hold or copy megabytes.
inline constexpr size_t kMaxTransferTextBytes = 16384;
// What Kez offers is cut (at a character) to this, so a reply fits one request.
inline constexpr size_t kMaxOfferTextBytes = 65536;

// The text of `size` bytes in UTF-8, or nothing when there are more than
// kMaxTransferTextBytes. `latin1`: the bytes are ISO 8859-1 (STRING); otherwise they are
// taken as UTF-8 where they are valid and as ISO 8859-1 where not (text/plain names no
// charset). A terminating NUL that some programs send is dropped, as is anything after it.
std::optional<std::string> TextFromTransfer(const unsigned char* data, size_t size, bool latin1);

// application/x-color: four 16-bit values red, green, blue, alpha, as `bytes` holds them in
// this machine's order (Xlib's format 16). Nothing unless there are exactly four.
std::optional<rgb_color> ColorFromTransfer(const unsigned char* bytes, size_t size);
// The four 16-bit values of `color` (each byte repeated: 0xff becomes 0xffff).
void ColorToTransfer(rgb_color color, uint16 values[4]);

// `text` as ISO 8859-1, characters beyond it as '?' (for STRING).
std::string Latin1FromUtf8(const std::string& text);
// `text` cut to at most `max` bytes at a character boundary.
std::string CutAtCharacter(const std::string& text, size_t max);
bool IsValidUtf8(const unsigned char* data, size_t size);

// What Kez offers to other programs: a text, a colour, or both.
struct TransferOffer {
	std::string text;
	bool hasColor = false;
	rgb_color color{0, 0, 0, 255};

	bool IsEmpty() const { return text.empty() && !hasColor; }
};

}  // namespace kit
