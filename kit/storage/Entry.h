// entry_ref and BEntry: a named place in a folder, which need not exist.
//
// entry_ref is the compact identity of an entry: the folder's device and inode plus the leaf
// name. Linux cannot turn an inode back into a path, so the ref also carries the folder's
// absolute path as it was when the ref was made; a ref whose folder has since moved or gone
// no longer resolves (B_ENTRY_NOT_FOUND).
//
// BEntry holds an absolute path whose folder part has its links resolved. Unless asked to
// traverse, a link as the last component stays a link. Values; not thread-safe.
#pragma once

#include <string>
#include <sys/stat.h>

#include "kit/support/SupportDefs.h"

class BDirectory;
class BPath;

struct entry_ref {
	entry_ref() = default;
	entry_ref(dev_t device, ino_t directory, const char* name);
	entry_ref(const entry_ref& other);
	entry_ref& operator=(const entry_ref& other);
	~entry_ref();

	// Replaces the leaf name (copied); null clears it.
	status_t set_name(const char* name);

	// Same folder (by device and inode when both refs know them, else by folder path) and
	// the same leaf name.
	bool operator==(const entry_ref& other) const;
	bool operator!=(const entry_ref& other) const { return !(*this == other); }

	dev_t device = dev_t(-1);
	ino_t directory = ino_t(-1);
	char* name = nullptr;          // owned; freed by the ref
	std::string directoryPath;     // absolute path of the folder when the ref was made
};

// A ref for `path` (not traversing a final link); the folder must exist, the entry need not.
status_t get_ref_for_path(const char* path, entry_ref* ref);

class BEntry {
public:
	BEntry() = default;
	explicit BEntry(const char* path, bool traverse = false);
	BEntry(const BDirectory* dir, const char* path, bool traverse = false);
	explicit BEntry(const entry_ref* ref, bool traverse = false);

	// B_OK, B_NO_INIT, or why the last SetTo failed (B_ENTRY_NOT_FOUND when the folder is
	// missing, B_ENTRY_NOT_FOUND or B_LINK_LIMIT for a bad link being traversed).
	status_t InitCheck() const { return fStatus; }

	// A relative `path` is taken from the current directory, or from `dir` when given.
	status_t SetTo(const char* path, bool traverse = false);
	status_t SetTo(const BDirectory* dir, const char* path, bool traverse = false);
	status_t SetTo(const entry_ref* ref, bool traverse = false);
	void Unset();

	bool Exists() const;
	bool IsFile() const;        // a regular file (a link is not followed)
	bool IsDirectory() const;
	bool IsSymLink() const;
	status_t GetStat(struct stat* st) const;   // lstat of the entry

	status_t GetRef(entry_ref* ref) const;
	status_t GetPath(BPath* path) const;
	// Copies the leaf name into `buffer`, which holds at least B_FILE_NAME_LENGTH bytes.
	status_t GetName(char* buffer) const;
	status_t GetParent(BEntry* parent) const;
	status_t GetParent(BDirectory* parent) const;
	// The absolute path (kit extension), or null when uninitialised.
	const char* PathName() const { return fStatus == B_OK ? fPath.c_str() : nullptr; }

	// Renames the entry within its folder (`newName` is a leaf). Without `clobber` an existing
	// entry of that name gives B_FILE_EXISTS and nothing changes. The BEntry follows the move.
	status_t Rename(const char* newName, bool clobber = false);
	// Moves the entry into `dir` under `path` (a relative path; null keeps the leaf name).
	status_t MoveTo(BDirectory* dir, const char* path = nullptr, bool clobber = false);
	// Deletes the entry (a file, a link, or an empty folder); the BEntry stays set to the path.
	status_t Remove();

	bool operator==(const BEntry& other) const;
	bool operator!=(const BEntry& other) const { return !(*this == other); }

private:
	status_t MoveToPath(const std::string& target, bool clobber);

	std::string fPath;
	status_t fStatus = B_NO_INIT;
};
