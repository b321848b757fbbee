// RosterEntry: entries are small flattened messages; a reader caps their size before reading.
#include "kit/app/RosterEntry.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kit/app/Message.h"
#include "kit/app/MessageFlatten.h"
#include "kit/app/RuntimeFolder.h"
#include "kit/storage/FileDescriptor.h"
#include "kit/storage/ReplaceFile.h"

namespace kit {

namespace {

constexpr uint32 kEntryWhat = 'rost';
constexpr size_t kMaxEntrySize = 16 << 10;

// The team id in an entry file name "<team>.app", or -1.
team_id TeamOfEntryName(const char* name)
{
	char* end = nullptr;
	long team = strtol(name, &end, 10);
	if (end == name || team <= 0 || team > INT32_MAX || strcmp(end, ".app") != 0)
		return -1;
	return team_id(team);
}

}  // namespace

status_t RosterEntry::Write(const std::string& folder) const
{
	BMessage message(kEntryWhat);
	message.AddString("signature", signature);
	message.AddInt32("team", team);
	message.AddInt32("port", port);
	message.AddInt32("thread", thread);
	message.AddUInt32("flags", flags);
	message.AddString("executable", executable);
	message.AddInt64("device", int64(device));
	message.AddInt64("node", int64(node));
	message.AddInt64("start", startTime);
	message.AddBool("ready", ready);
	std::vector<char> bytes;
	status_t status = FlattenMessage(message, &bytes);
	if (status != B_OK)
		return status;
	// Written aside and renamed, so a reader never sees half an entry.
	return ReplaceFile(RosterEntryPath(folder, team), bytes.data(), bytes.size(), 0600);
}

status_t RosterEntry::Read(const std::string& path, RosterEntry* entry)
{
	FileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
	if (!fd)
		return status_from_errno(errno);
	std::vector<char> bytes(kMaxEntrySize);
	ssize_t got = read(fd.Get(), bytes.data(), bytes.size());
	if (got <= 0)
		return B_BAD_DATA;
	BMessage message;
	if (UnflattenMessage(bytes.data(), size_t(got), &message) != B_OK
		|| message.what != kEntryWhat)
		return B_BAD_DATA;
	RosterEntry parsed;
	const char* text = nullptr;
	int64 device = 0;
	int64 node = 0;
	if (message.FindString("signature", &text) != B_OK)
		return B_BAD_DATA;
	parsed.signature = text;
	if (message.FindString("executable", &text) != B_OK)
		return B_BAD_DATA;
	parsed.executable = text;
	if (message.FindInt32("team", &parsed.team) != B_OK
		|| message.FindInt32("port", &parsed.port) != B_OK
		|| message.FindInt32("thread", &parsed.thread) != B_OK
		|| message.FindUInt32("flags", &parsed.flags) != B_OK
		|| message.FindInt64("device", &device) != B_OK
		|| message.FindInt64("node", &node) != B_OK
		|| message.FindInt64("start", &parsed.startTime) != B_OK || parsed.team <= 0)
		return B_BAD_DATA;
	parsed.ready = message.GetBool("ready", false);
	parsed.device = dev_t(device);
	parsed.node = ino_t(node);
	*entry = parsed;
	return B_OK;
}

bool RosterEntry::IsAlive() const
{
	// The start time tells a reused process id; the executable and the owner tell a process
	// that never was a kit application of ours (an entry naming pid 1, say).
	return startTime >= 0 && ProcessStartTime(team) == startTime
		&& ProcessRunsFile(team, device, node);
}

void RemoveRosterEntry(const std::string& folder, team_id team)
{
	unlink(RosterEntryPath(folder, team).c_str());
}

status_t FindRosterEntry(const std::string& folder, team_id team, RosterEntry* entry)
{
	RosterEntry found;
	if (team <= 0 || RosterEntry::Read(RosterEntryPath(folder, team), &found) != B_OK
		|| found.team != team || !found.IsAlive())
		return B_BAD_TEAM_ID;
	*entry = found;
	return B_OK;
}

std::vector<RosterEntry> LiveRosterEntries(const std::string& folder)
{
	std::vector<RosterEntry> live;
	DIR* directory = opendir(folder.c_str());
	if (directory == nullptr)
		return live;
	std::vector<team_id> stale;
	while (dirent* item = readdir(directory)) {
		team_id team = TeamOfEntryName(item->d_name);
		if (team < 0)
			continue;
		RosterEntry entry;
		status_t status = RosterEntry::Read(folder + "/" + item->d_name, &entry);
		if (status == B_OK && entry.team == team && entry.IsAlive())
			live.push_back(entry);
		else if (status == B_OK || status == B_BAD_DATA)
			stale.push_back(team);
	}
	closedir(directory);
	for (team_id team : stale) {
		RemoveRosterEntry(folder, team);
		// The socket of a dead team can only mislead.
		if (ProcessStartTime(team) < 0)
			unlink(TeamSocketPath(folder, team).c_str());
	}
	std::sort(live.begin(), live.end(), [](const RosterEntry& a, const RosterEntry& b) {
		return a.startTime != b.startTime ? a.startTime < b.startTime : a.team < b.team;
	});
	return live;
}

// Closing the descriptor (fFd's destructor) releases the lock.
RosterLock::RosterLock(const std::string& folder)
	:
	fFd(open(RosterLockPath(folder).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
{
	while (fFd && flock(fFd.Get(), LOCK_EX) != 0) {
		if (errno != EINTR)
			fFd.Reset();
	}
}

}  // namespace kit
