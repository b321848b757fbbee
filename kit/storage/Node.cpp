// BNode (see Node.h).
#include "kit/storage/Node.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/xattr.h>
#include <vector>

#include "kit/storage/Directory.h"
#include "kit/storage/Entry.h"
#include "kit/storage/Path.h"
#include "kit/storage/PathUtils.h"

namespace {

constexpr size_t kTypeSize = 4;
constexpr size_t kMaxAttrName = 255;   // XATTR_NAME_MAX, prefix included
constexpr int kXattrRetries = 4;       // the value may grow between size query and read

// The kernel's name for a kit attribute, or B_BAD_VALUE / B_NAME_TOO_LONG.
status_t XattrName(const char* name, std::string* out)
{
	if (name == nullptr || name[0] == '\0')
		return B_BAD_VALUE;
	*out = "user.";
	*out += name;
	return out->size() > kMaxAttrName ? B_NAME_TOO_LONG : B_OK;
}

status_t XattrStatus(int err)
{
	// ENOTSUP: no user attributes on this file system (or on this kind of node).
	return err == ENOTSUP ? B_UNSUPPORTED : status_from_errno(err);
}

// The whole stored value (type code and data).
status_t ReadRaw(int fd, const std::string& name, std::vector<uint8>* value)
{
	for (int attempt = 0; attempt < kXattrRetries; attempt++) {
		ssize_t size = fgetxattr(fd, name.c_str(), nullptr, 0);
		if (size < 0)
			return XattrStatus(errno);
		value->resize(size_t(size));
		ssize_t got = fgetxattr(fd, name.c_str(), value->data(), value->size());
		if (got >= 0) {
			value->resize(size_t(got));
			// Values too short for a type code were not written by the kit.
			return got < ssize_t(kTypeSize) ? B_BAD_DATA : B_OK;
		}
		if (errno != ERANGE)
			return XattrStatus(errno);
	}
	return B_BUSY;
}

uint32 StoredType(const std::vector<uint8>& value)
{
	return uint32(value[0]) | uint32(value[1]) << 8 | uint32(value[2]) << 16
		| uint32(value[3]) << 24;
}

void PutType(std::vector<uint8>* value, uint32 type)
{
	for (size_t i = 0; i < kTypeSize; i++)
		(*value)[i] = uint8(type >> (8 * i));
}

}   // namespace

BNode::BNode(const char* path)
{
	SetTo(path);
}

BNode::BNode(const entry_ref* ref)
{
	SetTo(ref);
}

BNode::BNode(const BEntry* entry)
{
	SetTo(entry);
}

BNode::BNode(const BDirectory* dir, const char* path)
{
	SetTo(dir, path);
}

status_t BNode::OpenPath(const char* path, int flags, mode_t mode)
{
	Unset();
	if (path == nullptr || path[0] == '\0')
		return fStatus = B_BAD_VALUE;
	int fd;
	do {
		fd = open(path, flags | O_CLOEXEC | O_NOCTTY, mode);
	} while (fd < 0 && errno == EINTR);
	if (fd < 0)
		return fStatus = status_from_errno(errno);
	Adopt(kit::FileDescriptor(fd));
	return fStatus;
}

void BNode::Adopt(kit::FileDescriptor fd)
{
	fFd = std::move(fd);
	fLocked = false;
	fStatus = fFd.IsValid() ? B_OK : B_NO_INIT;
}

status_t BNode::SetTo(const char* path)
{
	// A node is opened only to lock it or reach its attributes: never block on a FIFO.
	return OpenPath(path, O_RDONLY | O_NONBLOCK);
}

status_t BNode::SetTo(const entry_ref* ref)
{
	BEntry entry(ref, true);
	return SetTo(&entry);
}

status_t BNode::SetTo(const BEntry* entry)
{
	if (entry == nullptr || entry->InitCheck() != B_OK) {
		Unset();
		return fStatus = entry == nullptr ? B_BAD_VALUE : entry->InitCheck();
	}
	return SetTo(entry->PathName());
}

status_t BNode::SetTo(const BDirectory* dir, const char* path)
{
	BEntry entry(dir, path);
	return SetTo(&entry);
}

void BNode::Unset()
{
	Close();
}

status_t BNode::Close()
{
	fLocked = false;
	fStatus = B_NO_INIT;
	return fFd.Close();
}

status_t BNode::Lock()
{
	if (fStatus != B_OK)
		return fStatus;
	if (fLocked)
		return B_BUSY;
	int result;
	do {
		result = flock(fFd.Get(), LOCK_EX | LOCK_NB);
	} while (result != 0 && errno == EINTR);
	if (result != 0)
		return errno == EWOULDBLOCK ? B_BUSY : status_from_errno(errno);
	fLocked = true;
	return B_OK;
}

status_t BNode::Unlock()
{
	if (fStatus != B_OK)
		return fStatus;
	if (!fLocked)
		return B_BAD_VALUE;
	if (flock(fFd.Get(), LOCK_UN) != 0)
		return status_from_errno(errno);
	fLocked = false;
	return B_OK;
}

status_t BNode::Sync()
{
	if (fStatus != B_OK)
		return fStatus;
	return fsync(fFd.Get()) == 0 ? B_OK : status_from_errno(errno);
}

status_t BNode::GetStat(struct stat* st) const
{
	if (fStatus != B_OK)
		return fStatus;
	if (st == nullptr)
		return B_BAD_VALUE;
	return fstat(fFd.Get(), st) == 0 ? B_OK : status_from_errno(errno);
}

status_t BNode::SetPermissions(mode_t permissions)
{
	if (fStatus != B_OK)
		return fStatus;
	return fchmod(fFd.Get(), permissions & 07777) == 0 ? B_OK : status_from_errno(errno);
}

ssize_t BNode::ReadAttr(const char* name, type_code type, off_t offset, void* buffer,
	size_t size) const
{
	if (fStatus != B_OK)
		return fStatus;
	if (offset < 0 || (buffer == nullptr && size > 0))
		return B_BAD_VALUE;
	std::string xname;
	std::vector<uint8> value;
	status_t status = XattrName(name, &xname);
	if (status == B_OK)
		status = ReadRaw(fFd.Get(), xname, &value);
	if (status != B_OK)
		return status;
	if (type != B_ANY_TYPE && StoredType(value) != type)
		return B_BAD_TYPE;
	size_t dataSize = value.size() - kTypeSize;
	if (uint64(offset) >= dataSize)
		return 0;
	size_t n = std::min(size, dataSize - size_t(offset));
	if (n > 0)
		memcpy(buffer, value.data() + kTypeSize + offset, n);
	return ssize_t(n);
}

ssize_t BNode::WriteAttr(const char* name, type_code type, off_t offset, const void* buffer,
	size_t size)
{
	if (fStatus != B_OK)
		return fStatus;
	if (offset < 0 || (buffer == nullptr && size > 0) || size > (64u << 10)
		|| uint64(offset) > (64u << 10))
		return B_BAD_VALUE;   // Linux caps a value at 64 KiB anyway
	std::string xname;
	status_t status = XattrName(name, &xname);
	if (status != B_OK)
		return status;
	std::vector<uint8> value;
	if (offset > 0) {
		// Writing into a value keeps what lies outside the written range.
		status = ReadRaw(fFd.Get(), xname, &value);
		if (status == B_BAD_DATA || status == B_ENTRY_NOT_FOUND)
			value.clear();
		else if (status != B_OK)
			return status;
	}
	size_t end = kTypeSize + size_t(offset) + size;
	value.resize(std::max(value.size(), end), 0);   // empty when offset is 0: a new value
	PutType(&value, type);
	if (size > 0)
		memcpy(value.data() + kTypeSize + offset, buffer, size);
	if (fsetxattr(fFd.Get(), xname.c_str(), value.data(), value.size(), 0) != 0)
		return XattrStatus(errno);
	return ssize_t(size);
}

status_t BNode::RemoveAttr(const char* name)
{
	if (fStatus != B_OK)
		return fStatus;
	std::string xname;
	status_t status = XattrName(name, &xname);
	if (status != B_OK)
		return status;
	return fremovexattr(fFd.Get(), xname.c_str()) == 0 ? B_OK : XattrStatus(errno);
}

status_t BNode::GetAttrInfo(const char* name, attr_info* info) const
{
	if (fStatus != B_OK)
		return fStatus;
	if (info == nullptr)
		return B_BAD_VALUE;
	std::string xname;
	std::vector<uint8> value;
	status_t status = XattrName(name, &xname);
	if (status == B_OK)
		status = ReadRaw(fFd.Get(), xname, &value);
	if (status != B_OK)
		return status;
	info->type = StoredType(value);
	info->size = off_t(value.size() - kTypeSize);
	return B_OK;
}
