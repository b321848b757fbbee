// libFuzzer target: unflattening a message from untrusted bytes, in memory and from a stream.
// On success the message must flatten, read back, and flatten again to the same bytes (the
// written form is canonical), print without trouble, and both ways of reading must agree.
// On failure the target message must be exactly as it was. Seeds: fuzz/corpus/message_unflatten/
// (written by the message tests from their sample messages).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kit/app/Message.h"
#include "kit/app/MessageFlatten.h"
#include "kit/app/MessagePrint.h"
#include "kit/support/DataIO.h"

namespace {

// A read-only stream over the fuzzer's bytes that hands them out a few at a time, so that
// the stream reader's loops are exercised too.
class ChunkedInput : public BDataIO {
public:
	ChunkedInput(const uint8_t* data, size_t size) : fData(data), fSize(size) {}

	ssize_t Read(void* buffer, size_t size) override
	{
		size_t n = std::min({size, fSize - fPosition, size_t(7)});
		std::memcpy(buffer, fData + fPosition, n);
		fPosition += n;
		return ssize_t(n);
	}
	ssize_t Write(const void*, size_t) override { return B_NOT_ALLOWED; }

	size_t Position() const { return fPosition; }

private:
	const uint8_t* fData;
	size_t fSize;
	size_t fPosition = 0;
};

void Check(bool condition, const char* what)
{
	if (!condition) {
		std::fprintf(stderr, "message_unflatten: %s\n", what);
		std::abort();
	}
}

std::vector<char> Flat(const BMessage& message)
{
	std::vector<char> bytes;
	Check(kit::FlattenMessage(message, &bytes) == B_OK, "an unflattened message must flatten");
	Check(ssize_t(bytes.size()) == message.FlattenedSize(), "FlattenedSize must be exact");
	return bytes;
}

BMessage Prefilled()
{
	BMessage message('keep');
	message.AddString("mine", "unchanged");
	return message;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static const std::vector<char> prefilledBytes = Flat(Prefilled());
	const char* bytes = size > 0 ? reinterpret_cast<const char*>(data) : "";

	BMessage message = Prefilled();
	status_t status = message.Unflatten(bytes, ssize_t(size));

	ChunkedInput stream(data, size);
	BMessage fromStream = Prefilled();
	status_t streamStatus = fromStream.Unflatten(&stream);

	if (status != B_OK) {
		Check(status == B_BAD_DATA || status == B_NOT_A_MESSAGE, "unexpected error status");
		Check(streamStatus != B_OK, "the stream reader accepted what the memory reader refused");
		Check(Flat(message) == prefilledBytes, "a failed unflatten changed the message");
		Check(Flat(fromStream) == prefilledBytes, "a failed stream unflatten changed it");
		return 0;
	}

	std::vector<char> once = Flat(message);
	BMessage again;
	Check(again.Unflatten(once.data(), ssize_t(once.size())) == B_OK,
		"the flattened form must read back");
	Check(Flat(again) == once, "flattening must be stable");

	size_t length = 0;
	Check(kit::ReadMessageLength(bytes, size, &length) == B_OK, "the header must read");
	Check(streamStatus == B_OK && stream.Position() == length,
		"the stream reader must read exactly the message");
	Check(Flat(fromStream) == once, "both readers must agree");

	std::string text;
	kit::FormatMessage(message, &text);
	return 0;
}
