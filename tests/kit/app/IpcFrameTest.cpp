// The frame codec against bytes written out by hand, the size limit at its edge, and the
// memory a big frame leaves behind.
#include <gtest/gtest.h>

#include "kit/app/IpcFrame.h"
#include "kit/app/Message.h"

namespace kit {
namespace {

std::vector<char> FrameBytes(std::initializer_list<int> values)
{
	std::vector<char> bytes;
	for (int value : values)
		bytes.push_back(char(value));
	return bytes;
}

TEST(IpcFrameTest, HeadersAreLaidOutAsDocumented)
{
	std::vector<char> hello;
	EncodeHelloFrame(&hello);
	EXPECT_EQ(hello, FrameBytes({'K', 'I', 'P', 'C', 1, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

	std::vector<char> gone;
	EncodeTargetGoneFrame(0x01020304, 7, -2, B_BAD_PORT_ID, &gone);
	std::vector<char> expected = FrameBytes({'K', 'I', 'P', 'C', 1, 0, 2, 0, 12, 0, 0, 0,
		4, 3, 2, 1, 7, 0, 0, 0, -2, -1, -1, -1});
	int32 status = B_BAD_PORT_ID;
	for (int i = 0; i < 4; i++)
		expected.push_back(char((uint32(status) >> (8 * i)) & 0xFF));
	EXPECT_EQ(gone, expected);
}

// A message frame whose payload is `payload` bytes: target, then a message padded with raw
// data to the size.
std::vector<char> FrameOfPayload(size_t payload)
{
	BMessage message('big ');
	std::vector<char> probe;
	EXPECT_EQ(EncodeMessageFrame(1, 5, -2, message, &probe), B_OK);
	// The raw field costs its header and name on top of its bytes; find how much.
	message.AddData("raw", B_RAW_TYPE, "", 1);
	std::vector<char> withField;
	EXPECT_EQ(EncodeMessageFrame(1, 5, -2, message, &withField), B_OK);
	size_t overhead = withField.size() - probe.size() - 1;
	size_t base = probe.size() - kFrameHeaderSize;
	BMessage sized('big ');
	std::vector<char> data(payload - base - overhead, 'x');
	sized.AddData("raw", B_RAW_TYPE, data.data(), ssize_t(data.size()));
	std::vector<char> frame;
	(void)EncodeMessageFrame(1, 5, -2, sized, &frame);
	return frame;
}

TEST(IpcFrameTest, OneMebibyteIsTheLargestPayload)
{
	std::vector<char> largest = FrameOfPayload(1 << 20);
	ASSERT_EQ(largest.size(), kFrameHeaderSize + (1 << 20));
	std::vector<char> tooBig;
	BMessage message;
	std::vector<char> data((1 << 20) + 1, 'x');
	message.AddData("raw", B_RAW_TYPE, data.data(), ssize_t(data.size()));
	EXPECT_EQ(EncodeMessageFrame(1, 5, -2, message, &tooBig), B_BAD_VALUE);
	EXPECT_TRUE(tooBig.empty());

	FrameDecoder decoder;
	decoder.Append(largest.data(), largest.size());
	Frame frame;
	ASSERT_EQ(decoder.Next(&frame), FrameDecoder::Result::kFrame);
	EXPECT_EQ(frame.length, size_t(1 << 20));

	// The same header one byte longer is refused as soon as the header is whole.
	std::vector<char> header(largest.begin(), largest.begin() + kFrameHeaderSize);
	header[8] = 1;   // 0x00100001
	FrameDecoder refusing;
	refusing.Append(header.data(), header.size());
	EXPECT_EQ(refusing.Next(&frame), FrameDecoder::Result::kMalformed);
}

TEST(IpcFrameTest, ABigFramesMemoryIsGivenBackOnceItIsOut)
{
	std::vector<char> big = FrameOfPayload(1 << 20);
	std::vector<char> small;
	EncodeHelloFrame(&small);
	FrameDecoder decoder;
	// The big frame in pieces as reads bring it, then the start of the next one.
	for (size_t done = 0; done < big.size(); done += 65536)
		decoder.Append(big.data() + done, std::min<size_t>(65536, big.size() - done));
	decoder.Append(small.data(), 5);
	EXPECT_GE(decoder.Capacity(), size_t(1 << 20));
	Frame frame;
	ASSERT_EQ(decoder.Next(&frame), FrameDecoder::Result::kFrame);
	EXPECT_EQ(decoder.Next(&frame), FrameDecoder::Result::kNeedMore);
	decoder.Compact();
	EXPECT_LE(decoder.Capacity(), size_t(64 << 10));
	EXPECT_EQ(decoder.Buffered(), 5u);
	decoder.Append(small.data() + 5, small.size() - 5);
	ASSERT_EQ(decoder.Next(&frame), FrameDecoder::Result::kFrame);
	EXPECT_EQ(frame.kind, FrameKind::kHello);
}

}  // namespace
}  // namespace kit
