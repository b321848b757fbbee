// RosterEntry: what a running application records about itself in the runtime folder
// (<team>.app, a flattened message written atomically): signature, team, looper port, main
// thread, launch flags, executable (path and file identity) and the process's start time,
// which tells a live entry from one left by a dead process whose id was reused. Reading
// trusts nothing; stale entries are removed by whoever finds them. Callable from any thread.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

#include "kit/storage/FileDescriptor.h"
#include "kit/support/SupportDefs.h"

namespace kit {

struct RosterEntry {
	std::string signature;
	team_id team = -1;
	port_id port = -1;
	thread_id thread = -1;
	uint32 flags = 0;
	std::string executable;
	dev_t device = 0;        // of the executable (/proc/self/exe): single launch is per file
	ino_t node = 0;
	int64 startTime = -1;    // ProcessStartTime(team) at registration
	bool ready = false;      // its loop has run ReadyToRun: it serves requests now

	// Writes <folder>/<team>.app, replacing an older one.
	status_t Write(const std::string& folder) const;
	// Reads and checks one entry file.
	static status_t Read(const std::string& path, RosterEntry* entry);
	// Whether the process that wrote the entry still runs: the process of `team` started at
	// `startTime`, belongs to our user and runs the executable (device, node).
	bool IsAlive() const;
};

// The entries of live applications in `folder`, oldest first. Entries of dead processes and
// unreadable ones are deleted together with their sockets.
std::vector<RosterEntry> LiveRosterEntries(const std::string& folder);
// The entry of `team` if it is alive.
status_t FindRosterEntry(const std::string& folder, team_id team, RosterEntry* entry);
void RemoveRosterEntry(const std::string& folder, team_id team);

// Exclusive lock over the roster (flock on its lock file): held while an application decides
// whether it is the one instance and registers, so two simultaneous starts see each other.
class RosterLock {
public:
	explicit RosterLock(const std::string& folder);
	bool IsLocked() const { return fFd.IsValid(); }

private:
	FileDescriptor fFd;
};

}  // namespace kit
