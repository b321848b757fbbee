// BPath: an absolute path string with convenient parts (leaf, parent). A path need not name
// an existing entry. Paths are always kept absolute and clean: a relative path is taken from
// the current directory, and ".", ".." and repeated '/' are resolved lexically. Asking for
// normalization also resolves symbolic links in the folder part, which must then exist.
// A BPath is a value; not thread-safe.
#pragma once

#include <string>

#include "kit/support/SupportDefs.h"

class BDirectory;
class BEntry;
struct entry_ref;

class BPath {
public:
	BPath() = default;
	BPath(const char* dir, const char* leaf = nullptr, bool normalize = false);
	BPath(const BDirectory* dir, const char* leaf, bool normalize = false);
	explicit BPath(const entry_ref* ref);
	explicit BPath(const BEntry* entry);

	// B_OK, B_NO_INIT before any SetTo, or the error of the last SetTo.
	status_t InitCheck() const { return fStatus; }

	// `leaf`, when given, is a relative path appended to `dir`; an absolute leaf is
	// B_BAD_VALUE. On error the path is left uninitialised.
	status_t SetTo(const char* dir, const char* leaf = nullptr, bool normalize = false);
	status_t SetTo(const BDirectory* dir, const char* leaf, bool normalize = false);
	status_t SetTo(const entry_ref* ref);
	status_t SetTo(const BEntry* entry);
	void Unset();

	// Appends a relative path; the path must be initialised.
	status_t Append(const char* path, bool normalize = false);

	// The whole path, or null when uninitialised.
	const char* Path() const;
	// The last component ("" for the root), or null when uninitialised.
	const char* Leaf() const;
	// The enclosing folder; B_ENTRY_NOT_FOUND for the root.
	status_t GetParent(BPath* parent) const;

	bool operator==(const BPath& other) const;
	bool operator==(const char* path) const;
	bool operator!=(const BPath& other) const { return !(*this == other); }
	bool operator!=(const char* path) const { return !(*this == path); }

private:
	std::string fPath;
	status_t fStatus = B_NO_INIT;
};
