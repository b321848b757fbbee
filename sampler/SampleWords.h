// Helpers shared by the sampler and its nodes: 32-bit counter arithmetic that wraps as the
// counters do, and the per-processor arrays of the remote sample.
#pragma once

#include <memory>

#include "kit/support/SupportDefs.h"

class BMessage;

// a - b of two 32-bit counters, as the same bits: a counter that wrapped still gives the
// right difference, and nothing overflows.
inline int32 WrappingDelta(int32 a, int32 b)
{
	return int32(uint32(a) - uint32(b));
}

inline int32 WrappingSum(int32 a, int32 b)
{
	return int32(uint32(a) + uint32(b));
}

// Adds `count` int64 values as one raw item (8 × count bytes; an empty item when 0).
status_t AddWordArray(BMessage* message, const char* name, const bigtime_t* values,
	int32 count);

// A copy of the whole int64 values of the raw field `name` (a cut last value is dropped,
// and at most kMaxReceivedCpus are kept), or null with *count 0 when the field is missing.
std::unique_ptr<bigtime_t[]> ReadWordArray(const BMessage* message, const char* name,
	int32* count);

// The raw field `name` of a remote sample when it is exactly `size` bytes long, else null: a
// body of any other length is not one this build can decode.
const uint8* FindSampleBody(const BMessage* message, const char* name, size_t size);

// Processor targets reach processor 1024 at most; more values from another process would
// only cost memory.
inline constexpr int32 kMaxReceivedCpus = 1025;
