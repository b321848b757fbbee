// BNode: an open file-system node (file or folder), with its exclusive lock and its
// attributes. The lock is flock(2): it is held by this open node, so another BNode on the same
// file (in this process or another) sees it as taken. Attributes are `user.` extended
// attributes holding a 4-byte little-endian type code followed by the data; where the file
// system has none, the calls return an error (B_UNSUPPORTED). Links are followed.
// Not thread-safe; a node belongs to one user.
#pragma once

#include <sys/stat.h>

#include "kit/storage/FileDescriptor.h"
#include "kit/support/SupportDefs.h"

class BDirectory;
class BEntry;
struct entry_ref;

struct attr_info {
	uint32 type;
	off_t size;   // bytes of data, without the stored type code
};

class BNode {
public:
	BNode() = default;
	explicit BNode(const char* path);
	explicit BNode(const entry_ref* ref);
	explicit BNode(const BEntry* entry);
	BNode(const BDirectory* dir, const char* path);
	virtual ~BNode() = default;

	BNode(const BNode&) = delete;
	BNode& operator=(const BNode&) = delete;

	status_t InitCheck() const { return fStatus; }

	status_t SetTo(const char* path);
	status_t SetTo(const entry_ref* ref);
	status_t SetTo(const BEntry* entry);
	status_t SetTo(const BDirectory* dir, const char* path);
	// Closes the node (releasing its lock); InitCheck becomes B_NO_INIT.
	virtual void Unset();
	// As Unset, and reports whether close(2) succeeded: data a file system reports late
	// (a full disk on a network share) surfaces here.
	status_t Close();

	// Takes the exclusive lock without waiting: B_OK, B_BUSY when another node holds it (or
	// this one already does), or another error. Unlock gives B_BAD_VALUE if not locked.
	status_t Lock();
	status_t Unlock();

	// Flushes the node's data and metadata to the disk (fsync).
	status_t Sync();
	status_t GetStat(struct stat* st) const;
	// Sets the node's permission bits (fchmod); the rest of `permissions` is ignored.
	status_t SetPermissions(mode_t permissions);

	// Attributes. ReadAttr copies up to `size` bytes from `offset` of the value and returns the
	// count; a `type` other than B_ANY_TYPE must match the stored one (B_BAD_TYPE).
	// WriteAttr replaces the value when `offset` is 0, else writes into it (gaps read as
	// zeros), and returns the count written. A missing attribute is B_ENTRY_NOT_FOUND.
	ssize_t ReadAttr(const char* name, type_code type, off_t offset, void* buffer,
		size_t size) const;
	ssize_t WriteAttr(const char* name, type_code type, off_t offset, const void* buffer,
		size_t size);
	status_t RemoveAttr(const char* name);
	status_t GetAttrInfo(const char* name, attr_info* info) const;

protected:
	// For subclasses that open the descriptor their own way: takes `fd` as this node.
	void Adopt(kit::FileDescriptor fd);
	int Fd() const { return fFd.Get(); }
	// Opens `path` with `flags` (close-on-exec added) and adopts it; the status is stored.
	status_t OpenPath(const char* path, int flags, mode_t mode = 0);

	status_t fStatus = B_NO_INIT;

private:
	kit::FileDescriptor fFd;
	bool fLocked = false;
};
