// The byte layout of a sample between processes: the sampler's body ("si:Body", 574 bytes)
// and the newest node's body ("sn:Body", 560 bytes), little-endian, no gaps. The in-memory
// objects differ (a 64-bit build has pointers where the layout has 32-bit words), so both
// sides go field by field through these offsets. Words private to the sender are zeros.
#pragma once

#include <bit>
#include <cstddef>
#include <cstring>

#include "kit/kernel/SystemInfo.h"
#include "kit/support/SupportDefs.h"

namespace SampleLayout {

static_assert(std::endian::native == std::endian::little,
	"the record travels as the build's bytes; a big-endian build needs swapping here");

inline constexpr size_t kInfoSize = sizeof(system_info);   // 508

// "si:Body"
inline constexpr size_t kSamplingDelay = 0;
inline constexpr size_t kTimeDeltaSum = 8;
inline constexpr size_t kCpuTotalDeltaSum = 16;
inline constexpr size_t kSamplerPrivate = 24;   // 16 bytes
inline constexpr size_t kPageFaultsDeltaSum = 40;   // then the five other count sums
inline constexpr size_t kSamplerInfo = 64;
inline constexpr size_t kNodesToKeep = 572;
inline constexpr size_t kSysinfoBodySize = 574;

// "sn:Body"
inline constexpr size_t kTime = 0;
inline constexpr size_t kTimeDelta = 8;
inline constexpr size_t kCpuTotalDelta = 16;
inline constexpr size_t kNodePrivate = 24;   // 4 bytes
inline constexpr size_t kPageFaultsDelta = 28;   // then the five other count deltas
inline constexpr size_t kNodeInfo = 52;
inline constexpr size_t kNodeBodySize = 560;

static_assert(kSamplerInfo + kInfoSize == kNodesToKeep);
static_assert(kNodeInfo + kInfoSize == kNodeBodySize);

// Field names of the remote MSG_SAMPLE, in the order they are added.
inline constexpr const char* kSysinfoBodyField = "si:Body";
inline constexpr const char* kSysinfoCpuField = "si:TRCPUTD";
inline constexpr const char* kNodeBodyField = "sn:Body";
inline constexpr const char* kNodeCpuField = "sn:RCPUTD";

template<typename T>
void Put(uint8* body, size_t offset, T value)
{
	memcpy(body + offset, &value, sizeof(T));
}

template<typename T>
T Get(const uint8* body, size_t offset)
{
	T value;
	memcpy(&value, body + offset, sizeof(T));
	return value;
}

}  // namespace SampleLayout
