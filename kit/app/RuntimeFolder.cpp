// RuntimeFolder: the choice of the folder, paths and /proc look-ups; no state of its own.
#include "kit/app/RuntimeFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "kit/support/Errors.h"

#include "kit/storage/FileDescriptor.h"
#include "kit/storage/FindDirectory.h"
#include "kit/storage/Path.h"

namespace kit {

namespace {

// The longest socket name in the folder: "/<team>.sock" with a 10-digit team.
constexpr size_t kLongestSocketName = 16;

// Whether `path` can be the meeting folder: a real folder (no link), ours, private (a mode
// open to others is closed), short enough for the sockets in it. B_ENTRY_NOT_FOUND when it
// does not exist (and is not to be made); any other error with *why saying what is wrong.
status_t CheckMeetingFolder(const std::string& path, bool createIt, std::string* why)
{
	if (createIt && mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
		*why = std::string("it cannot be made: ") + strerror(errno);
		return status_from_errno(errno);
	}
	// Opened without following a link, then checked through the descriptor, so what is
	// checked is what is used.
	FileDescriptor fd(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
	if (!fd) {
		int error = errno;
		if (error == ENOENT && !createIt)
			return B_ENTRY_NOT_FOUND;
		struct stat st;
		bool link = lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
		*why = link ? "it is a symbolic link"
			: error == ENOTDIR ? "it is not a folder" : strerror(error);
		return B_PERMISSION_DENIED;
	}
	struct stat st;
	if (fstat(fd.Get(), &st) != 0) {
		*why = strerror(errno);
		return status_from_errno(errno);
	}
	// Sockets in it accept any connection that reaches them; the folder is the first fence.
	if (st.st_uid != getuid()) {
		*why = "it belongs to user " + std::to_string(st.st_uid);
		return B_PERMISSION_DENIED;
	}
	if ((st.st_mode & 077) != 0 && fchmod(fd.Get(), 0700) != 0) {
		*why = std::string("it cannot be made private: ") + strerror(errno);
		return B_PERMISSION_DENIED;
	}
	if (path.size() + kLongestSocketName >= sizeof(sockaddr_un::sun_path)) {
		*why = "its path is too long for a socket";
		return B_NAME_TOO_LONG;
	}
	return B_OK;
}

}  // namespace

status_t GetRuntimeFolder(std::string* folder, bool createIt, std::string* refusal)
{
	BPath base;
	std::string preferred;
	std::string why;
	status_t status = find_directory(B_USER_RUNTIME_DIRECTORY, &base, createIt);
	if (status == B_OK) {
		preferred = std::string(base.Path()) + "/kez";
		status = CheckMeetingFolder(preferred, createIt, &why);
		if (status == B_OK) {
			*folder = preferred;
			return B_OK;
		}
	} else {
		preferred = "$XDG_RUNTIME_DIR";
		why = std::string("it cannot be used: ") + strerror_status(status);
	}
	// Every instance of the session comes to the same choice, so they still meet (and single
	// launch holds) in the per-user folder that sessions without a runtime folder use.
	std::string fallbackBase = FallbackRuntimeDirectory();
	std::string fallback = fallbackBase + "/kez";
	std::string fallbackWhy;
	status_t fallbackStatus = B_ENTRY_NOT_FOUND;
	if (fallback != preferred) {
		fallbackStatus = CheckMeetingFolder(fallbackBase, createIt, &fallbackWhy);
		if (fallbackStatus == B_OK)
			fallbackStatus = CheckMeetingFolder(fallback, createIt, &fallbackWhy);
	}
	bool refused = status != B_ENTRY_NOT_FOUND;
	if (fallbackStatus == B_OK) {
		if (refused && refusal != nullptr)
			*refusal = "the runtime folder " + preferred + " is refused (" + why + "); using "
				+ fallback + " instead";
		*folder = fallback;
		return B_OK;
	}
	if (refused && refusal != nullptr) {
		*refusal = "the runtime folder " + preferred + " is refused (" + why + ")";
		if (!fallbackWhy.empty())
			*refusal += ", and so is " + fallback + " (" + fallbackWhy + ")";
	}
	return refused ? status : fallbackStatus;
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
