// The self-pipe: the handler writes a byte (async-signal-safe), the loop reads it.
#include "kit/app/QuitSignals.h"

#include <cerrno>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace kit {

namespace {

volatile sig_atomic_t sWriteFd = -1;

void OnQuitSignal(int)
{
	int savedErrno = errno;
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
	sWriteFd = fWrite.Get();

	struct sigaction action = {};
	action.sa_handler = OnQuitSignal;
	sigemptyset(&action.sa_mask);
	action.sa_flags = SA_RESTART;
	for (size_t i = 0; i < std::size(kSignals); i++)
		sigaction(kSignals[i], &action, &fPrevious[i]);
}

QuitSignals::~QuitSignals()
{
	if (!IsValid())
		return;
	for (size_t i = 0; i < std::size(kSignals); i++)
		sigaction(kSignals[i], &fPrevious[i], nullptr);
	sWriteFd = -1;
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
