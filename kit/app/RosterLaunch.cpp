// BRoster::Launch: starts an application by signature. The launch message travels in an
// anonymous memory file inherited as a descriptor named by KIT_LAUNCH_MESSAGE_FD, so the new
// application can post it to itself before its loop starts (ApplicationLaunch.cpp). The
// process is started through an intermediate child that exits at once, so the launched
// application is never our child: nobody has to reap it, and it outlives us.
#include "kit/app/Roster.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <strings.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "kit/app/Delivery.h"
#include "kit/app/LaunchMessage.h"
#include "kit/app/Message.h"
#include "kit/app/MessageFlatten.h"
#include "kit/app/RosterEntry.h"
#include "kit/app/RuntimeFolder.h"
#include "kit/app/SignatureRegistry.h"
#include "kit/kernel/OS.h"
#include "kit/storage/FileDescriptor.h"

extern char** environ;

namespace {

constexpr bigtime_t kRegisterTimeout = 10000000;
constexpr int kLaunchFd = 3;

// A memory file holding the flattened message, or an invalid descriptor on failure.
kit::FileDescriptor MessageFile(const BMessage& message)
{
	std::vector<char> bytes;
	if (kit::FlattenMessage(message, &bytes) != B_OK)
		return {};
	kit::FileDescriptor fd(memfd_create("launch message", MFD_CLOEXEC));
	if (!fd || write(fd.Get(), bytes.data(), bytes.size()) != ssize_t(bytes.size())
		|| lseek(fd.Get(), 0, SEEK_SET) != 0)
		return {};
	return fd;
}

// Starts `executable` detached; the new process id, or a negative status. Everything the
// children need is prepared before fork: after it only async-signal-safe calls are made.
team_id Spawn(const std::string& executable, int messageFd)
{
	std::vector<std::string> environment;
	for (char** variable = environ; *variable != nullptr; variable++) {
		if (strncmp(*variable, kit::kLaunchMessageVariable,
				strlen(kit::kLaunchMessageVariable)) != 0)
			environment.emplace_back(*variable);
	}
	if (messageFd >= 0)
		environment.push_back(std::string(kit::kLaunchMessageVariable) + "="
			+ std::to_string(kLaunchFd));
	std::vector<char*> envp;
	for (std::string& variable : environment)
		envp.push_back(variable.data());
	envp.push_back(nullptr);
	std::string path = executable;
	char* argv[] = {path.data(), nullptr};

	int pipeFds[2];
	if (pipe2(pipeFds, O_CLOEXEC) != 0)
		return status_from_errno(errno);
	kit::FileDescriptor readEnd(pipeFds[0]);
	kit::FileDescriptor writeEnd(pipeFds[1]);
	pid_t child = fork();
	if (child < 0)
		return status_from_errno(errno);
	if (child == 0) {
		pid_t grandchild = fork();
		if (grandchild == 0) {
			setsid();
			// dup2 onto itself would keep close-on-exec, so that case clears it instead.
			if (messageFd == kLaunchFd ? fcntl(kLaunchFd, F_SETFD, 0) < 0
					: messageFd >= 0 && dup2(messageFd, kLaunchFd) < 0)
				_exit(127);
			execve(path.c_str(), argv, envp.data());
			_exit(127);
		}
		[[maybe_unused]] ssize_t written = write(writeEnd.Get(), &grandchild,
			sizeof(grandchild));
		_exit(0);
	}
	writeEnd.Close();
	pid_t launched = -1;
	ssize_t got;
	do {
		got = read(readEnd.Get(), &launched, sizeof(launched));
	} while (got < 0 && errno == EINTR);
	while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
	}
	return got == sizeof(launched) && launched > 0 ? team_id(launched) : B_LAUNCH_FAILED;
}

// Waits until `team` has registered and run ReadyToRun, or has ended.
status_t AwaitRegistration(team_id team)
{
	std::string folder;
	bigtime_t deadline = system_time() + kRegisterTimeout;
	while (system_time() < deadline) {
		kit::RosterEntry entry;
		if (kit::GetRuntimeFolder(&folder, false) == B_OK
			&& kit::FindRosterEntry(folder, team, &entry) == B_OK && entry.ready)
			return B_OK;
		if (kit::ProcessStartTime(team) < 0)
			return B_LAUNCH_FAILED;
		snooze(2000);
	}
	return B_TIMED_OUT;
}

}  // namespace

status_t BRoster::Launch(const char* signature, BMessage* initialMessage, team_id* team) const
{
	if (signature == nullptr)
		return B_BAD_VALUE;
	team_id running = TeamFor(signature);
	app_info info;
	if (running >= 0 && GetRunningAppInfo(running, &info) == B_OK
		&& (info.flags & B_MULTIPLE_LAUNCH) == 0) {
		if (initialMessage != nullptr)
			(void)kit::Deliver(kit::Address{running, info.port, kit::kPreferredToken},
				*initialMessage, 5000000);
		(void)ActivateApp(running);
		if (team != nullptr)
			*team = running;
		return B_ALREADY_RUNNING;
	}

	std::string executable;
	status_t status = kit::FindSignatureExecutable(signature, &executable);
	if (status != B_OK)
		return status;
	kit::FileDescriptor messageFd;
	if (initialMessage != nullptr) {
		messageFd = MessageFile(*initialMessage);
		if (!messageFd)
			return B_NO_MEMORY;
	}
	team_id launched = Spawn(executable, messageFd.Get());
	if (launched < 0)
		return launched;
	status = AwaitRegistration(launched);
	if (status == B_LAUNCH_FAILED) {
		// It may have been a second instance that handed its launch to a first one.
		running = TeamFor(signature);
		if (running >= 0) {
			launched = running;
			status = B_ALREADY_RUNNING;
		}
	}
	if (team != nullptr)
		*team = status == B_OK || status == B_ALREADY_RUNNING ? launched : -1;
	return status;
}
