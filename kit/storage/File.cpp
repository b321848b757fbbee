// BFile (see File.h).
#include "kit/storage/File.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "kit/storage/Directory.h"
#include "kit/storage/Entry.h"

namespace {

int OpenFlags(uint32 openMode)
{
	int flags;
	switch (openMode & B_ACCESS_MODE_MASK) {
		case B_WRITE_ONLY: flags = O_WRONLY; break;
		case B_READ_WRITE: flags = O_RDWR; break;
		default: flags = O_RDONLY; break;
	}
	if (openMode & B_CREATE_FILE)
		flags |= O_CREAT;
	// O_EXCL also refuses a link in the file's place, so nothing is created through it.
	if (openMode & B_FAIL_IF_EXISTS)
		flags |= O_CREAT | O_EXCL;
	if (openMode & B_ERASE_FILE)
		flags |= O_TRUNC;
	if (openMode & B_OPEN_AT_END)
		flags |= O_APPEND;
	return flags;
}

template<typename Call>
ssize_t RetryInterrupted(Call call)
{
	ssize_t n;
	do {
		n = call();
	} while (n < 0 && errno == EINTR);
	return n < 0 ? ssize_t(status_from_errno(errno)) : n;
}

}   // namespace

BFile::BFile(const char* path, uint32 openMode)
{
	SetTo(path, openMode);
}

BFile::BFile(const entry_ref* ref, uint32 openMode)
{
	SetTo(ref, openMode);
}

BFile::BFile(const BEntry* entry, uint32 openMode)
{
	SetTo(entry, openMode);
}

BFile::BFile(const BDirectory* dir, const char* path, uint32 openMode)
{
	SetTo(dir, path, openMode);
}

status_t BFile::SetTo(const char* path, uint32 openMode)
{
	// O_NONBLOCK keeps a FIFO in the file's place from hanging the open; it is cleared after.
	status_t status = OpenPath(path, OpenFlags(openMode) | O_NONBLOCK, 0666);
	if (status != B_OK)
		return status;
	struct stat st;
	status = GetStat(&st);
	if (status == B_OK && S_ISDIR(st.st_mode))
		status = B_IS_A_DIRECTORY;
	if (status == B_OK && fcntl(Fd(), F_SETFL, fcntl(Fd(), F_GETFL) & ~O_NONBLOCK) != 0)
		status = status_from_errno(errno);
	if (status != B_OK) {
		Unset();
		return fStatus = status;
	}
	fMode = openMode;
	return B_OK;
}

status_t BFile::SetTo(const entry_ref* ref, uint32 openMode)
{
	BEntry entry(ref);
	return SetTo(&entry, openMode);
}

status_t BFile::SetTo(const BEntry* entry, uint32 openMode)
{
	if (entry == nullptr || entry->InitCheck() != B_OK) {
		Unset();
		return fStatus = entry == nullptr ? B_BAD_VALUE : entry->InitCheck();
	}
	return SetTo(entry->PathName(), openMode);
}

status_t BFile::SetTo(const BDirectory* dir, const char* path, uint32 openMode)
{
	BEntry entry(dir, path);
	return SetTo(&entry, openMode);
}

void BFile::Unset()
{
	fMode = 0;
	BNode::Unset();
}

bool BFile::IsReadable() const
{
	uint32 access = fMode & B_ACCESS_MODE_MASK;
	return InitCheck() == B_OK && (access == B_READ_ONLY || access == B_READ_WRITE);
}

bool BFile::IsWritable() const
{
	uint32 access = fMode & B_ACCESS_MODE_MASK;
	return InitCheck() == B_OK && (access == B_WRITE_ONLY || access == B_READ_WRITE);
}

ssize_t BFile::Read(void* buffer, size_t size)
{
	if (InitCheck() != B_OK)
		return InitCheck();
	return RetryInterrupted([&] { return read(Fd(), buffer, size); });
}

ssize_t BFile::Write(const void* buffer, size_t size)
{
	if (InitCheck() != B_OK)
		return InitCheck();
	return RetryInterrupted([&] { return write(Fd(), buffer, size); });
}

ssize_t BFile::ReadAt(off_t position, void* buffer, size_t size)
{
	if (InitCheck() != B_OK)
		return InitCheck();
	if (position < 0)
		return B_BAD_VALUE;
	return RetryInterrupted([&] { return pread(Fd(), buffer, size, position); });
}

ssize_t BFile::WriteAt(off_t position, const void* buffer, size_t size)
{
	if (InitCheck() != B_OK)
		return InitCheck();
	if (position < 0)
		return B_BAD_VALUE;
	// FIXME: with B_OPEN_AT_END, Linux appends pwrite data whatever the position.
	return RetryInterrupted([&] { return pwrite(Fd(), buffer, size, position); });
}

off_t BFile::Seek(off_t position, uint32 seekMode)
{
	if (InitCheck() != B_OK)
		return InitCheck();
	off_t result = lseek(Fd(), position, int(seekMode));
	return result < 0 ? off_t(status_from_errno(errno)) : result;
}

off_t BFile::Position() const
{
	if (InitCheck() != B_OK)
		return InitCheck();
	off_t result = lseek(Fd(), 0, SEEK_CUR);
	return result < 0 ? off_t(status_from_errno(errno)) : result;
}

status_t BFile::GetSize(off_t* size) const
{
	if (size == nullptr)
		return B_BAD_VALUE;
	struct stat st;
	status_t status = GetStat(&st);
	if (status == B_OK)
		*size = st.st_size;
	return status;
}

status_t BFile::SetSize(off_t size)
{
	if (InitCheck() != B_OK)
		return InitCheck();
	if (size < 0)
		return B_BAD_VALUE;
	if (!IsWritable())
		return B_NOT_ALLOWED;
	int result;
	do {
		result = ftruncate(Fd(), size);
	} while (result != 0 && errno == EINTR);
	return result == 0 ? B_OK : status_from_errno(errno);
}
