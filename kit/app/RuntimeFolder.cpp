// RuntimeFolder: paths and /proc look-ups; no state of its own.
#include "kit/app/RuntimeFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kit/storage/FileDescriptor.h"
#include "kit/storage/FindDirectory.h"
#include "kit/storage/Path.h"

namespace kit {

status_t GetRuntimeFolder(std::string* folder, bool createIt)
{
	BPath base;
	status_t status = find_directory(B_USER_RUNTIME_DIRECTORY, &base, createIt);
	if (status != B_OK)
		return status;
	std::string path = std::string(base.Path()) + "/kez";
	if (createIt && mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
		return status_from_errno(errno);
	struct stat st;
	if (lstat(path.c_str(), &st) != 0)
		return status_from_errno(errno);
	// Sockets in it accept any connection that reaches them; the folder is the first fence.
	if (!S_ISDIR(st.st_mode) || st.st_uid != getuid())
		return B_PERMISSION_DENIED;
	if ((st.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0)
		return B_PERMISSION_DENIED;
	*folder = path;
	return B_OK;
}

std::string TeamSocketPath(const std::string& folder, team_id team)
{
	return folder + "/" + std::to_string(team) + ".sock";
}

std::string RosterEntryPath(const std::string& folder, team_id team)
{
	return folder + "/" + std::to_string(team) + ".app";
}

std::string RosterLockPath(const std::string& folder)
{
	return folder + "/roster.lock";
}

int64 ProcessStartTime(team_id team)
{
	if (team <= 0)
		return -1;
	std::string path = "/proc/" + std::to_string(team) + "/stat";
	FileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
	if (!fd)
		return -1;
	char buffer[1024];
	ssize_t got = read(fd.Get(), buffer, sizeof(buffer) - 1);
	if (got <= 0)
		return -1;
	buffer[got] = '\0';
	// The command name may hold spaces and parentheses: fields start after the last ')'.
	char* rest = strrchr(buffer, ')');
	if (rest == nullptr)
		return -1;
	char state = 0;
	unsigned long long start = 0;
	// Field 3 is the state, field 22 the start time; 18 fields lie between them.
	int matched = sscanf(rest + 1, " %c %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s "
		"%*s %*s %*s %*s %*s %llu", &state, &start);
	if (matched != 2 || state == 'Z' || state == 'X')
		return -1;
	return int64(start);
}

}  // namespace kit

namespace kit {

bool ProcessRunsFile(team_id team, dev_t device, ino_t node)
{
	if (team <= 0)
		return false;
	std::string process = "/proc/" + std::to_string(team);
	struct stat st;
	// The folder of a process belongs to its user; its "exe" is the file it runs, even once
	// that file was replaced on disk.
	if (stat(process.c_str(), &st) != 0 || st.st_uid != getuid())
		return false;
	return stat((process + "/exe").c_str(), &st) == 0 && st.st_dev == device
		&& st.st_ino == node;
}

}  // namespace kit
