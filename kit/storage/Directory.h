// BDirectory: an open folder. Entries are found and made relative to it; the folder's path
// (links resolved) is fixed when it is opened. Sync() flushes the folder itself, which is
// what makes a rename or a new entry in it durable. Not thread-safe.
#pragma once

#include <string>

#include "kit/storage/Node.h"
#include "kit/storage/StorageDefs.h"

class BEntry;
class BFile;
struct entry_ref;

class BDirectory : public BNode {
public:
	BDirectory() = default;
	explicit BDirectory(const char* path);
	explicit BDirectory(const entry_ref* ref);
	explicit BDirectory(const BEntry* entry);
	BDirectory(const BDirectory* dir, const char* path);

	// B_NOT_A_DIRECTORY when the path names something else.
	status_t SetTo(const char* path);
	status_t SetTo(const entry_ref* ref);
	status_t SetTo(const BEntry* entry);
	status_t SetTo(const BDirectory* dir, const char* path);
	void Unset() override;

	// `path` is relative to this folder (or absolute). FindEntry fails with
	// B_ENTRY_NOT_FOUND when nothing is there; Contains also checks the kind of node.
	status_t FindEntry(const char* path, BEntry* entry, bool traverse = false) const;
	bool Contains(const char* path, int32 nodeFlags = B_ANY_NODE) const;
	status_t GetEntry(BEntry* entry) const;

	// Creates (or, unless failIfExists, truncates) a file opened read-write into `file`,
	// which may be null.
	status_t CreateFile(const char* path, BFile* file, bool failIfExists = false);
	// Creates a folder (B_FILE_EXISTS if the entry exists), opened into `dir` if given.
	status_t CreateDirectory(const char* path, BDirectory* dir);

	// The folder's absolute path (kit extension), or null when uninitialised.
	const char* PathName() const { return InitCheck() == B_OK ? fPath.c_str() : nullptr; }

private:
	std::string Resolve(const char* path) const;

	std::string fPath;
};

// Creates `path` and any missing parents with `mode` (less the umask). An existing folder is
// B_OK; an existing entry of another kind is B_NOT_A_DIRECTORY.
status_t create_directory(const char* path, mode_t mode);
