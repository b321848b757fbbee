// The frames on the sockets against bytes written out by hand from docs/ipc.md (header: magic,
// version, kind, payload length, id), with a distinct value in every slot so that a swapped
// or misplaced field shows.
#include "kit/app/IpcFrame.h"

#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "kit/app/Message.h"

namespace kit {
namespace {

using Bytes = std::vector<char>;

template <size_t N>
Bytes ByHand(const unsigned char (&bytes)[N])
{
	return Bytes(std::begin(bytes), std::end(bytes));
}

// Feeds `bytes` to a decoder and expects exactly one whole frame.
Frame DecodeOne(FrameDecoder* decoder, const Bytes& bytes)
{
	decoder->Append(bytes.data(), bytes.size());
	Frame frame;
	EXPECT_EQ(decoder->Next(&frame), FrameDecoder::Result::kFrame);
	EXPECT_EQ(decoder->Buffered(), 0u);
	return frame;
}

TEST(IpcFrameLayout, MessageFrameHasTheDocumentedBytes)
{
	const unsigned char byHand[] = {
		'K', 'I', 'P', 'C', 1, 0, 1, 0,        // magic, version 1, kind 1 (message)
		32, 0, 0, 0, 0x0d, 0x0c, 0x0b, 0x0a,   // payload length, frame id 0x0a0b0c0d
		0x39, 0x30, 0, 0, 0x31, 0xd4, 0, 0,    // port 12345, handler token 54321
		'K', 'M', 'S', 'G', 1, 0, 0, 0, 'g', 'n', 'i', 'p',   // an empty BMessage('ping')
		0, 0, 0, 0, 0, 0, 0, 0, 24, 0, 0, 0,
	};
	Bytes encoded;
	ASSERT_EQ(EncodeMessageFrame(0x0a0b0c0d, 12345, 54321, BMessage('ping'), &encoded), B_OK);
	EXPECT_EQ(encoded, ByHand(byHand));

	FrameDecoder decoder;
	Frame frame = DecodeOne(&decoder, ByHand(byHand));
	EXPECT_EQ(frame.kind, FrameKind::kMessage);
	EXPECT_EQ(frame.id, 0x0a0b0c0du);
	EXPECT_EQ(frame.length, 32u);
	port_id port = -1;
	int32 token = -1;
	BMessage message;
	ASSERT_EQ(DecodeMessageFrame(frame, &port, &token, &message), B_OK);
	EXPECT_EQ(port, 12345);
	EXPECT_EQ(token, 54321);
	EXPECT_EQ(message.what, uint32('ping'));
}

TEST(IpcFrameLayout, TargetGoneFrameHasTheDocumentedBytes)
{
	const unsigned char byHand[] = {
		'K', 'I', 'P', 'C', 1, 0, 2, 0,        // magic, version 1, kind 2 (target gone)
		12, 0, 0, 0, 0x07, 0, 0, 0,            // payload length, frame id 7
		0x39, 0x30, 0, 0, 0xfe, 0xff, 0xff, 0xff,   // port 12345, token -2 (preferred handler)
		0x07, 0x60, 0x00, 0x80,                // status 0x80006007
	};
	Bytes encoded;
	EncodeTargetGoneFrame(7, 12345, -2, status_t(0x80006007), &encoded);
	EXPECT_EQ(encoded, ByHand(byHand));

	FrameDecoder decoder;
	Frame frame = DecodeOne(&decoder, ByHand(byHand));
	EXPECT_EQ(frame.kind, FrameKind::kTargetGone);
	EXPECT_EQ(frame.id, 7u);
	port_id port = -1;
	int32 token = -1;
	status_t status = B_OK;
	ASSERT_EQ(DecodeTargetGoneFrame(frame, &port, &token, &status), B_OK);
	EXPECT_EQ(port, 12345);
	EXPECT_EQ(token, -2);
	EXPECT_EQ(status, status_t(0x80006007));
}

}  // namespace
}  // namespace kit
