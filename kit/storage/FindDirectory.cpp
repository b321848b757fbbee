// find_directory (see FindDirectory.h).
#include "kit/storage/FindDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "kit/storage/Directory.h"
#include "kit/storage/Path.h"

namespace {

// An environment value that the XDG rules accept: set, and absolute.
const char* AbsoluteEnv(const char* name)
{
	const char* value = getenv(name);
	return value != nullptr && value[0] == '/' ? value : nullptr;
}

status_t HomeDirectory(std::string* out)
{
	if (const char* home = AbsoluteEnv("HOME")) {
		*out = home;
		return B_OK;
	}
	// No usable $HOME (a service, a stripped environment): the password database knows.
	long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
	std::vector<char> buffer(bufferSize > 0 ? size_t(bufferSize) : 16384);
	struct passwd entry;
	struct passwd* result = nullptr;
	if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) != 0
		|| result == nullptr || result->pw_dir == nullptr || result->pw_dir[0] != '/')
		return B_ENTRY_NOT_FOUND;
	*out = result->pw_dir;
	return B_OK;
}

status_t FromEnvOrHome(const char* variable, const char* homeRelative, std::string* out)
{
	if (const char* value = AbsoluteEnv(variable)) {
		*out = value;
		return B_OK;
	}
	status_t status = HomeDirectory(out);
	if (status == B_OK && homeRelative != nullptr)
		*out += homeRelative;
	return status;
}

// The fallback runtime folder lives in a shared, world-writable place: someone else may
// have made it first, so it is used only if it is really ours and private.
status_t CheckPrivateFolder(const std::string& path)
{
	struct stat st;
	if (lstat(path.c_str(), &st) != 0)
		return status_from_errno(errno);
	if (!S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 077) != 0)
		return B_PERMISSION_DENIED;
	return B_OK;
}

status_t RuntimeDirectory(bool createIt, std::string* out, bool* isFallback)
{
	*isFallback = false;
	if (const char* value = AbsoluteEnv("XDG_RUNTIME_DIR")) {
		*out = value;
		return B_OK;
	}
	*isFallback = true;
	*out = kit::FallbackRuntimeDirectory();
	if (createIt && mkdir(out->c_str(), 0700) != 0 && errno != EEXIST)
		return status_from_errno(errno);
	status_t status = CheckPrivateFolder(*out);
	return status == B_ENTRY_NOT_FOUND && !createIt ? B_OK : status;
}

}   // namespace

std::string kit::FallbackRuntimeDirectory()
{
	const char* temporary = AbsoluteEnv("TMPDIR");
	return std::string(temporary != nullptr ? temporary : "/tmp") + "/kez-runtime-"
		+ std::to_string(getuid());
}

status_t find_directory(directory_which which, BPath* path, bool createIt)
{
	if (path == nullptr)
		return B_BAD_VALUE;
	std::string folder;
	bool alreadyMade = false;
	status_t status;
	switch (which) {
		case B_USER_DIRECTORY:
			status = HomeDirectory(&folder);
			break;
		case B_COMMON_SETTINGS_DIRECTORY:
		case B_USER_SETTINGS_DIRECTORY:
			status = FromEnvOrHome("XDG_CONFIG_HOME", "/.config", &folder);
			break;
		case B_USER_DATA_DIRECTORY:
			status = FromEnvOrHome("XDG_DATA_HOME", "/.local/share", &folder);
			break;
		case B_SYSTEM_TEMP_DIRECTORY:
			folder = "/tmp";
			status = B_OK;
			break;
		case B_USER_RUNTIME_DIRECTORY:
			status = RuntimeDirectory(createIt, &folder, &alreadyMade);
			break;
		default:
			return B_BAD_VALUE;
	}
	if (status == B_OK && createIt && !alreadyMade)
		status = create_directory(folder.c_str(), 0700);
	if (status != B_OK)
		return status;
	return path->SetTo(folder.c_str());
}
