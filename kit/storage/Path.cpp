// BPath (see Path.h).
#include "kit/storage/Path.h"

#include <cstring>

#include "kit/storage/Directory.h"
#include "kit/storage/Entry.h"
#include "kit/storage/PathUtils.h"

namespace {

// Resolves links in the folder part of a clean absolute path; the leaf stays as it is so
// that a path to a link still names the link.
status_t NormalizeLinks(std::string* path)
{
	if (*path == "/")
		return B_OK;
	std::string directory;
	status_t status = kit::RealPath(std::string(kit::DirectoryOf(*path)), &directory);
	if (status != B_OK)
		return status;
	*path = kit::JoinPath(directory, kit::LeafOf(*path));
	return B_OK;
}

}   // namespace

BPath::BPath(const char* dir, const char* leaf, bool normalize)
{
	SetTo(dir, leaf, normalize);
}

BPath::BPath(const BDirectory* dir, const char* leaf, bool normalize)
{
	SetTo(dir, leaf, normalize);
}

BPath::BPath(const entry_ref* ref)
{
	SetTo(ref);
}

BPath::BPath(const BEntry* entry)
{
	SetTo(entry);
}

status_t BPath::SetTo(const char* dir, const char* leaf, bool normalize)
{
	Unset();
	if (dir == nullptr || dir[0] == '\0' || (leaf != nullptr && leaf[0] == '/'))
		return fStatus = B_BAD_VALUE;
	std::string path;
	status_t status = kit::MakeCleanAbsolute(dir, &path);
	if (status == B_OK && leaf != nullptr && leaf[0] != '\0')
		path = kit::JoinPath(path, leaf);
	if (status == B_OK && normalize)
		status = NormalizeLinks(&path);
	if (status == B_OK)
		status = kit::CheckLengths(path);
	if (status != B_OK)
		return fStatus = status;
	fPath = std::move(path);
	return fStatus = B_OK;
}

status_t BPath::SetTo(const BDirectory* dir, const char* leaf, bool normalize)
{
	Unset();
	if (dir == nullptr || dir->InitCheck() != B_OK)
		return fStatus = B_BAD_VALUE;
	return SetTo(dir->PathName(), leaf, normalize);
}

status_t BPath::SetTo(const entry_ref* ref)
{
	Unset();
	if (ref == nullptr || ref->name == nullptr || ref->directoryPath.empty())
		return fStatus = B_BAD_VALUE;
	return SetTo(ref->directoryPath.c_str(), ref->name);
}

status_t BPath::SetTo(const BEntry* entry)
{
	Unset();
	if (entry == nullptr || entry->InitCheck() != B_OK)
		return fStatus = B_BAD_VALUE;
	return SetTo(entry->PathName());
}

void BPath::Unset()
{
	fPath.clear();
	fStatus = B_NO_INIT;
}

status_t BPath::Append(const char* path, bool normalize)
{
	if (fStatus != B_OK)
		return fStatus;
	std::string current = fPath;
	return SetTo(current.c_str(), path, normalize);
}

const char* BPath::Path() const
{
	return fStatus == B_OK ? fPath.c_str() : nullptr;
}

const char* BPath::Leaf() const
{
	if (fStatus != B_OK)
		return nullptr;
	return fPath.c_str() + (fPath.size() - kit::LeafOf(fPath).size());
}

status_t BPath::GetParent(BPath* parent) const
{
	if (parent == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	if (fPath == "/")
		return B_ENTRY_NOT_FOUND;
	return parent->SetTo(std::string(kit::DirectoryOf(fPath)).c_str());
}

bool BPath::operator==(const BPath& other) const
{
	if (fStatus != B_OK || other.fStatus != B_OK)
		return fStatus != B_OK && other.fStatus != B_OK;
	return fPath == other.fPath;
}

bool BPath::operator==(const char* path) const
{
	if (fStatus != B_OK || path == nullptr)
		return fStatus != B_OK && path == nullptr;
	return fPath == path;
}
