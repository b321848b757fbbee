// The flattened message format (docs/message-format.md has the byte tables) and the kit's
// entry points into it beyond BMessage's own Flatten/Unflatten: parsing with a readable reason
// for a failure (kezdump, logs) and reading the length of a message from its header (stream
// readers that frame several messages). Little-endian; the host must be little-endian too.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "kit/support/SupportDefs.h"

class BMessage;

namespace kit {

inline constexpr uint32 kMessageMagic = 0x47534D4B;   // the bytes "KMSG"
inline constexpr uint16 kMessageFormatVersion = 1;
inline constexpr size_t kMessageHeaderSize = 24;
inline constexpr size_t kFieldHeaderSize = 16;

// Header flags.
inline constexpr uint32 kMessageHasReplyAddress = 1u << 0;   // 12 bytes follow the header
inline constexpr uint32 kMessageHasDropPoint = 1u << 1;      // then 16 bytes
inline constexpr uint32 kMessageSourceWaiting = 1u << 2;
inline constexpr uint32 kMessageIsReply = 1u << 3;
inline constexpr uint32 kMessageKnownFlags = 0xF;

// Field flags.
inline constexpr uint16 kFieldFixedSize = 1u << 0;
inline constexpr uint16 kFieldKnownFlags = 0x1;

// Checks the header at the start of `data` (`size` bytes available, possibly fewer than a
// whole header) and gives the message's total length. B_NOT_A_MESSAGE when the magic word is
// missing, B_BAD_DATA for a truncated header, another version, unknown flags or a length out
// of bounds. `error`, when given, receives a short English reason on failure.
status_t ReadMessageLength(const void* data, size_t size, size_t* length,
	std::string* error = nullptr);

// Parses the message at the start of `data`. On success *message is replaced and *used (when
// given) is the message's length, which may be less than `size`; on failure *message is
// unchanged and `error` (when given) receives a short reason such as "bad magic" or
// "field 3 \"Frame\": item size 12 does not fit type RECT".
status_t UnflattenMessage(const void* data, size_t size, BMessage* message,
	size_t* used = nullptr, std::string* error = nullptr);

// Appends the flattened form of `message` to `out`. B_BAD_VALUE when the message nests deeper
// than B_MESSAGE_MAX_DEPTH or would exceed B_MESSAGE_MAX_FLAT_SIZE.
status_t FlattenMessage(const BMessage& message, std::vector<char>* out);

}  // namespace kit
