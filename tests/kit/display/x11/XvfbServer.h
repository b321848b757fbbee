// XvfbServer: a private X server for one test, on a display number the server picks itself
// (-displayfd), so parallel tests never collide. Ends the server when destroyed.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

#include <string>

extern char** environ;

namespace kit::test {

class XvfbServer {
public:
	XvfbServer()
	{
		int fds[2];
		if (pipe(fds) != 0)
			return;
		std::string fd = std::to_string(fds[1]);
		const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24",
			"-nolisten", "tcp", nullptr};
		posix_spawn_file_actions_t actions;
		posix_spawn_file_actions_init(&actions);
		posix_spawn_file_actions_addclose(&actions, fds[0]);
		posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
		int result = posix_spawnp(&fPid, "Xvfb", &actions, nullptr,
			const_cast<char**>(argv), environ);
		posix_spawn_file_actions_destroy(&actions);
		close(fds[1]);
		if (result != 0) {
			fPid = -1;
			close(fds[0]);
			return;
		}
		// The server writes its display number once it accepts connections.
		std::string number;
		pollfd poller{fds[0], POLLIN, 0};
		while (poll(&poller, 1, 10000) > 0) {
			char c;
			if (read(fds[0], &c, 1) != 1 || c == '\n')
				break;
			number += c;
		}
		close(fds[0]);
		if (!number.empty())
			fName = ":" + number;
	}

	~XvfbServer() { Stop(); }

	// The display name (":N"), empty when the server could not start.
	const std::string& Name() const { return fName; }

	// Ends the server now (tests of a lost connection).
	void Stop()
	{
		if (fPid <= 0)
			return;
		kill(fPid, SIGTERM);
		int status = 0;
		waitpid(fPid, &status, 0);
		fPid = -1;
	}

private:
	pid_t fPid = -1;
	std::string fName;
};

}  // namespace kit::test
