// ReplaceFile: create aside exclusively, write, close, rename.
#include "kit/storage/ReplaceFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "kit/storage/FileDescriptor.h"

namespace kit {

namespace {

constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;

status_t WriteWhole(int fd, const char* data, size_t size)
{
	size_t done = 0;
	while (done < size) {
		ssize_t written = write(fd, data + done, size - done);
		if (written < 0 && errno == EINTR)
			continue;
		if (written <= 0)
			return written < 0 ? status_from_errno(errno) : B_IO_ERROR;
		done += size_t(written);
	}
	return B_OK;
}

}  // namespace

std::string ReplacementPath(const std::string& path)
{
	return path + "." + std::to_string(getpid()) + ".tmp";
}

status_t ReplaceFile(const std::string& path, const void* data, size_t size, mode_t mode)
{
	std::string temporary = ReplacementPath(path);
	FileDescriptor fd(open(temporary.c_str(), kCreateFlags, mode));
	if (!fd && errno == EEXIST) {
		// Left by an earlier process of our id, or planted: unlink removes a link itself.
		unlink(temporary.c_str());
		fd.Reset(open(temporary.c_str(), kCreateFlags, mode));
	}
	if (!fd)
		return status_from_errno(errno);
	status_t status = WriteWhole(fd.Get(), static_cast<const char*>(data), size);
	if (status == B_OK)
		status = fd.Close();
	if (status == B_OK && rename(temporary.c_str(), path.c_str()) != 0)
		status = status_from_errno(errno);
	if (status != B_OK)
		unlink(temporary.c_str());
	return status;
}

}  // namespace kit
