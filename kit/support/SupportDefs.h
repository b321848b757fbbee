// The kit's basic types: fixed-width integers under the platform's names, status codes,
// type codes, and the handful of constants every layer shares. Start here when reading the kit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sys/types.h>

#include "kit/support/Errors.h"
#include "kit/support/TypeConstants.h"

using int8 = int8_t;
using uint8 = uint8_t;
using int16 = int16_t;
using uint16 = uint16_t;
using int32 = int32_t;
using uint32 = uint32_t;
using int64 = int64_t;
using uint64 = uint64_t;

using status_t = int32;
using bigtime_t = int64;   // microseconds
using type_code = uint32;
using perform_code = uint32;

using thread_id = int32;
using team_id = int32;
using port_id = int32;
using sem_id = int32;

inline constexpr bigtime_t B_INFINITE_TIMEOUT = INT64_MAX;

// Builds a four-character code such as 'pref' from a string, for code that prefers it spelled.
constexpr uint32 FourCC(const char (&s)[5])
{
	return (uint32(uint8(s[0])) << 24) | (uint32(uint8(s[1])) << 16)
		| (uint32(uint8(s[2])) << 8) | uint32(uint8(s[3]));
}
