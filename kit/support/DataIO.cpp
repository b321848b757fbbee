// The byte streams of DataIO.h. Streams are not thread-safe; each belongs to one user.
#include "kit/support/DataIO.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace {

// The byte count that stays within `size` bytes when starting at `position`.
size_t Available(off_t position, size_t size)
{
	if (position < 0 || uint64(position) >= size)
		return 0;
	return size - size_t(position);
}

// Resolves a seek request against the current position and size; negative results are refused.
off_t ResolveSeek(off_t position, uint32 seekMode, off_t current, off_t size)
{
	off_t base;
	switch (seekMode) {
		case SEEK_SET: base = 0; break;
		case SEEK_CUR: base = current; break;
		case SEEK_END: base = size; break;
		default: return B_BAD_VALUE;
	}
	off_t result;
	if (__builtin_add_overflow(base, position, &result) || result < 0)
		return B_BAD_VALUE;
	return result;
}

}   // namespace

status_t BDataIO::ReadExactly(void* buffer, size_t size, size_t* bytesRead)
{
	size_t done = 0;
	status_t status = B_OK;
	while (done < size) {
		ssize_t n = Read(static_cast<char*>(buffer) + done, size - done);
		if (n < 0) {
			status = status_t(n);
			break;
		}
		if (n == 0) {
			status = B_PARTIAL_READ;
			break;
		}
		done += size_t(n);
	}
	if (bytesRead != nullptr)
		*bytesRead = done;
	return status;
}

status_t BDataIO::WriteExactly(const void* buffer, size_t size, size_t* bytesWritten)
{
	size_t done = 0;
	status_t status = B_OK;
	while (done < size) {
		ssize_t n = Write(static_cast<const char*>(buffer) + done, size - done);
		if (n < 0) {
			status = status_t(n);
			break;
		}
		if (n == 0) {
			status = B_PARTIAL_WRITE;
			break;
		}
		done += size_t(n);
	}
	if (bytesWritten != nullptr)
		*bytesWritten = done;
	return status;
}

ssize_t BPositionIO::Read(void* buffer, size_t size)
{
	off_t position = Position();
	if (position < 0)
		return ssize_t(position);
	ssize_t n = ReadAt(position, buffer, size);
	if (n > 0)
		Seek(position + n, SEEK_SET);
	return n;
}

ssize_t BPositionIO::Write(const void* buffer, size_t size)
{
	off_t position = Position();
	if (position < 0)
		return ssize_t(position);
	ssize_t n = WriteAt(position, buffer, size);
	if (n > 0)
		Seek(position + n, SEEK_SET);
	return n;
}

status_t BPositionIO::GetSize(off_t* size) const
{
	if (size == nullptr)
		return B_BAD_VALUE;
	// Seeking is the only size query the base knows; the position is restored afterwards.
	auto* self = const_cast<BPositionIO*>(this);
	off_t position = Position();
	if (position < 0)
		return status_t(position);
	off_t end = self->Seek(0, SEEK_END);
	self->Seek(position, SEEK_SET);
	if (end < 0)
		return status_t(end);
	*size = end;
	return B_OK;
}

// #pragma mark - BMallocIO

ssize_t BMallocIO::ReadAt(off_t position, void* buffer, size_t size)
{
	if (position < 0 || (buffer == nullptr && size > 0))
		return B_BAD_VALUE;
	size_t n = std::min(size, Available(position, fData.size()));
	if (n > 0)
		memcpy(buffer, fData.data() + position, n);
	return ssize_t(n);
}

ssize_t BMallocIO::WriteAt(off_t position, const void* buffer, size_t size)
{
	if (position < 0 || (buffer == nullptr && size > 0))
		return B_BAD_VALUE;
	if (size == 0)
		return 0;
	if (size > size_t(std::numeric_limits<ssize_t>::max())
		|| uint64(position) > uint64(std::numeric_limits<ssize_t>::max()) - size)
		return B_NO_MEMORY;
	size_t end = size_t(position) + size;
	if (end > fData.size()) {
		try {
			fData.resize(end);   // a gap before `position` reads back as zeros
		} catch (const std::bad_alloc&) {
			return B_NO_MEMORY;
		} catch (const std::length_error&) {
			return B_NO_MEMORY;
		}
	}
	memcpy(fData.data() + position, buffer, size);
	return ssize_t(size);
}

off_t BMallocIO::Seek(off_t position, uint32 seekMode)
{
	off_t result = ResolveSeek(position, seekMode, fPosition, off_t(fData.size()));
	if (result >= 0)
		fPosition = result;
	return result;
}

status_t BMallocIO::SetSize(off_t size)
{
	if (size < 0)
		return B_BAD_VALUE;
	try {
		fData.resize(size_t(size));
	} catch (const std::bad_alloc&) {
		return B_NO_MEMORY;
	} catch (const std::length_error&) {
		return B_NO_MEMORY;
	}
	return B_OK;
}

// #pragma mark - BMemoryIO

BMemoryIO::BMemoryIO(void* data, size_t length)
	:
	fData(static_cast<char*>(data)),
	fLength(length),
	fCapacity(length),
	fReadOnly(false)
{
}

BMemoryIO::BMemoryIO(const void* data, size_t length)
	:
	// The const is kept by fReadOnly: no write path touches the buffer when it is set.
	fData(const_cast<char*>(static_cast<const char*>(data))),
	fLength(length),
	fCapacity(length),
	fReadOnly(true)
{
}

ssize_t BMemoryIO::ReadAt(off_t position, void* buffer, size_t size)
{
	if (position < 0 || (buffer == nullptr && size > 0))
		return B_BAD_VALUE;
	size_t n = std::min(size, Available(position, fLength));
	if (n > 0)
		memcpy(buffer, fData + position, n);
	return ssize_t(n);
}

ssize_t BMemoryIO::WriteAt(off_t position, const void* buffer, size_t size)
{
	if (fReadOnly)
		return B_NOT_ALLOWED;
	if (position < 0 || (buffer == nullptr && size > 0))
		return B_BAD_VALUE;
	// A fixed buffer: a write past its capacity is cut short, and says so by its count.
	size_t n = std::min(size, Available(position, fCapacity));
	if (n == 0)
		return 0;
	if (uint64(position) > fLength)
		memset(fData + fLength, 0, size_t(position) - fLength);
	memcpy(fData + position, buffer, n);
	fLength = std::max(fLength, size_t(position) + n);
	return ssize_t(n);
}

off_t BMemoryIO::Seek(off_t position, uint32 seekMode)
{
	off_t result = ResolveSeek(position, seekMode, fPosition, off_t(fLength));
	if (result >= 0)
		fPosition = result;
	return result;
}

status_t BMemoryIO::SetSize(off_t size)
{
	if (fReadOnly)
		return B_NOT_ALLOWED;
	if (size < 0)
		return B_BAD_VALUE;
	if (uint64(size) > fCapacity)
		return B_NO_MEMORY;
	if (size_t(size) > fLength)
		memset(fData + fLength, 0, size_t(size) - fLength);
	fLength = size_t(size);
	return B_OK;
}
