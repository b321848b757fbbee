// TeamTransport's I/O thread: one poll loop over the wake descriptor, the listening socket
// and every connection. It moves frames from the peers' outboxes into their connections,
// reads and decodes what arrives, hands messages to their loopers (never waiting for room:
// a full queue holds the message and stops reading that one connection) and notices lost
// connections. It also enforces the limits of TeamTransportLimits.h on incoming connections.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <sys/socket.h>
#include <unistd.h>

#include "kit/app/AppDefs.h"
#include "kit/app/Delivery.h"
#include "kit/app/Message.h"
#include "kit/app/TeamConnection.h"
#include "kit/app/TeamTransport.h"
#include "kit/app/TeamTransportLimits.h"
#include "kit/kernel/OS.h"
#include "kit/kernel/ThreadSetup.h"

namespace kit {

namespace {

constexpr size_t kWriteAhead = 256 << 10;        // bytes moved from an outbox at a time
constexpr size_t kMaxReplyBacklog = 64 << 10;    // unread error frames before a drop
constexpr size_t kMaxGoneEntries = 4096;
constexpr int kMaxLostConnections = 3;
constexpr int kRetryMilliseconds = 5;

bool AwaitsReply(const BMessage& message)
{
	const MessageHeader& header = MessagePrivate::Header(message);
	return header.sourceWaiting && !header.replyDone && header.replyTo.IsSet();
}

}  // namespace

void TeamTransport::IoLoop()
{
	SetUpCurrentThread("team transport", B_NORMAL_PRIORITY);
	fIoThread = find_thread(nullptr);
	std::vector<pollfd> fds;
	while (!DoneStopping()) {
		TakeNewWork();
		bool retrySoon = DeliverNotices();
		bigtime_t now = system_time();
		for (auto& connection : fConnections) {
			if (!connection->IsHolding())
				continue;
			// Not reading while a looper is full is our doing, not the peer's.
			connection->RestartPartialClock(now);
			if (!RetryHeld(*connection))
				connection->MarkClosed();
			retrySoon = retrySoon || connection->IsHolding();
		}
		{
			std::lock_guard<std::mutex> guard(fMutex);
			for (const auto& [team, peer] : fPeers)
				retrySoon = retrySoon || NeedsConnectionLocked(team, peer);
			retrySoon = retrySoon || fStopping;
		}
		bigtime_t nextDeadline = CloseOverdue(now);
		DropClosed();
		WaitForEvents(&fds, retrySoon, nextDeadline);
		if (fds[1].revents & POLLIN)
			Accept();
		// Connections accepted just now are not in `fds` yet; they come next pass.
		size_t served = fds.size() - 2;
		for (size_t i = 0; i < served && i < fConnections.size(); i++) {
			if (fds[i + 2].revents != 0)
				Serve(*fConnections[i], fds[i + 2].revents);
		}
		DropClosed();
	}
}

// Once stopping: true when every outbox and outgoing write buffer is empty, or time is up.
bool TeamTransport::DoneStopping()
{
	std::lock_guard<std::mutex> guard(fMutex);
	if (!fStopping)
		return false;
	if (system_time() >= fStopDeadline)
		return true;
	for (const auto& [team, peer] : fPeers) {
		if (!peer.dead && (!peer.outbox.empty() || !peer.remainder.empty()))
			return false;
	}
	for (const auto& connection : fConnections) {
		if (connection->IsOutgoing() && !connection->IsClosed() && connection->PendingWrite() > 0)
			return false;
	}
	return true;
}

// Adopts the connections senders made, connects peers that have frames (or watchers) but no
// connection, and moves frames from the outboxes into their connections' write buffers.
void TeamTransport::TakeNewWork()
{
	std::vector<port_id> orphans;
	std::lock_guard<std::mutex> guard(fMutex);
	for (auto& connection : fNewConnections)
		fConnections.push_back(std::move(connection));
	fNewConnections.clear();
	for (auto& [team, peer] : fPeers) {
		if (NeedsConnectionLocked(team, peer)) {
			std::vector<port_id> ports = EnsureConnectedLocked(team, peer);
			orphans.insert(orphans.end(), ports.begin(), ports.end());
		}
	}
	for (auto& connection : fNewConnections)
		fConnections.push_back(std::move(connection));
	fNewConnections.clear();

	bool moved = false;
	for (auto& connection : fConnections) {
		if (!connection->IsOutgoing() || connection->IsClosed())
			continue;
		auto found = fPeers.find(connection->Peer());
		if (found == fPeers.end() || found->second.connection != connection->Id())
			continue;
		Peer& peer = found->second;
		TakeDirectLocked(peer, *connection);
		while (!peer.outbox.empty() && connection->PendingWrite() < kWriteAhead) {
			connection->Queue(peer.outbox.front());
			peer.outboxBytes -= peer.outbox.front().size();
			peer.outbox.pop_front();
			moved = true;
		}
		// Nothing of ours left to write (the hello included): the next sender may write
		// itself. Every pass starts here, so this follows each write that emptied the queue.
		peer.direct = connection->PendingWrite() == 0 && peer.outbox.empty();
		peer.directFd = connection->Fd();
	}
	if (moved)
		fRoom.notify_all();
	if (!orphans.empty()) {
		// Answered outside the lock would be nicer, but Deliver to a local reply port never
		// blocks and never calls back into the transport.
		AnswerNoReply(orphans);
	}
}

// Closes the incoming connections that missed a deadline; returns the next deadline of those
// left (0: none).
bigtime_t TeamTransport::CloseOverdue(bigtime_t now)
{
	bigtime_t next = 0;
	for (auto& connection : fConnections) {
		if (connection->IsOutgoing() || connection->IsClosed())
			continue;
		bigtime_t deadline = 0;
		if (!connection->HasSpoken())
			deadline = connection->Opened() + kHelloTimeout;
		else if (connection->PartialSince() != 0)
			deadline = connection->PartialSince() + kFrameTimeout;
		if (deadline == 0)
			continue;
		if (now >= deadline)
			connection->MarkClosed();
		else if (next == 0 || deadline < next)
			next = deadline;
	}
	return next;
}

// Incoming connections that hold more than kSmallPartial of an unfinished frame.
size_t TeamTransport::LargePartials() const
{
	size_t large = 0;
	for (const auto& other : fConnections)
		large += !other->IsOutgoing() && other->Decoder().Buffered() > kSmallPartial ? 1 : 0;
	return large;
}

// How many bytes `connection` may read now, with `largePartials` as LargePartials() counts
// them: every connection up to kSmallPartial of an unfinished frame, past that only the first
// kMaxLargePartials.
size_t TeamTransport::ReadLimit(const TeamConnection& connection, size_t largePartials) const
{
	if (connection.IsHolding())
		return 0;
	size_t buffered = connection.Decoder().Buffered();
	if (connection.IsOutgoing() || buffered > kSmallPartial)
		return SIZE_MAX;
	return largePartials < kMaxLargePartials ? SIZE_MAX : kSmallPartial - buffered;
}

void TeamTransport::WaitForEvents(std::vector<pollfd>* fds, bool retrySoon,
	bigtime_t deadline)
{
	fds->clear();
	fds->push_back(pollfd{fWake.Get(), POLLIN, 0});
	fds->push_back(pollfd{fListen.Get(), POLLIN, 0});
	// Counted once for the pass: nothing is read while the set is built.
	size_t largePartials = LargePartials();
	for (const auto& connection : fConnections) {
		short events = ReadLimit(*connection, largePartials) > 0 ? POLLIN : 0;
		if (connection->PendingWrite() > 0)
			events |= POLLOUT;
		// A connection we do not want to hear from is left out, or its hang-up would
		// wake us again and again.
		fds->push_back(pollfd{events != 0 ? connection->Fd() : -1, events, 0});
	}
	int timeout = retrySoon ? kRetryMilliseconds : -1;
	if (deadline != 0) {
		bigtime_t wait = (deadline - system_time() + 999) / 1000;
		int untilDeadline = wait < 0 ? 0 : int(std::min<bigtime_t>(wait, 60000));
		timeout = timeout < 0 ? untilDeadline : std::min(timeout, untilDeadline);
	}
	while (poll(fds->data(), fds->size(), timeout) < 0 && errno == EINTR) {
	}
	if ((*fds)[0].revents & POLLIN) {
		uint64_t count = 0;
		[[maybe_unused]] ssize_t got = read(fWake.Get(), &count, sizeof(count));
	}
}

void TeamTransport::Accept()
{
	while (true) {
		FileDescriptor fd(accept4(fListen.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
		if (!fd) {
			if (errno == EINTR || errno == ECONNABORTED)
				continue;
			return;
		}
		ucred credentials;
		socklen_t length = sizeof(credentials);
		// Only our own user may talk to us; the folder's mode is the first fence, this the
		// second. A full house refuses newcomers (closing them at once) rather than running
		// out of descriptors or memory.
		if (getsockopt(fd.Get(), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0
			|| credentials.uid != getuid())
			continue;
		size_t incoming = 0;
		size_t fromPeer = 0;
		for (const auto& connection : fConnections) {
			if (connection->IsOutgoing() || connection->IsClosed())
				continue;
			incoming++;
			fromPeer += connection->Peer() == team_id(credentials.pid) ? 1 : 0;
		}
		if (incoming >= kMaxIncomingConnections || fromPeer >= kMaxConnectionsPerPeer)
			continue;
		uint64 id;
		{
			std::lock_guard<std::mutex> guard(fMutex);
			id = fNextConnection++;
		}
		fConnections.push_back(std::make_unique<TeamConnection>(std::move(fd),
			team_id(credentials.pid), false, id));
	}
}

void TeamTransport::Serve(TeamConnection& connection, short revents)
{
	if (connection.IsClosed())
		return;
	if ((revents & POLLOUT) && !connection.Write()) {
		connection.MarkClosed();
		return;
	}
	if (revents & (POLLIN | POLLHUP | POLLERR)) {
		bool open = connection.Read(ReadLimit(connection, LargePartials()));
		// Frames that arrived whole before a close are still handled.
		if (!HandleFrames(connection) || !open)
			connection.MarkClosed();
	}
	if (connection.IsOutgoing() && connection.PendingWrite() == 0) {
		std::lock_guard<std::mutex> guard(fMutex);
		auto found = fPeers.find(connection.Peer());
		if (found != fPeers.end())
			found->second.lostConnections = 0;
	}
}

// False when the connection must be dropped.
bool TeamTransport::HandleFrames(TeamConnection& connection)
{
	int took = 0;
	bool good = true;
	while (good && !connection.IsHolding()) {
		Frame frame;
		FrameDecoder::Result result = connection.Decoder().Next(&frame);
		if (result != FrameDecoder::Result::kFrame) {
			good = result == FrameDecoder::Result::kNeedMore;
			break;
		}
		took++;
		if (frame.kind == FrameKind::kMessage)
			good = HandleMessageFrame(connection, frame);
		else if (frame.kind == FrameKind::kTargetGone)
			good = HandleGoneFrame(connection, frame);
	}
	connection.Decoder().Compact();
	connection.NoteFrames(took, system_time());
	return good;
}

bool TeamTransport::HandleMessageFrame(TeamConnection& connection, const Frame& frame)
{
	port_id port;
	int32 token;
	auto message = std::make_unique<BMessage>();
	if (DecodeMessageFrame(frame, &port, &token, message.get()) != B_OK)
		return false;
	MessageHeader& header = MessagePrivate::Header(*message);
	header.isRemote = true;
	header.sourceTeam = connection.Peer();
	header.replyDone = false;
	header.wasDelivered = false;
	Address target{CurrentTeam(), port, token};
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fWaitingReplies.erase(port);
	}
	status_t status = Deliver(target, *message, 0);
	if (status == B_WOULD_BLOCK || status == B_TIMED_OUT) {
		connection.Hold(target, std::move(message));
		return true;
	}
	if (status != B_OK)
		Refused(connection, target, *message, status, frame.id);
	return connection.PendingWrite() <= kMaxReplyBacklog;
}

bool TeamTransport::HandleGoneFrame(TeamConnection& connection, const Frame& frame)
{
	port_id port;
	int32 token;
	status_t status;
	if (DecodeTargetGoneFrame(frame, &port, &token, &status) != B_OK)
		return false;
	std::lock_guard<std::mutex> guard(fMutex);
	Peer& peer = PeerLocked(connection.Peer());
	if (peer.gonePorts.size() + peer.goneHandlers.size() >= kMaxGoneEntries) {
		peer.gonePorts.clear();
		peer.goneHandlers.clear();
	}
	if (status == B_BAD_PORT_ID)
		peer.gonePorts.insert(port);
	else
		peer.goneHandlers.insert({port, token});
	return true;
}

// The held message gets another try; false when the connection must be dropped.
bool TeamTransport::RetryHeld(TeamConnection& connection)
{
	status_t status = Deliver(connection.HeldTarget(), *connection.Held(), 0);
	if (status == B_WOULD_BLOCK || status == B_TIMED_OUT)
		return true;
	Address target = connection.HeldTarget();
	std::unique_ptr<BMessage> message = connection.TakeHeld();
	if (status != B_OK)
		Refused(connection, target, *message, status, 0);
	return HandleFrames(connection) && connection.PendingWrite() <= kMaxReplyBacklog;
}

// A message whose looper or handler is gone: the sender learns it, and a waiting sender
// hears B_NO_REPLY as it would from a looper that dropped the message.
void TeamTransport::Refused(TeamConnection& connection, const Address& target,
	BMessage& message, status_t status, uint32 frameId)
{
	std::vector<char> frame;
	EncodeTargetGoneFrame(frameId, target.port, target.token, status, &frame);
	if (connection.IsOutgoing()) {
		// A peer answering on our own connection: our senders must not write to it now.
		std::lock_guard<std::mutex> guard(fMutex);
		auto found = fPeers.find(connection.Peer());
		if (found != fPeers.end() && found->second.connection == connection.Id())
			TakeDirectLocked(found->second, connection);
	}
	connection.Queue(frame);
	if (AwaitsReply(message))
		(void)message.SendReply(B_NO_REPLY);
}

void TeamTransport::DropClosed()
{
	for (size_t i = 0; i < fConnections.size();) {
		if (!fConnections[i]->IsClosed()) {
			i++;
			continue;
		}
		std::unique_ptr<TeamConnection> connection = std::move(fConnections[i]);
		fConnections.erase(fConnections.begin() + ptrdiff_t(i));
		if (connection->IsOutgoing())
			LostOutgoing(*connection);
	}
}

// The socket to a peer closed. If the team still listens, a new connection carries on (the
// frames in flight on the old one are lost); if not, or if it keeps dropping us, it ended.
void TeamTransport::LostOutgoing(const TeamConnection& connection)
{
	std::vector<port_id> orphans;
	{
		std::lock_guard<std::mutex> guard(fMutex);
		auto found = fPeers.find(connection.Peer());
		if (found == fPeers.end() || found->second.connection != connection.Id())
			return;
		Peer& peer = found->second;
		peer.connection = 0;
		ForgetDirectLocked(peer);   // before the socket closes with `connection`
		if (++peer.lostConnections > kMaxLostConnections)
			orphans = MarkDeadLocked(connection.Peer(), peer);
		else
			orphans = EnsureConnectedLocked(connection.Peer(), peer);
	}
	AnswerNoReply(orphans);
}

}  // namespace kit
