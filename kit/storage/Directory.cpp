// BDirectory and create_directory (see Directory.h).
#include "kit/storage/Directory.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

#include "kit/storage/Entry.h"
#include "kit/storage/File.h"
#include "kit/storage/PathUtils.h"

BDirectory::BDirectory(const char* path)
{
	SetTo(path);
}

BDirectory::BDirectory(const entry_ref* ref)
{
	SetTo(ref);
}

BDirectory::BDirectory(const BEntry* entry)
{
	SetTo(entry);
}

BDirectory::BDirectory(const BDirectory* dir, const char* path)
{
	SetTo(dir, path);
}

status_t BDirectory::SetTo(const char* path)
{
	Unset();
	if (path == nullptr || path[0] == '\0')
		return fStatus = B_BAD_VALUE;
	std::string resolved;
	status_t status = kit::RealPath(path, &resolved);
	if (status != B_OK)
		return fStatus = status;
	status = OpenPath(resolved.c_str(), O_RDONLY | O_DIRECTORY);
	if (status == B_OK)
		fPath = std::move(resolved);
	return status;
}

status_t BDirectory::SetTo(const entry_ref* ref)
{
	BEntry entry(ref, true);
	return SetTo(&entry);
}

status_t BDirectory::SetTo(const BEntry* entry)
{
	if (entry == nullptr || entry->InitCheck() != B_OK) {
		Unset();
		return fStatus = entry == nullptr ? B_BAD_VALUE : entry->InitCheck();
	}
	return SetTo(entry->PathName());
}

status_t BDirectory::SetTo(const BDirectory* dir, const char* path)
{
	BEntry entry(dir, path);
	return SetTo(&entry);
}

void BDirectory::Unset()
{
	fPath.clear();
	BNode::Unset();
}

std::string BDirectory::Resolve(const char* path) const
{
	return path[0] == '/' ? kit::CleanAbsolute(path) : kit::JoinPath(fPath, path);
}

status_t BDirectory::FindEntry(const char* path, BEntry* entry, bool traverse) const
{
	if (InitCheck() != B_OK)
		return InitCheck();
	if (path == nullptr || path[0] == '\0' || entry == nullptr)
		return B_BAD_VALUE;
	status_t status = entry->SetTo(Resolve(path).c_str(), traverse);
	if (status == B_OK && !entry->Exists())
		status = B_ENTRY_NOT_FOUND;
	if (status != B_OK)
		entry->Unset();
	return status;
}

bool BDirectory::Contains(const char* path, int32 nodeFlags) const
{
	if (InitCheck() != B_OK || path == nullptr || path[0] == '\0')
		return false;
	struct stat st;
	if (lstat(Resolve(path).c_str(), &st) != 0)
		return false;
	uint32 flavor = S_ISDIR(st.st_mode) ? B_DIRECTORY_NODE
		: S_ISLNK(st.st_mode) ? B_SYMLINK_NODE : B_FILE_NODE;
	return (uint32(nodeFlags) & flavor) != 0;
}

status_t BDirectory::GetEntry(BEntry* entry) const
{
	if (InitCheck() != B_OK)
		return InitCheck();
	if (entry == nullptr)
		return B_BAD_VALUE;
	return entry->SetTo(fPath.c_str());
}

status_t BDirectory::CreateFile(const char* path, BFile* file, bool failIfExists)
{
	if (InitCheck() != B_OK)
		return InitCheck();
	if (path == nullptr || path[0] == '\0')
		return B_BAD_VALUE;
	uint32 mode = B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE
		| (failIfExists ? uint32(B_FAIL_IF_EXISTS) : 0u);
	BFile local;
	BFile* target = file != nullptr ? file : &local;
	return target->SetTo(Resolve(path).c_str(), mode);
}

status_t BDirectory::CreateDirectory(const char* path, BDirectory* dir)
{
	if (InitCheck() != B_OK)
		return InitCheck();
	if (path == nullptr || path[0] == '\0')
		return B_BAD_VALUE;
	std::string target = Resolve(path);
	if (mkdir(target.c_str(), 0777) != 0)
		return status_from_errno(errno);
	return dir != nullptr ? dir->SetTo(target.c_str()) : B_OK;
}

status_t create_directory(const char* path, mode_t mode)
{
	if (path == nullptr || path[0] == '\0')
		return B_BAD_VALUE;
	std::string clean;
	status_t status = kit::MakeCleanAbsolute(path, &clean);
	if (status != B_OK)
		return status;
	// Each prefix in turn, so that missing parents are made first; EEXIST is checked by kind.
	size_t end = 0;
	while (end != std::string::npos) {
		end = clean.find('/', end + 1);
		std::string prefix = clean.substr(0, end);
		if (mkdir(prefix.c_str(), mode) == 0)
			continue;
		if (errno != EEXIST)
			return status_from_errno(errno);
		struct stat st;
		if (stat(prefix.c_str(), &st) != 0)
			return status_from_errno(errno);
		if (!S_ISDIR(st.st_mode))
			return B_NOT_A_DIRECTORY;
	}
	return B_OK;
}
