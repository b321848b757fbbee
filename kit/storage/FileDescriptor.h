// FileDescriptor: the one owner of a POSIX file descriptor. Every part of the kit that opens
// a file, folder, socket or pipe keeps the descriptor in one of these, so no path leaks it.
// Not thread-safe; it belongs to the object that holds it.
#pragma once

#include <cerrno>
#include <unistd.h>

#include "kit/support/SupportDefs.h"

namespace kit {

class FileDescriptor {
public:
	FileDescriptor() = default;
	explicit FileDescriptor(int fd) : fFd(fd) {}
	~FileDescriptor() { Close(); }

	FileDescriptor(FileDescriptor&& other) noexcept : fFd(other.Release()) {}
	FileDescriptor& operator=(FileDescriptor&& other) noexcept
	{
		if (this != &other)
			Reset(other.Release());
		return *this;
	}
	FileDescriptor(const FileDescriptor&) = delete;
	FileDescriptor& operator=(const FileDescriptor&) = delete;

	int Get() const { return fFd; }
	bool IsValid() const { return fFd >= 0; }
	explicit operator bool() const { return IsValid(); }

	// Gives up ownership: the caller must close the returned descriptor.
	[[nodiscard]] int Release()
	{
		int fd = fFd;
		fFd = -1;
		return fd;
	}

	// Closes the current descriptor (its error is lost) and takes `fd`.
	void Reset(int fd = -1)
	{
		Close();
		fFd = fd;
	}

	// Closes the descriptor and reports close(2)'s outcome; B_OK when none was open. The
	// descriptor is released even on error (Linux never keeps it), so this is never retried.
	status_t Close()
	{
		if (fFd < 0)
			return B_OK;
		int result = ::close(fFd);
		fFd = -1;
		return result == 0 ? B_OK : status_from_errno(errno);
	}

private:
	int fFd = -1;
};

}   // namespace kit
