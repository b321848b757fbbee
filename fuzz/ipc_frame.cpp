// Fuzz target: the byte stream a peer team sends to our socket. The input is cut into pieces
// (sizes taken from its first bytes) as reads would deliver it, fed to the frame decoder, and
// every frame is decoded as the transport's I/O thread does before delivery. What the decoder
// holds must stay within one frame of the size limit and the last piece.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "kit/app/IpcFrame.h"
#include "kit/app/Message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size < 1)
		return 0;
	size_t piece = size_t(data[0] % 64) + 1;
	const char* bytes = reinterpret_cast<const char*>(data + 1);
	size_t left = size - 1;
	kit::FrameDecoder decoder;
	while (true) {
		size_t take = left < piece ? left : piece;
		decoder.Append(bytes, take);
		bytes += take;
		left -= take;
		kit::Frame frame;
		kit::FrameDecoder::Result result;
		while ((result = decoder.Next(&frame)) == kit::FrameDecoder::Result::kFrame) {
			if (frame.length > kit::kMaxFramePayload
				|| (frame.kind == kit::FrameKind::kHello && frame.length != 0))
				abort();
			port_id port;
			int32 token;
			status_t status;
			BMessage message;
			if (frame.kind == kit::FrameKind::kMessage)
				(void)kit::DecodeMessageFrame(frame, &port, &token, &message);
			else if (frame.kind == kit::FrameKind::kTargetGone)
				(void)kit::DecodeTargetGoneFrame(frame, &port, &token, &status);
		}
		decoder.Compact();
		if (decoder.Buffered() > kit::kFrameHeaderSize + kit::kMaxFramePayload + piece)
			abort();
		if (result == kit::FrameDecoder::Result::kMalformed || left == 0)
			break;
	}
	return 0;
}
