// The desktop opener (see DesktopOpener.h).
#include "app/DesktopOpener.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

#include "kit/app/Message.h"
#include "kit/support/Errors.h"

extern char** environ;

namespace {

constexpr const char* kOpener = "xdg-open";

// A scope for posix_spawnattr_t.
class SpawnAttributes {
public:
	SpawnAttributes() { fReady = posix_spawnattr_init(&fAttributes) == 0; }
	~SpawnAttributes()
	{
		if (fReady)
			posix_spawnattr_destroy(&fAttributes);
	}
	SpawnAttributes(const SpawnAttributes&) = delete;
	SpawnAttributes& operator=(const SpawnAttributes&) = delete;

	// The opener starts as a program of its own: in its own session (a browser it starts
	// outlives Kez's terminal), with no signal blocked or ignored that Kez's threads block.
	bool SetUp()
	{
		if (!fReady)
			return false;
		sigset_t none, defaults;
		sigemptyset(&none);
		sigemptyset(&defaults);
		for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGCHLD})
			sigaddset(&defaults, signal);
		return posix_spawnattr_setsigmask(&fAttributes, &none) == 0
			&& posix_spawnattr_setsigdefault(&fAttributes, &defaults) == 0
			&& posix_spawnattr_setflags(&fAttributes,
				POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID) == 0;
	}
	const posix_spawnattr_t* Get() const { return &fAttributes; }

private:
	posix_spawnattr_t fAttributes;
	bool fReady = false;
};

bool IsUnreserved(unsigned char c)
{
	return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
		|| c == '-' || c == '.' || c == '_' || c == '~';
}

}  // namespace

status_t OpenWithDesktop(const char* link, const BMessenger& failed, uint32 failureWhat)
{
	if (link == nullptr || link[0] == '\0')
		return B_BAD_VALUE;
	SpawnAttributes attributes;
	if (!attributes.SetUp())
		return B_ERROR;
	std::string program = kOpener;
	std::string argument = link;
	char* argv[] = {program.data(), argument.data(), nullptr};
	pid_t child = -1;
	int error = posix_spawnp(&child, kOpener, nullptr, attributes.Get(), argv, environ);
	if (error != 0)
		return status_from_errno(error);
	// The opener may run for as long as the browser it starts; a thread of its own waits for
	// it, so that it never stays a zombie, and tells of a failure through a messenger (safe
	// even once the window it names is gone).
	std::thread([child, failed, failureWhat] {
		int status = 0;
		while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
		}
		if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0) && failed.IsValid())
			failed.SendMessage(failureWhat);
	}).detach();
	return B_OK;
}

std::string MailtoLink(const char* address, const char* subject)
{
	static const char kHex[] = "0123456789ABCDEF";
	std::string link = std::string("mailto:") + address + "?subject=";
	for (const char* p = subject; *p != '\0'; p++) {
		unsigned char c = static_cast<unsigned char>(*p);
		if (IsUnreserved(c)) {
			link += char(c);
		} else {
			link += '%';
			link += kHex[c >> 4];
			link += kHex[c & 15];
		}
	}
	return link;
}
