// The per-processor arrays travel as raw bytes, little-endian like the bodies.
#include "sampler/SampleWords.h"

#include <algorithm>
#include <cstring>

#include "kit/app/Message.h"

status_t AddWordArray(BMessage* message, const char* name, const bigtime_t* values,
	int32 count)
{
	return message->AddData(name, B_RAW_TYPE, values, ssize_t(std::max(count, 0)) * 8);
}

std::unique_ptr<bigtime_t[]> ReadWordArray(const BMessage* message, const char* name,
	int32* count)
{
	*count = 0;
	const void* data = nullptr;
	ssize_t size = 0;
	if (message->FindData(name, B_RAW_TYPE, &data, &size) != B_OK || size < 0)
		return nullptr;
	int32 whole = int32(std::min<ssize_t>(size / 8, kMaxReceivedCpus));
	std::unique_ptr<bigtime_t[]> values(new bigtime_t[size_t(whole)]());
	if (whole > 0)
		memcpy(values.get(), data, size_t(whole) * 8);
	*count = whole;
	return values;
}

const uint8* FindSampleBody(const BMessage* message, const char* name, size_t size)
{
	const void* data = nullptr;
	ssize_t found = 0;
	if (message == nullptr || message->FindData(name, B_RAW_TYPE, &data, &found) != B_OK
		|| found != ssize_t(size))
		return nullptr;
	return static_cast<const uint8*>(data);
}
