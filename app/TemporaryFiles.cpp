// TemporaryFiles (see TemporaryFiles.h).
#include "app/TemporaryFiles.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "kit/app/RuntimeFolder.h"
#include "kit/storage/Entry.h"
#include "kit/storage/File.h"

namespace {

constexpr mode_t kFileMode = 0600;

}  // namespace

status_t TemporaryFiles::Create(const char* kind, BFile* file, std::string* path)
{
	if (kind == nullptr || kind[0] == '\0' || strchr(kind, '/') != nullptr || file == nullptr)
		return B_BAD_VALUE;
	std::lock_guard<std::mutex> guard(fMutex);
	if (fClosed)
		return B_NOT_ALLOWED;
	std::string folder;
	status_t status = kit::GetRuntimeFolder(&folder);
	if (status != B_OK)
		return status;
	std::string name = folder + "/" + std::to_string(getpid()) + "." + kind;
	// Whatever has the name is ours: an earlier one of this run, or one left by a process
	// that had our id. Only we can write in the folder.
	BEntry(name.c_str(), false).Remove();
	status = file->SetTo(name.c_str(), B_READ_WRITE | B_FAIL_IF_EXISTS);
	if (status == B_OK)
		status = file->SetPermissions(kFileMode);
	if (status != B_OK) {
		file->Unset();
		return status;
	}
	if (std::find(fMade.begin(), fMade.end(), name) == fMade.end())
		fMade.push_back(name);
	if (path != nullptr)
		*path = name;
	return B_OK;
}

void TemporaryFiles::RemoveAll()
{
	std::lock_guard<std::mutex> guard(fMutex);
	fClosed = true;
	for (const std::string& name : fMade)
		unlink(name.c_str());
	fMade.clear();
}
