// IpcFrame: little-endian headers written and checked byte by byte, so neither the host's
// alignment nor its padding matters.
#include "kit/app/IpcFrame.h"

#include <cstring>

#include "kit/app/Message.h"
#include "kit/app/MessageFlatten.h"

namespace kit {

namespace {

constexpr size_t kTargetSize = 8;   // port, token
// A buffer that grew past this for a big frame is given back once that frame is out, so an
// idle connection holds no more than a small one.
constexpr size_t kKeptCapacity = 64 << 10;

void PutUInt32(std::vector<char>* out, uint32 value)
{
	for (int i = 0; i < 4; i++)
		out->push_back(char((value >> (8 * i)) & 0xFF));
}

void PutUInt16(std::vector<char>* out, uint16 value)
{
	out->push_back(char(value & 0xFF));
	out->push_back(char(value >> 8));
}

uint32 GetUInt32(const char* data)
{
	const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data);
	return uint32(bytes[0]) | uint32(bytes[1]) << 8 | uint32(bytes[2]) << 16
		| uint32(bytes[3]) << 24;
}

uint16 GetUInt16(const char* data)
{
	const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data);
	return uint16(bytes[0] | bytes[1] << 8);
}

// Writes a header whose length is patched once the payload is known.
size_t BeginFrame(FrameKind kind, uint32 id, std::vector<char>* out)
{
	size_t start = out->size();
	PutUInt32(out, kFrameMagic);
	PutUInt16(out, kFrameVersion);
	PutUInt16(out, uint16(kind));
	PutUInt32(out, 0);
	PutUInt32(out, id);
	return start;
}

void EndFrame(size_t start, std::vector<char>* out)
{
	uint32 length = uint32(out->size() - start - kFrameHeaderSize);
	for (int i = 0; i < 4; i++)
		(*out)[start + 8 + i] = char((length >> (8 * i)) & 0xFF);
}

}  // namespace

status_t EncodeMessageFrame(uint32 id, port_id port, int32 token, const BMessage& message,
	std::vector<char>* out)
{
	size_t start = BeginFrame(FrameKind::kMessage, id, out);
	PutUInt32(out, uint32(port));
	PutUInt32(out, uint32(token));
	status_t status = FlattenMessage(message, out);
	if (status == B_OK && out->size() - start - kFrameHeaderSize > kMaxFramePayload)
		status = B_BAD_VALUE;
	if (status != B_OK) {
		out->resize(start);
		return status;
	}
	EndFrame(start, out);
	return B_OK;
}

void EncodeTargetGoneFrame(uint32 id, port_id port, int32 token, status_t status,
	std::vector<char>* out)
{
	size_t start = BeginFrame(FrameKind::kTargetGone, id, out);
	PutUInt32(out, uint32(port));
	PutUInt32(out, uint32(token));
	PutUInt32(out, uint32(status));
	EndFrame(start, out);
}

void EncodeHelloFrame(std::vector<char>* out)
{
	EndFrame(BeginFrame(FrameKind::kHello, 0, out), out);
}

status_t DecodeMessageFrame(const Frame& frame, port_id* port, int32* token, BMessage* message)
{
	if (frame.kind != FrameKind::kMessage || frame.length < kTargetSize)
		return B_BAD_DATA;
	size_t used = 0;
	BMessage parsed;
	status_t status = UnflattenMessage(frame.payload + kTargetSize, frame.length - kTargetSize,
		&parsed, &used);
	if (status != B_OK)
		return status;
	// Trailing bytes would be a second message smuggled past the checks.
	if (used != frame.length - kTargetSize)
		return B_BAD_DATA;
	*port = port_id(GetUInt32(frame.payload));
	*token = int32(GetUInt32(frame.payload + 4));
	*message = parsed;
	MessagePrivate::Header(*message) = MessagePrivate::Header(parsed);
	return B_OK;
}

status_t DecodeTargetGoneFrame(const Frame& frame, port_id* port, int32* token,
	status_t* status)
{
	if (frame.kind != FrameKind::kTargetGone || frame.length != 12)
		return B_BAD_DATA;
	*port = port_id(GetUInt32(frame.payload));
	*token = int32(GetUInt32(frame.payload + 4));
	*status = status_t(GetUInt32(frame.payload + 8));
	return B_OK;
}

void FrameDecoder::Compact()
{
	if (fStart == 0)
		return;
	fBuffer.erase(fBuffer.begin(), fBuffer.begin() + ptrdiff_t(fStart));
	fStart = 0;
	if (fBuffer.size() < kKeptCapacity && fBuffer.capacity() > kKeptCapacity)
		std::vector<char>(fBuffer).swap(fBuffer);
}

void FrameDecoder::Append(const char* data, size_t size)
{
	// Handed-out bytes are dropped first, so the buffer holds at most one frame and a read.
	Compact();
	fBuffer.insert(fBuffer.end(), data, data + size);
}

FrameDecoder::Result FrameDecoder::Next(Frame* frame)
{
	if (fBroken)
		return Result::kMalformed;
	size_t available = fBuffer.size() - fStart;
	if (available < kFrameHeaderSize)
		return Result::kNeedMore;
	const char* header = fBuffer.data() + fStart;
	uint16 kind = GetUInt16(header + 6);
	uint32 length = GetUInt32(header + 8);
	bool knownKind = kind == uint16(FrameKind::kMessage)
		|| kind == uint16(FrameKind::kTargetGone)
		|| (kind == uint16(FrameKind::kHello) && length == 0);
	if (GetUInt32(header) != kFrameMagic || GetUInt16(header + 4) != kFrameVersion
		|| !knownKind || length > kMaxFramePayload) {
		fBroken = true;
		return Result::kMalformed;
	}
	if (available - kFrameHeaderSize < length)
		return Result::kNeedMore;
	frame->kind = FrameKind(kind);
	frame->id = GetUInt32(header + 12);
	frame->payload = header + kFrameHeaderSize;
	frame->length = length;
	fStart += kFrameHeaderSize + length;
	return Result::kFrame;
}

}  // namespace kit
