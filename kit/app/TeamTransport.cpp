// TeamTransport: connections, outboxes and the I/O thread's poll loop.
//
// Protocol rules kept here: a frame that does not decode drops its connection (the peer is
// broken or hostile; nothing it sent after that is trusted); a message whose target is gone
// is answered with a kTargetGone frame, so the sender's messengers to it turn invalid, and,
// if the sender waits, with B_NO_REPLY; an outgoing connection that is lost and cannot be
// made again means the team has ended.
#include "kit/app/TeamTransport.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "kit/app/AppDefs.h"
#include "kit/app/Application.h"
#include "kit/app/Delivery.h"
#include "kit/app/Message.h"
#include "kit/app/RuntimeFolder.h"
#include "kit/app/TeamConnection.h"
#include "kit/app/TeamTransportLimits.h"
#include "kit/kernel/OS.h"
#include "kit/kernel/ThreadSetup.h"

namespace kit {

namespace {

// Outbox bounds per peer: a stalled peer costs at most this much before senders wait.
constexpr size_t kOutboxFrames = 64;
constexpr size_t kOutboxBytes = 1 << 20;
constexpr size_t kMaxWaitingReplies = 1024;
constexpr bigtime_t kDrainTimeout = 1000000;

bool FillAddress(const std::string& path, sockaddr_un* address)
{
	memset(address, 0, sizeof(*address));
	address->sun_family = AF_UNIX;
	if (path.size() >= sizeof(address->sun_path))
		return false;
	memcpy(address->sun_path, path.c_str(), path.size() + 1);
	return true;
}

bool PeerCredentials(int fd, ucred* credentials)
{
	socklen_t length = sizeof(*credentials);
	return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, credentials, &length) == 0
		&& length == sizeof(*credentials);
}

}  // namespace

std::shared_ptr<TeamTransport> TeamTransport::Start(const std::string& folder,
	status_t* status)
{
	std::string path = TeamSocketPath(folder, CurrentTeam());
	sockaddr_un address;
	if (!FillAddress(path, &address)) {
		*status = B_NAME_TOO_LONG;
		return nullptr;
	}
	FileDescriptor listen(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
	if (!listen) {
		*status = status_from_errno(errno);
		return nullptr;
	}
	// A socket under our own process id can only be left over from a dead process.
	unlink(path.c_str());
	if (bind(listen.Get(), reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
		|| chmod(path.c_str(), 0600) != 0 || ::listen(listen.Get(), 64) != 0) {
		*status = status_from_errno(errno);
		unlink(path.c_str());
		return nullptr;
	}
	auto transport = std::make_shared<TeamTransport>(folder, path, std::move(listen));
	if (!transport->fWake) {
		*status = B_NO_MORE_FDS;
		return nullptr;
	}
	transport->fThread = std::thread([raw = transport.get()] { raw->IoLoop(); });
	*status = B_OK;
	return transport;
}

TeamTransport::TeamTransport(std::string folder, std::string socketPath, FileDescriptor listen)
	:
	fFolder(std::move(folder)),
	fSocketPath(std::move(socketPath)),
	fListen(std::move(listen)),
	fWake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

TeamTransport::~TeamTransport()
{
	Stop();
}

void TeamTransport::Stop()
{
	{
		std::lock_guard<std::mutex> guard(fMutex);
		if (fStopping)
			return;
		// New sends are refused from here on; what is queued still gets a moment to leave
		// (a second start hands its launch over just before it exits).
		fStopping = true;
		fStopDeadline = system_time() + kDrainTimeout;
		fRoom.notify_all();
	}
	Wake();
	if (fThread.joinable())
		fThread.join();
	std::vector<port_id> waiting;
	{
		std::lock_guard<std::mutex> guard(fMutex);
		for (auto& [team, peer] : fPeers) {
			std::vector<port_id> ports = MarkDeadLocked(team, peer);
			waiting.insert(waiting.end(), ports.begin(), ports.end());
		}
		// Our own transport stopping says nothing about the watched teams.
		fWatches.clear();
		fDueNotices.clear();
	}
	fConnections.clear();
	fListen.Close();
	unlink(fSocketPath.c_str());
	AnswerNoReply(waiting);
}

void TeamTransport::Wake()
{
	uint64_t one = 1;
	[[maybe_unused]] ssize_t written = write(fWake.Get(), &one, sizeof(one));
}

// Sending

status_t TeamTransport::Send(const Address& target, const BMessage& message, bigtime_t timeout)
{
	if (target.team <= 0 || target.team == CurrentTeam())
		return B_BAD_PORT_ID;
	std::vector<char> frame;
	const MessageHeader& header = MessagePrivate::Header(message);
	status_t status;
	if (!header.replyTo.IsSet() && be_app != nullptr) {
		// A reply to a message without a reply address goes to the sender's application,
		// as it would within the team; the receiver could not know which one that is.
		BMessage withReply(message);
		MessagePrivate::Header(withReply) = header;
		MessagePrivate::Header(withReply).replyTo =
			MessengerPrivate::GetAddress(be_app_messenger);
		status = EncodeMessageFrame(fNextFrameId++, target.port, target.token, withReply,
			&frame);
	} else {
		status = EncodeMessageFrame(fNextFrameId++, target.port, target.token, message, &frame);
	}
	if (status != B_OK)
		return status;
	// The I/O thread itself (answering a refused message) must never wait on an outbox.
	if (find_thread(nullptr) == fIoThread.load())
		timeout = 0;

	std::unique_lock<std::mutex> guard(fMutex);
	if (fStopping)
		return B_BAD_PORT_ID;
	Peer& peer = PeerLocked(target.team);
	std::vector<port_id> orphans = EnsureConnectedLocked(target.team, peer);
	if (!orphans.empty()) {
		guard.unlock();
		AnswerNoReply(orphans);
		return B_BAD_PORT_ID;
	}
	if (peer.dead || peer.gonePorts.count(target.port) != 0)
		return B_BAD_PORT_ID;
	if (peer.goneHandlers.count({target.port, target.token}) != 0)
		return B_BAD_HANDLER;

	auto ready = [&] { return fStopping || peer.dead || HasRoomLocked(peer, frame.size()); };
	if (!ready()) {
		if (timeout <= 0)
			return B_WOULD_BLOCK;
		// `peer` must outlive the wait: a peer with waiters is never forgotten.
		peer.waiters++;
		bool room = true;
		// Past a year is "forever"; adding it to the clock would overflow.
		if (timeout >= 365LL * 24 * 3600 * 1000000)
			fRoom.wait(guard, ready);
		else
			room = fRoom.wait_for(guard, std::chrono::microseconds(timeout), ready);
		peer.waiters--;
		if (!room)
			return B_TIMED_OUT;
	}
	if (fStopping || peer.dead)
		return B_BAD_PORT_ID;
	bool wake = true;
	if (!SendDirectLocked(peer, frame, &wake)) {
		peer.outboxBytes += frame.size();
		peer.outbox.push_back(std::move(frame));
	}
	if (header.sourceWaiting && header.replyTo.team == CurrentTeam()) {
		if (fWaitingReplies.size() >= kMaxWaitingReplies)
			fWaitingReplies.clear();   // stale entries only cost a late B_NO_REPLY
		fWaitingReplies[header.replyTo.port] = target.team;
	}
	guard.unlock();
	if (wake)
		Wake();
	return B_OK;
}

bool TeamTransport::SendDirectLocked(Peer& peer, const std::vector<char>& frame, bool* wake)
{
	*wake = true;
	if (!peer.direct)
		return false;
	size_t sent = 0;
	while (sent < frame.size()) {
		// MSG_NOSIGNAL: a peer that vanished must not kill this process with SIGPIPE.
		ssize_t wrote = send(peer.directFd, frame.data() + sent, frame.size() - sent,
			MSG_DONTWAIT | MSG_NOSIGNAL);
		if (wrote > 0)
			sent += size_t(wrote);
		else if (wrote < 0 && errno == EINTR)
			continue;
		else
			break;
	}
	if (sent == frame.size()) {
		peer.lostConnections = 0;
		*wake = false;
		return true;
	}
	// A full socket or a failed one: the I/O thread carries on from here, in order. A
	// failed connection drops the rest with it, as it does the frames it had queued.
	peer.direct = false;
	if (sent == 0)
		return false;
	peer.remainder.assign(frame.begin() + ptrdiff_t(sent), frame.end());
	return true;
}

void TeamTransport::TakeDirectLocked(Peer& peer, TeamConnection& connection)
{
	peer.direct = false;
	if (!peer.remainder.empty()) {
		connection.Queue(peer.remainder);
		peer.remainder.clear();
	}
}

void TeamTransport::ForgetDirectLocked(Peer& peer)
{
	peer.direct = false;
	peer.directFd = -1;
	peer.remainder.clear();
}

bool TeamTransport::HasRoomLocked(const Peer& peer, size_t bytes) const
{
	// An empty outbox takes any frame, so a large message is slow but never refused.
	return peer.outbox.empty()
		|| (peer.outbox.size() < kOutboxFrames && peer.outboxBytes + bytes <= kOutboxBytes);
}

bool TeamTransport::IsValid(const Address& target)
{
	if (target.team <= 0 || target.port < 0)
		return false;
	std::unique_lock<std::mutex> guard(fMutex);
	if (fStopping)
		return false;
	Peer& peer = PeerLocked(target.team);
	std::vector<port_id> orphans = EnsureConnectedLocked(target.team, peer);
	bool valid = !peer.dead && peer.gonePorts.count(target.port) == 0
		&& peer.goneHandlers.count({target.port, target.token}) == 0;
	guard.unlock();
	AnswerNoReply(orphans);
	return valid;
}

size_t TeamTransport::CountKnownTeams()
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fPeers.size();
}

TeamTransport::Peer& TeamTransport::PeerLocked(team_id team)
{
	auto found = fPeers.find(team);
	if (found != fPeers.end())
		return found->second;
	if (fPeers.size() >= kMaxKnownTeams) {
		// A team never reached was never valid: forgetting it changes no answer. A team that
		// ended is forgotten only when a peer has made us meet that many.
		for (bool reached : {false, true}) {
			std::erase_if(fPeers, [&](const auto& entry) {
				const Peer& peer = entry.second;
				return peer.dead && peer.reached == reached && peer.waiters == 0;
			});
			if (fPeers.size() < kMaxKnownTeams / 2)
				break;
		}
	}
	return fPeers[team];
}

// Connecting a Unix socket never waits: it succeeds, finds the listener's backlog full
// (EAGAIN: the I/O thread tries again shortly), or finds nobody listening (the team ended).
status_t TeamTransport::ConnectLocked(team_id team, Peer& peer)
{
	sockaddr_un address;
	if (!FillAddress(TeamSocketPath(fFolder, team), &address)) {
		peer.dead = true;
		return B_BAD_PORT_ID;
	}
	FileDescriptor fd(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
	if (!fd)
		return B_NO_MORE_FDS;
	int result;
	do {
		result = connect(fd.Get(), reinterpret_cast<sockaddr*>(&address), sizeof(address));
	} while (result != 0 && errno == EINTR);
	if (result != 0 && (errno == EAGAIN || errno == EINPROGRESS))
		return B_WOULD_BLOCK;
	ucred credentials;
	// The listener must be the team itself, of our own user: a socket file that survived
	// its process, or one planted by someone else, is not that team.
	if (result != 0 || !PeerCredentials(fd.Get(), &credentials)
		|| credentials.uid != getuid() || credentials.pid != team)
		return B_BAD_PORT_ID;
	uint64 id = fNextConnection++;
	peer.connection = id;
	peer.reached = true;
	auto connection = std::make_unique<TeamConnection>(std::move(fd), team, true, id);
	// The receiver closes connections that stay silent; a hello keeps an idle one open.
	std::vector<char> hello;
	EncodeHelloFrame(&hello);
	connection->Queue(hello);
	fNewConnections.push_back(std::move(connection));
	return B_OK;
}

std::vector<port_id> TeamTransport::EnsureConnectedLocked(team_id team, Peer& peer)
{
	if (peer.dead || peer.connection != 0 || ConnectLocked(team, peer) != B_BAD_PORT_ID)
		return {};
	return MarkDeadLocked(team, peer);
}

std::vector<port_id> TeamTransport::MarkDeadLocked(team_id team, Peer& peer)
{
	peer.dead = true;
	peer.connection = 0;
	ForgetDirectLocked(peer);
	peer.outbox.clear();
	peer.outboxBytes = 0;
	fRoom.notify_all();
	bool noticesDue = false;
	for (auto it = fWatches.begin(); it != fWatches.end();) {
		if (it->team == team) {
			fDueNotices.push_back(std::move(*it));
			it = fWatches.erase(it);
			noticesDue = true;
		} else {
			++it;
		}
	}
	if (noticesDue)
		Wake();
	std::vector<port_id> ports;
	for (auto it = fWaitingReplies.begin(); it != fWaitingReplies.end();) {
		if (it->second == team) {
			ports.push_back(it->first);
			it = fWaitingReplies.erase(it);
		} else {
			++it;
		}
	}
	return ports;
}

void TeamTransport::AnswerNoReply(const std::vector<port_id>& replyPorts)
{
	for (port_id port : replyPorts) {
		BMessage reply(B_NO_REPLY);
		MessagePrivate::Header(reply).isReply = true;
		// The port may have timed out and gone already; that is fine.
		(void)Deliver(Address{CurrentTeam(), port, kNullToken}, reply, 0);
	}
}

}  // namespace kit
