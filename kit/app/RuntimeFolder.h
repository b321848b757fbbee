// RuntimeFolder: where the kit's teams meet: a private (0700, owned by the user) folder
// "kez" under find_directory(B_USER_RUNTIME_DIRECTORY), or under the fallback runtime folder
// when that one must be refused. It holds each team's socket
// (<team>.sock), each running application's roster entry (<team>.app) and the roster's lock
// file. Also answers whether a process is still the one that was recorded (process ids are
// reused, their start times are not). Callable from any thread.
#pragma once

#include <string>
#include <sys/types.h>

#include "kit/support/SupportDefs.h"

namespace kit {

// The folder, made (and its mode checked) on demand. One that is a link, belongs to someone
// else, cannot be made private or is too long a path for a socket is refused, and the per-user
// fallback runtime folder's "kez" (FindDirectory.h) is used if it passes the same checks;
// *refusal (if given) then says what was refused and why, in one line. B_PERMISSION_DENIED
// or B_NAME_TOO_LONG when both are refused; B_ENTRY_NOT_FOUND without `createIt` when
// neither exists.
status_t GetRuntimeFolder(std::string* folder, bool createIt = true,
	std::string* refusal = nullptr);

std::string TeamSocketPath(const std::string& folder, team_id team);
std::string RosterEntryPath(const std::string& folder, team_id team);
std::string RosterLockPath(const std::string& folder);

// The kernel's start time of `team` (clock ticks since boot), or -1 when no such process runs
// (a zombie counts as gone).
int64 ProcessStartTime(team_id team);
// Whether `team` is a process of our user running the executable file (device, node).
bool ProcessRunsFile(team_id team, dev_t device, ino_t node);

}  // namespace kit
