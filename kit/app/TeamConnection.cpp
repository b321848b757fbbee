// TeamConnection: non-blocking reads and writes; EAGAIN simply ends a pass.
#include "kit/app/TeamConnection.h"

#include <cerrno>
#include <sys/socket.h>

#include "kit/kernel/OS.h"

namespace kit {

TeamConnection::TeamConnection(FileDescriptor fd, team_id peer, bool outgoing, uint64 id)
	:
	fFd(std::move(fd)),
	fPeer(peer),
	fOutgoing(outgoing),
	fId(id),
	fOpened(system_time())
{
}

bool TeamConnection::Read(size_t limit)
{
	char buffer[65536];
	// A few reads per pass: enough to drain a burst, little enough to let other peers in.
	for (int i = 0; i < 4 && limit > 0; i++) {
		size_t want = limit < sizeof(buffer) ? limit : sizeof(buffer);
		ssize_t got = recv(fFd.Get(), buffer, want, MSG_DONTWAIT);
		if (got > 0) {
			fDecoder.Append(buffer, size_t(got));
			limit -= size_t(got);
			if (size_t(got) < want)
				return true;
			continue;
		}
		if (got == 0)
			return false;
		if (errno == EINTR)
			continue;
		return errno == EAGAIN || errno == EWOULDBLOCK;
	}
	return true;
}

void TeamConnection::Queue(const std::vector<char>& bytes)
{
	if (fOutStart == fOut.size()) {
		fOut.clear();
		fOutStart = 0;
	}
	fOut.insert(fOut.end(), bytes.begin(), bytes.end());
}

bool TeamConnection::Write()
{
	while (fOutStart < fOut.size()) {
		// MSG_NOSIGNAL: a peer that vanished must not kill this process with SIGPIPE.
		ssize_t sent = send(fFd.Get(), fOut.data() + fOutStart, fOut.size() - fOutStart,
			MSG_DONTWAIT | MSG_NOSIGNAL);
		if (sent > 0) {
			fOutStart += size_t(sent);
			continue;
		}
		if (sent < 0 && errno == EINTR)
			continue;
		return sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
	}
	fOut.clear();
	fOutStart = 0;
	return true;
}

void TeamConnection::NoteFrames(int took, bigtime_t now)
{
	if (took > 0) {
		fSpoken = true;
		fPartialSince = 0;
	}
	if (fDecoder.Buffered() == 0)
		fPartialSince = 0;
	else if (fPartialSince == 0)
		fPartialSince = now;
}

void TeamConnection::RestartPartialClock(bigtime_t now)
{
	if (fPartialSince != 0)
		fPartialSince = now;
}

void TeamConnection::Hold(const Address& target, std::unique_ptr<BMessage> message)
{
	fHeldTarget = target;
	fHeld = std::move(message);
}

}  // namespace kit
