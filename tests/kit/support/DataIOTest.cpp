// The in-memory streams, the exact-count loops of BDataIO, and the errno mapping.
#include "kit/support/DataIO.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

// A stream that moves at most `chunk` bytes per call and ends (or fails) after `limit` bytes.
class TrickleIO : public BDataIO {
public:
	TrickleIO(size_t chunk, size_t limit, ssize_t endResult)
		: fChunk(chunk), fLimit(limit), fEndResult(endResult) {}

	ssize_t Read(void* buffer, size_t size) override { return Move(buffer, size); }
	ssize_t Write(const void* buffer, size_t size) override
	{
		return Move(const_cast<void*>(buffer), size);
	}

	size_t fMoved = 0;

private:
	ssize_t Move(void*, size_t size)
	{
		if (fMoved >= fLimit)
			return fEndResult;
		size_t n = std::min({size, fChunk, fLimit - fMoved});
		fMoved += n;
		return ssize_t(n);
	}

	size_t fChunk;
	size_t fLimit;
	ssize_t fEndResult;
};

std::string ReadAll(BPositionIO& io)
{
	off_t size = 0;
	EXPECT_EQ(io.GetSize(&size), B_OK);
	std::string data(size_t(size), '\0');
	EXPECT_EQ(io.ReadAt(0, data.data(), data.size()), ssize_t(size));
	return data;
}

}   // namespace

TEST(DataIO, ExactLoopsCollectChunksAndReportShortCounts)
{
	char buffer[10];
	size_t moved = 0;

	TrickleIO whole(3, 100, 0);
	EXPECT_EQ(whole.ReadExactly(buffer, sizeof(buffer), &moved), B_OK);
	EXPECT_EQ(moved, 10u);

	TrickleIO shortRead(3, 7, 0);
	EXPECT_EQ(shortRead.ReadExactly(buffer, sizeof(buffer), &moved), B_PARTIAL_READ);
	EXPECT_EQ(moved, 7u);

	TrickleIO shortWrite(4, 5, 0);
	EXPECT_EQ(shortWrite.WriteExactly(buffer, sizeof(buffer), &moved), B_PARTIAL_WRITE);
	EXPECT_EQ(moved, 5u);

	TrickleIO failing(4, 6, B_IO_ERROR);
	EXPECT_EQ(failing.WriteExactly(buffer, sizeof(buffer), &moved), B_IO_ERROR);
	EXPECT_EQ(moved, 6u);
}

TEST(DataIO, MallocIOGrowsFillsGapsAndMovesThePosition)
{
	BMallocIO io;
	EXPECT_EQ(io.Write("abc", 3), 3);
	EXPECT_EQ(io.Position(), 3);
	EXPECT_EQ(io.WriteAt(5, "z", 1), 1);   // two-byte gap
	EXPECT_EQ(ReadAll(io), std::string("abc\0\0z", 6));

	EXPECT_EQ(io.Seek(-2, SEEK_END), 4);
	char two[2];
	EXPECT_EQ(io.Read(two, 2), 2);
	EXPECT_EQ(std::string(two, 2), std::string("\0z", 2));
	EXPECT_EQ(io.Read(two, 2), 0);   // at the end

	EXPECT_EQ(io.Seek(-1, SEEK_SET), B_BAD_VALUE);
	EXPECT_EQ(io.Seek(1, 42), B_BAD_VALUE);
	EXPECT_EQ(io.Position(), 6);   // failed seeks leave it
	EXPECT_EQ(io.ReadAt(-1, two, 1), B_BAD_VALUE);

	EXPECT_EQ(io.SetSize(2), B_OK);
	EXPECT_EQ(ReadAll(io), "ab");
	EXPECT_EQ(io.BufferLength(), 2u);
}

TEST(DataIO, MemoryIOStaysWithinItsBuffer)
{
	char storage[8] = {};
	BMemoryIO io(static_cast<void*>(storage), 4);
	EXPECT_EQ(io.WriteAt(2, "wxyz", 4), 2);   // cut at the capacity, and says so
	EXPECT_EQ(std::string(storage, 4), std::string("\0\0wx", 4));
	EXPECT_EQ(io.WriteAt(4, "q", 1), 0);
	EXPECT_EQ(io.WriteExactly("q", 1), B_OK);   // position 0
	EXPECT_EQ(io.Seek(0, SEEK_END), 4);
	EXPECT_EQ(io.WriteExactly("q", 1), B_PARTIAL_WRITE);
	EXPECT_EQ(storage[4], '\0');   // nothing past the buffer

	EXPECT_EQ(io.SetSize(5), B_NO_MEMORY);
	EXPECT_EQ(io.SetSize(1), B_OK);
	off_t size = 0;
	EXPECT_EQ(io.GetSize(&size), B_OK);
	EXPECT_EQ(size, 1);
	char c;
	EXPECT_EQ(io.ReadAt(1, &c, 1), 0);   // shrunk data is gone
}

TEST(DataIO, ReadOnlyMemoryIORefusesWrites)
{
	const char data[] = "const";
	BMemoryIO io(static_cast<const void*>(data), 5);
	EXPECT_EQ(io.WriteAt(0, "x", 1), B_NOT_ALLOWED);
	EXPECT_EQ(io.SetSize(1), B_NOT_ALLOWED);
	char buffer[8];
	EXPECT_EQ(io.ReadExactly(buffer, 5), B_OK);
	EXPECT_EQ(std::string(buffer, 5), "const");
}

TEST(Errors, ErrnoMapsToStatusCodes)
{
	struct Case { int err; status_t status; };
	const Case cases[] = {
		{0, B_OK}, {ENOENT, B_ENTRY_NOT_FOUND}, {EEXIST, B_FILE_EXISTS},
		{EACCES, B_PERMISSION_DENIED}, {EWOULDBLOCK, B_WOULD_BLOCK}, {ENOSPC, B_DEVICE_FULL},
		{EXDEV, B_CROSS_DEVICE_LINK}, {ENOTEMPTY, B_DIRECTORY_NOT_EMPTY},
		{EISDIR, B_IS_A_DIRECTORY},
		{ENOTSUP, B_UNSUPPORTED}, {ENOMEM, B_NO_MEMORY}, {EHWPOISON, B_ERROR},
	};
	for (const Case& c : cases)
		EXPECT_EQ(status_from_errno(c.err), c.status) << strerror(c.err);
}

TEST(Errors, EveryCodeHasItsOwnText)
{
	const status_t codes[] = {
		B_OK, B_ERROR, B_NO_MEMORY, B_IO_ERROR, B_PERMISSION_DENIED, B_BAD_INDEX, B_BAD_TYPE,
		B_BAD_VALUE, B_MISMATCHED_VALUES, B_NAME_NOT_FOUND, B_NAME_IN_USE, B_TIMED_OUT,
		B_INTERRUPTED, B_WOULD_BLOCK, B_CANCELED, B_NO_INIT, B_BUSY, B_NOT_ALLOWED, B_BAD_DATA,
		B_DONT_DO_THAT, B_UNSUPPORTED, B_BAD_SEM_ID, B_NO_MORE_SEMS, B_BAD_THREAD_ID,
		B_NO_MORE_THREADS, B_BAD_THREAD_STATE, B_BAD_TEAM_ID, B_NO_MORE_TEAMS, B_BAD_PORT_ID,
		B_NO_MORE_PORTS, B_BAD_REPLY, B_DUPLICATE_REPLY, B_MESSAGE_TO_SELF, B_BAD_HANDLER,
		B_ALREADY_RUNNING, B_LAUNCH_FAILED, B_AMBIGUOUS_APP_LAUNCH, B_UNKNOWN_MIME_TYPE,
		B_BAD_SCRIPT_SYNTAX, B_LAUNCH_FAILED_NO_RESOLVE_LINK, B_LAUNCH_FAILED_EXECUTABLE,
		B_LAUNCH_FAILED_APP_NOT_FOUND, B_LAUNCH_FAILED_APP_IN_TRASH,
		B_LAUNCH_FAILED_NO_PREFERRED_APP, B_LAUNCH_FAILED_FILES_APP_NOT_FOUND,
		B_BAD_MIME_SNIFFER_RULE, B_NOT_A_MESSAGE, B_SHUTDOWN_CANCELLED, B_SHUTTING_DOWN,
		B_FILE_ERROR, B_FILE_NOT_FOUND, B_FILE_EXISTS, B_ENTRY_NOT_FOUND, B_NAME_TOO_LONG,
		B_NOT_A_DIRECTORY, B_DIRECTORY_NOT_EMPTY, B_DEVICE_FULL, B_READ_ONLY_DEVICE,
		B_IS_A_DIRECTORY, B_NO_MORE_FDS, B_CROSS_DEVICE_LINK, B_LINK_LIMIT, B_BUSTED_PIPE,
		B_UNSUPPORTED_STORAGE, B_PARTIAL_READ, B_PARTIAL_WRITE,
	};
	std::set<std::string> texts;
	for (status_t code : codes) {
		std::string text = strerror_status(code);
		EXPECT_NE(text, "Unknown error") << code;
		EXPECT_TRUE(texts.insert(text).second) << "shared text: " << text;
	}
	EXPECT_STREQ(strerror_status(12345), "Unknown error");
}
