// IpcFrame: the frames that travel on the sockets between teams, and the decoder that cuts
// them out of a byte stream. A frame is a 16-byte header (magic "KIPC", version, kind,
// payload length, id) and a payload; a message frame's payload is the target port and
// handler token followed by one flattened message (docs/message-format.md), so sockets and
// files share one message codec. Everything here is pure computation: no thread, no socket.
// Bytes from a peer are untrusted; the decoder refuses a bad header as soon as it is whole.
#pragma once

#include <cstddef>
#include <vector>

#include "kit/app/MessageAddress.h"
#include "kit/support/SupportDefs.h"

class BMessage;

namespace kit {

inline constexpr uint32 kFrameMagic = 0x4350494B;   // the bytes "KIPC"
inline constexpr uint16 kFrameVersion = 1;
inline constexpr size_t kFrameHeaderSize = 16;
// Largest payload a peer may send. The biggest message between teams is a remote sample
// (about 1.2 KB plus 16 bytes per processor) or a drag (an archive, a settings page, some
// text); 1 MiB leaves room for all of them, and keeps what half-sent frames can make a
// receiver hold small (docs/ipc.md).
inline constexpr uint32 kMaxFramePayload = 1u << 20;

enum class FrameKind : uint16 {
	kMessage = 1,       // port, token, flattened message
	kTargetGone = 2,    // port, token, status: a message of ours found no target there
	kHello = 3,         // empty: the first frame on every connection, so the receiver can
	                    // close connections that never say anything
};

// A decoded frame; `payload` points into the decoder's buffer until its next Append.
struct Frame {
	FrameKind kind = FrameKind::kMessage;
	uint32 id = 0;
	const char* payload = nullptr;
	size_t length = 0;
};

// Appends a message frame for (port, token) to `out`. B_BAD_VALUE when the message cannot be
// flattened or is larger than kMaxFramePayload.
status_t EncodeMessageFrame(uint32 id, port_id port, int32 token, const BMessage& message,
	std::vector<char>* out);
// Appends a kTargetGone frame telling the sender that (port, token) refused with `status`.
void EncodeTargetGoneFrame(uint32 id, port_id port, int32 token, status_t status,
	std::vector<char>* out);

// Appends a kHello frame.
void EncodeHelloFrame(std::vector<char>* out);

// Reads a kMessage payload: the target and the message (pointer fields are dropped by the
// unflattener). B_BAD_DATA (or the unflattener's status) for any malformed byte; *message is
// then unchanged.
status_t DecodeMessageFrame(const Frame& frame, port_id* port, int32* token, BMessage* message);
// Reads a kTargetGone payload.
status_t DecodeTargetGoneFrame(const Frame& frame, port_id* port, int32* token,
	status_t* status);

// Cuts frames out of a stream that arrives in pieces of any size. A partial frame stays
// buffered for the next Append. Once Next() reports kMalformed the stream is unusable: the
// owner drops the peer.
class FrameDecoder {
public:
	enum class Result { kFrame, kNeedMore, kMalformed };

	void Append(const char* data, size_t size);
	// The next whole frame, if there is one. The frame's payload stays valid until Append.
	Result Next(Frame* frame);
	// Bytes held for a frame that is not complete yet.
	size_t Buffered() const { return fBuffer.size() - fStart; }
	// Bytes of memory the buffer holds, used or not.
	size_t Capacity() const { return fBuffer.capacity(); }
	// Drops the frames handed out (their payloads become invalid) and gives back the memory
	// a big frame needed.
	void Compact();

private:
	std::vector<char> fBuffer;
	size_t fStart = 0;    // first byte not yet handed out
	bool fBroken = false;
};

}  // namespace kit
