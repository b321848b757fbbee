// get_executable_path and get_executable_directory (see AppPath.h).
#include "kit/storage/AppPath.h"

#include <cerrno>
#include <climits>
#include <unistd.h>

#include "kit/storage/Path.h"

status_t get_executable_path(BPath* path)
{
	if (path == nullptr)
		return B_BAD_VALUE;
	char buffer[PATH_MAX];
	ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer));
	if (length < 0)
		return status_from_errno(errno);
	// readlink does not terminate, and a full buffer may mean the path was cut.
	if (size_t(length) >= sizeof(buffer))
		return B_NAME_TOO_LONG;
	buffer[length] = '\0';
	if (buffer[0] != '/')
		return B_ENTRY_NOT_FOUND;   // not a path (the executable is on no file system)
	return path->SetTo(buffer);
}

status_t get_executable_directory(BPath* path)
{
	if (path == nullptr)
		return B_BAD_VALUE;
	BPath executable;
	status_t status = get_executable_path(&executable);
	return status == B_OK ? executable.GetParent(path) : status;
}
