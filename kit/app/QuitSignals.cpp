// The self-pipe: the handler writes a byte (async-signal-safe), the loop reads it.
#include "kit/app/QuitSignals.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <iterator>
#include <poll.h>
#include <unistd.h>

namespace kit {

namespace {

volatile sig_atomic_t sWriteFd = -1;
std::atomic<int> sReceived{0};   // lock-free, so the handler may touch it
static_assert(std::atomic<int>::is_always_lock_free);
int sReadFd = -1;   // the newest instance's; never touched by the handler

void OnQuitSignal(int)
{
	int savedErrno = errno;
	sReceived.fetch_add(1, std::memory_order_relaxed);
	int fd = sWriteFd;
	if (fd >= 0) {
		char byte = 'q';
		[[maybe_unused]] ssize_t written = write(fd, &byte, 1);
	}
	errno = savedErrno;
}

}  // namespace

QuitSignals::QuitSignals()
{
	int fds[2];
	if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
		return;
	fRead.Reset(fds[0]);
	fWrite.Reset(fds[1]);
	fPreviousWriteFd = sWriteFd;
	fPreviousReadFd = sReadFd;
	sWriteFd = fWrite.Get();
	sReadFd = fRead.Get();

	struct sigaction action = {};
	action.sa_handler = OnQuitSignal;
	sigemptyset(&action.sa_mask);
	action.sa_flags = SA_RESTART;
	for (size_t i = 0; i < std::size(kSignals); i++)
		sigaction(kSignals[i], &action, &fPrevious[i]);

	// A signal that the instance before caught and nobody has read yet asked the program to
	// quit: this instance is the one listened to now, so it hears it too. Looked at after the
	// switch above, so that a signal at any moment reaches one of the two pipes in time.
	pollfd previous = {fPreviousReadFd, POLLIN, 0};
	if (fPreviousReadFd >= 0 && poll(&previous, 1, 0) > 0 && (previous.revents & POLLIN)) {
		char byte = 'q';
		[[maybe_unused]] ssize_t written = write(fWrite.Get(), &byte, 1);
	}
}

QuitSignals::~QuitSignals()
{
	if (!IsValid())
		return;
	for (size_t i = 0; i < std::size(kSignals); i++)
		sigaction(kSignals[i], &fPrevious[i], nullptr);
	sWriteFd = fPreviousWriteFd;
	sReadFd = fPreviousReadFd;
}

int QuitSignals::Received()
{
	return sReceived.load(std::memory_order_relaxed);
}

bool QuitSignals::Drain()
{
	bool any = false;
	char buffer[64];
	ssize_t got;
	while ((got = read(fRead.Get(), buffer, sizeof(buffer))) > 0 || (got < 0 && errno == EINTR))
		any = any || got > 0;
	return any;
}

}  // namespace kit
