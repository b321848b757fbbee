// entry_ref and BEntry (see Entry.h).
#include "kit/storage/Entry.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "kit/storage/Directory.h"
#include "kit/storage/Path.h"
#include "kit/storage/PathUtils.h"
#include "kit/storage/StorageDefs.h"

// #pragma mark - entry_ref

entry_ref::entry_ref(dev_t device, ino_t directory, const char* name)
	:
	device(device),
	directory(directory)
{
	set_name(name);
}

entry_ref::entry_ref(const entry_ref& other)
	:
	device(other.device),
	directory(other.directory),
	directoryPath(other.directoryPath)
{
	set_name(other.name);
}

entry_ref& entry_ref::operator=(const entry_ref& other)
{
	if (this == &other)
		return *this;
	device = other.device;
	directory = other.directory;
	directoryPath = other.directoryPath;
	set_name(other.name);
	return *this;
}

entry_ref::~entry_ref()
{
	delete[] name;
}

status_t entry_ref::set_name(const char* newName)
{
	char* copy = nullptr;
	if (newName != nullptr) {
		size_t length = strlen(newName);
		copy = new char[length + 1];
		memcpy(copy, newName, length + 1);
	}
	delete[] name;
	name = copy;
	return B_OK;
}

bool entry_ref::operator==(const entry_ref& other) const
{
	bool sameName = (name == nullptr || other.name == nullptr)
		? name == other.name : strcmp(name, other.name) == 0;
	if (!sameName)
		return false;
	bool knowInodes = directory != ino_t(-1) && other.directory != ino_t(-1);
	if (knowInodes)
		return device == other.device && directory == other.directory;
	return directoryPath == other.directoryPath;
}

status_t get_ref_for_path(const char* path, entry_ref* ref)
{
	if (ref == nullptr)
		return B_BAD_VALUE;
	BEntry entry(path);
	status_t status = entry.InitCheck();
	return status == B_OK ? entry.GetRef(ref) : status;
}

// #pragma mark - BEntry

BEntry::BEntry(const char* path, bool traverse)
{
	SetTo(path, traverse);
}

BEntry::BEntry(const BDirectory* dir, const char* path, bool traverse)
{
	SetTo(dir, path, traverse);
}

BEntry::BEntry(const entry_ref* ref, bool traverse)
{
	SetTo(ref, traverse);
}

status_t BEntry::SetTo(const char* path, bool traverse)
{
	Unset();
	if (path == nullptr)
		return fStatus = B_BAD_VALUE;
	std::string clean;
	status_t status = kit::MakeCleanAbsolute(path, &clean);
	if (status != B_OK)
		return fStatus = status;
	if (clean != "/") {
		// The folder must exist; its links are resolved so that the entry has one spelling.
		std::string folder;
		status = kit::RealPath(std::string(kit::DirectoryOf(clean)), &folder);
		struct stat folderStat;
		if (status == B_OK
			&& (stat(folder.c_str(), &folderStat) != 0 || !S_ISDIR(folderStat.st_mode)))
			status = B_NOT_A_DIRECTORY;
		if (status == B_NOT_A_DIRECTORY)
			status = B_ENTRY_NOT_FOUND;   // as for any path that leads nowhere
		if (status != B_OK)
			return fStatus = status;
		clean = kit::JoinPath(folder, kit::LeafOf(clean));
	}
	struct stat st;
	if (traverse && lstat(clean.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
		status = kit::RealPath(clean, &clean);
		if (status != B_OK)
			return fStatus = status;
	}
	status = kit::CheckLengths(clean);
	if (status != B_OK)
		return fStatus = status;
	fPath = std::move(clean);
	return fStatus = B_OK;
}

status_t BEntry::SetTo(const BDirectory* dir, const char* path, bool traverse)
{
	if (path != nullptr && path[0] == '/')
		return SetTo(path, traverse);
	if (dir == nullptr || dir->InitCheck() != B_OK || path == nullptr) {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	return SetTo(kit::JoinPath(dir->PathName(), path).c_str(), traverse);
}

status_t BEntry::SetTo(const entry_ref* ref, bool traverse)
{
	if (ref == nullptr || ref->name == nullptr || ref->directoryPath.empty()) {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	// The ref names a folder by inode; a folder moved or replaced since is not followed.
	struct stat st;
	if (ref->directory != ino_t(-1)
		&& (stat(ref->directoryPath.c_str(), &st) != 0 || st.st_ino != ref->directory
			|| st.st_dev != ref->device)) {
		Unset();
		return fStatus = B_ENTRY_NOT_FOUND;
	}
	return SetTo(kit::JoinPath(ref->directoryPath, ref->name).c_str(), traverse);
}

void BEntry::Unset()
{
	fPath.clear();
	fStatus = B_NO_INIT;
}

status_t BEntry::GetStat(struct stat* st) const
{
	if (fStatus != B_OK)
		return fStatus;
	if (st == nullptr)
		return B_BAD_VALUE;
	return lstat(fPath.c_str(), st) == 0 ? B_OK : status_from_errno(errno);
}

bool BEntry::Exists() const
{
	struct stat st;
	return GetStat(&st) == B_OK;
}

bool BEntry::IsFile() const
{
	struct stat st;
	return GetStat(&st) == B_OK && S_ISREG(st.st_mode);
}

bool BEntry::IsDirectory() const
{
	struct stat st;
	return GetStat(&st) == B_OK && S_ISDIR(st.st_mode);
}

bool BEntry::IsSymLink() const
{
	struct stat st;
	return GetStat(&st) == B_OK && S_ISLNK(st.st_mode);
}

status_t BEntry::GetRef(entry_ref* ref) const
{
	if (fStatus != B_OK)
		return fStatus;
	if (ref == nullptr)
		return B_BAD_VALUE;
	// The root has no parent to name it in; it is "." of itself.
	std::string folder = fPath == "/" ? "/" : std::string(kit::DirectoryOf(fPath));
	std::string leaf = fPath == "/" ? "." : std::string(kit::LeafOf(fPath));
	struct stat st;
	if (stat(folder.c_str(), &st) != 0)
		return status_from_errno(errno);
	ref->device = st.st_dev;
	ref->directory = st.st_ino;
	ref->directoryPath = folder;
	return ref->set_name(leaf.c_str());
}

status_t BEntry::GetPath(BPath* path) const
{
	if (fStatus != B_OK)
		return fStatus;
	if (path == nullptr)
		return B_BAD_VALUE;
	return path->SetTo(fPath.c_str());
}

status_t BEntry::GetName(char* buffer) const
{
	if (fStatus != B_OK)
		return fStatus;
	if (buffer == nullptr)
		return B_BAD_VALUE;
	std::string_view leaf = fPath == "/" ? std::string_view("/") : kit::LeafOf(fPath);
	// CheckLengths guarantees the leaf fits B_FILE_NAME_LENGTH with its NUL.
	memcpy(buffer, leaf.data(), leaf.size());
	buffer[leaf.size()] = '\0';
	return B_OK;
}

status_t BEntry::GetParent(BEntry* parent) const
{
	if (fStatus != B_OK)
		return fStatus;
	if (parent == nullptr)
		return B_BAD_VALUE;
	if (fPath == "/")
		return B_ENTRY_NOT_FOUND;
	return parent->SetTo(std::string(kit::DirectoryOf(fPath)).c_str());
}

status_t BEntry::GetParent(BDirectory* parent) const
{
	if (fStatus != B_OK)
		return fStatus;
	if (parent == nullptr)
		return B_BAD_VALUE;
	if (fPath == "/")
		return B_ENTRY_NOT_FOUND;
	return parent->SetTo(std::string(kit::DirectoryOf(fPath)).c_str());
}

status_t BEntry::MoveToPath(const std::string& target, bool clobber)
{
	if (target == fPath)
		return B_OK;
	status_t status = kit::CheckLengths(target);
	if (status != B_OK)
		return status;
	int result = renameat2(AT_FDCWD, fPath.c_str(), AT_FDCWD, target.c_str(),
		clobber ? 0 : RENAME_NOREPLACE);
	if (result != 0 && !clobber && (errno == EINVAL || errno == ENOSYS)) {
		// A file system without no-replace renames: check, then rename (not atomic).
		struct stat st;
		if (lstat(target.c_str(), &st) == 0)
			return B_FILE_EXISTS;
		result = rename(fPath.c_str(), target.c_str());
	}
	if (result != 0)
		return status_from_errno(errno);
	fPath = target;
	return B_OK;
}

status_t BEntry::Rename(const char* newName, bool clobber)
{
	if (fStatus != B_OK)
		return fStatus;
	if (newName == nullptr || newName[0] == '\0' || strchr(newName, '/') != nullptr
		|| strcmp(newName, ".") == 0 || strcmp(newName, "..") == 0 || fPath == "/")
		return B_BAD_VALUE;
	return MoveToPath(kit::JoinPath(kit::DirectoryOf(fPath), newName), clobber);
}

status_t BEntry::MoveTo(BDirectory* dir, const char* path, bool clobber)
{
	if (fStatus != B_OK)
		return fStatus;
	if (dir == nullptr || dir->InitCheck() != B_OK || fPath == "/"
		|| (path != nullptr && (path[0] == '\0' || path[0] == '/')))
		return B_BAD_VALUE;
	std::string_view leaf = path != nullptr ? std::string_view(path) : kit::LeafOf(fPath);
	return MoveToPath(kit::JoinPath(dir->PathName(), leaf), clobber);
}

status_t BEntry::Remove()
{
	if (fStatus != B_OK)
		return fStatus;
	struct stat st;
	if (lstat(fPath.c_str(), &st) != 0)
		return status_from_errno(errno);
	int result = S_ISDIR(st.st_mode) ? rmdir(fPath.c_str()) : unlink(fPath.c_str());
	return result == 0 ? B_OK : status_from_errno(errno);
}

bool BEntry::operator==(const BEntry& other) const
{
	if (fStatus != B_OK || other.fStatus != B_OK)
		return fStatus != B_OK && other.fStatus != B_OK;
	return fPath == other.fPath;
}
