// Byte streams: BDataIO (sequential), BPositionIO (seekable), and two in-memory
// implementations, BMallocIO (grows on the heap, owns its buffer) and BMemoryIO (a fixed
// buffer owned by the caller). BFile is a BPositionIO too. Messages flatten into any BDataIO.
#pragma once

#include <vector>

#include "kit/support/SupportDefs.h"

class BDataIO {
public:
	virtual ~BDataIO() = default;

	// Read/Write move up to `size` bytes and return the count moved (possibly short) or an
	// error status. ReadExactly/WriteExactly loop until all bytes moved and return B_OK,
	// B_PARTIAL_READ / B_PARTIAL_WRITE on a short count, or the error.
	virtual ssize_t Read(void* buffer, size_t size) = 0;
	virtual ssize_t Write(const void* buffer, size_t size) = 0;
	status_t ReadExactly(void* buffer, size_t size, size_t* bytesRead = nullptr);
	status_t WriteExactly(const void* buffer, size_t size, size_t* bytesWritten = nullptr);
	virtual status_t Flush() { return B_OK; }
};

class BPositionIO : public BDataIO {
public:
	ssize_t Read(void* buffer, size_t size) override;
	ssize_t Write(const void* buffer, size_t size) override;
	virtual ssize_t ReadAt(off_t position, void* buffer, size_t size) = 0;
	virtual ssize_t WriteAt(off_t position, const void* buffer, size_t size) = 0;
	// seekMode is SEEK_SET, SEEK_CUR or SEEK_END; returns the new position or an error.
	virtual off_t Seek(off_t position, uint32 seekMode) = 0;
	virtual off_t Position() const = 0;
	virtual status_t SetSize(off_t size) { return B_UNSUPPORTED; }
	virtual status_t GetSize(off_t* size) const;
};

class BMallocIO : public BPositionIO {
public:
	ssize_t ReadAt(off_t position, void* buffer, size_t size) override;
	ssize_t WriteAt(off_t position, const void* buffer, size_t size) override;
	off_t Seek(off_t position, uint32 seekMode) override;
	off_t Position() const override { return fPosition; }
	status_t SetSize(off_t size) override;

	const void* Buffer() const { return fData.data(); }
	size_t BufferLength() const { return fData.size(); }

private:
	std::vector<char> fData;
	off_t fPosition = 0;
};

class BMemoryIO : public BPositionIO {
public:
	BMemoryIO(void* data, size_t length);         // read-write over the caller's buffer
	BMemoryIO(const void* data, size_t length);   // read-only
	ssize_t ReadAt(off_t position, void* buffer, size_t size) override;
	ssize_t WriteAt(off_t position, const void* buffer, size_t size) override;
	off_t Seek(off_t position, uint32 seekMode) override;
	off_t Position() const override { return fPosition; }
	status_t SetSize(off_t size) override;

private:
	char* fData;
	size_t fLength;
	size_t fCapacity;
	off_t fPosition = 0;
	bool fReadOnly;
};
