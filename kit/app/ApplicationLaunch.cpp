// ApplicationLaunch: the start-up sequence. The roster lock is held from "is another
// instance running?" to "our entry is written", so of two simultaneous starts exactly one
// registers and the other sees it; the hand-over itself happens after the lock is released.
#include "kit/app/ApplicationLaunch.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "kit/app/AppDefs.h"
#include "kit/app/AppInfo.h"
#include "kit/app/Application.h"
#include "kit/app/Delivery.h"
#include "kit/app/LaunchMessage.h"
#include "kit/app/Message.h"
#include "kit/app/Roster.h"
#include "kit/app/RosterEntry.h"
#include "kit/app/RuntimeFolder.h"
#include "kit/app/SignatureRegistry.h"
#include "kit/app/TeamTransport.h"
#include "kit/kernel/OS.h"
#include "kit/support/Errors.h"

namespace kit {

namespace {

constexpr bigtime_t kHandOverTimeout = 5000000;

std::string ExecutablePath()
{
	char path[PATH_MAX];
	ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
	if (length <= 0)
		return {};
	return std::string(path, size_t(length));
}

// Our arguments as the running instance should see them: B_ARGV_RECEIVED with "cwd", since
// relative paths mean nothing in another process's folder. False without arguments.
bool ArgvMessage(BMessage* message)
{
	std::ifstream file("/proc/self/cmdline", std::ios::binary);
	std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
	std::vector<std::string> arguments;
	for (size_t start = 0; start < all.size();) {
		size_t end = all.find('\0', start);
		if (end == std::string::npos)
			end = all.size();
		arguments.push_back(all.substr(start, end - start));
		start = end + 1;
	}
	if (arguments.size() < 2)
		return false;
	message->what = B_ARGV_RECEIVED;
	message->AddInt32("argc", int32(arguments.size()));
	for (const std::string& argument : arguments)
		message->AddString("argv", argument);
	char cwd[PATH_MAX];
	if (getcwd(cwd, sizeof(cwd)) != nullptr)
		message->AddString("cwd", cwd);
	return true;
}

// The instance that this start must hand over to, if one runs. Roster lock held.
bool FindRunningInstance(const std::string& folder, const RosterEntry& self, uint32 flags,
	RosterEntry* running)
{
	if ((flags & B_MULTIPLE_LAUNCH) != 0)
		return false;
	bool exclusive = (flags & B_EXCLUSIVE_LAUNCH) != 0;
	for (const RosterEntry& entry : LiveRosterEntries(folder)) {
		if (entry.team == self.team)
			continue;
		bool same = exclusive
			? strcasecmp(entry.signature.c_str(), self.signature.c_str()) == 0
			: entry.device == self.device && entry.node == self.node;
		if (same) {
			*running = entry;
			return true;
		}
	}
	return false;
}

// Gives our launch to the running instance and brings it to the front.
void HandOver(const RosterEntry& running, BMessage* launchMessage)
{
	Address target{running.team, running.port, kPreferredToken};
	BMessage argv;
	bool sent = false;
	if (ArgvMessage(&argv))
		sent = Deliver(target, argv, kHandOverTimeout) == B_OK;
	if (launchMessage != nullptr)
		sent = Deliver(target, *launchMessage, kHandOverTimeout) == B_OK || sent;
	if (!sent)
		(void)Deliver(target, BMessage(B_SILENT_RELAUNCH), kHandOverTimeout);
	// What the running instance shows for it is its own choice: the hand-over above says it
	// was started again, B_APP_ACTIVATED that it is wanted in front.
	(void)be_roster->ActivateApp(running.team);
}

}  // namespace

std::unique_ptr<ApplicationLaunch> ApplicationLaunch::Start(BApplication& app,
	uint32 launchFlags)
{
	std::unique_ptr<ApplicationLaunch> launch(new ApplicationLaunch);
	BMessage launchMessage;
	bool hasLaunchMessage = TakeLaunchMessage(&launchMessage);

	std::string folder;
	std::string refusal;
	status_t status = GetRuntimeFolder(&folder, true, &refusal);
	if (!refusal.empty())
		fprintf(stderr, "%s: %s\n", program_invocation_short_name, refusal.c_str());
	if (status == B_OK)
		launch->fTransport = TeamTransport::Start(folder, &status);
	if (launch->fTransport == nullptr) {
		if ((launchFlags & B_MULTIPLE_LAUNCH) == 0) {
			// Unregistered, a second instance would run beside the first unseen.
			fprintf(stderr, "%s: cannot tell whether another instance runs (%s); not "
				"starting\n", program_invocation_short_name, strerror_status(status));
			fflush(nullptr);
			_exit(1);
		}
		fprintf(stderr, "%s: other applications cannot reach this one (%s)\n",
			program_invocation_short_name, strerror_status(status));
	} else {
		SetRemoteTransport(launch->fTransport);

		RosterEntry self;
		self.signature = app.Signature();
		self.team = CurrentTeam();
		self.port = LooperPrivate::PortId(app);
		self.thread = find_thread(nullptr);
		self.flags = launchFlags;
		self.executable = ExecutablePath();
		self.startTime = ProcessStartTime(self.team);
		struct stat st;
		// The running file itself, not what its path names now.
		if (stat("/proc/self/exe", &st) == 0) {
			self.device = st.st_dev;
			self.node = st.st_ino;
		}

		RosterEntry running;
		bool handOver;
		{
			RosterLock lock(folder);
			handOver = FindRunningInstance(folder, self, launchFlags, &running);
			if (!handOver && self.Write(folder) == B_OK) {
				launch->fFolder = folder;
				launch->fEntry = self;
			}
		}
		if (handOver) {
			HandOver(running, hasLaunchMessage ? &launchMessage : nullptr);
			launch->fTransport->Stop();
			fflush(nullptr);
			// The process never becomes an application: nothing of it must run, not even
			// the static destructors of a half-built program.
			_exit(0);
		}
		if (!self.executable.empty())
			(void)RecordSignature(app.Signature(), self.executable);
	}
	// Posted before Run(), so it comes before B_ARGV_RECEIVED and B_READY_TO_RUN.
	if (hasLaunchMessage)
		app.PostMessage(&launchMessage);
	return launch;
}

void ApplicationLaunch::MarkReady()
{
	if (fFolder.empty() || fEntry.ready)
		return;
	fEntry.ready = true;
	(void)fEntry.Write(fFolder);
}

ApplicationLaunch::~ApplicationLaunch()
{
	if (!fFolder.empty())
		RemoveRosterEntry(fFolder, CurrentTeam());
	if (fTransport == nullptr)
		return;
	if (CurrentRemoteTransport() == fTransport)
		SetRemoteTransport(nullptr);
	fTransport->Stop();
}

}  // namespace kit
