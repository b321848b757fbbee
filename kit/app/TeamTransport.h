// TeamTransport: the kit's messaging between teams on one machine and one user. Each team
// listens on a Unix-domain socket in the private runtime folder (RuntimeFolder.h) and
// accepts only peers of its own uid (SO_PEERCRED); outgoing connections are made on first
// use, one per peer team, and reused; each starts with a hello frame. What peers may make it
// hold (connections, time, buffered bytes) is bounded by TeamTransportLimits.h.
//
// Threads: one I/O thread owns the listening socket and every connection (one poll loop).
// Senders on any thread flatten their message into a frame, put it in the peer's bounded
// outbox and wake the I/O thread; they wait (at most their time-out) only when that outbox
// is full, which is how a stalled peer pushes back. While a peer's connection has nothing
// else to write, a sender writes its frame into the socket itself instead (one sample per
// cycle to each remote subscriber would wake the I/O thread for nothing else); whatever the
// socket does not take, and everything after it, is the I/O thread's again. Received
// messages go to their looper through kit::Deliver without ever blocking the I/O thread.
//
// Start reading at Send() in TeamTransport.cpp and IoLoop() in TeamTransportLoop.cpp; team
// watches (TeamWatch.h) are in TeamTransportWatch.cpp.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>

#include "kit/app/IpcFrame.h"
#include "kit/app/RemoteTransport.h"
#include "kit/storage/FileDescriptor.h"

namespace kit {

class TeamConnection;

class TeamTransport final : public RemoteTransport {
public:
	// Listens at this team's socket in `folder` (the runtime folder) and starts the I/O
	// thread. Null with *status set when the socket cannot be made.
	static std::shared_ptr<TeamTransport> Start(const std::string& folder, status_t* status);
	// Stops the I/O thread, closes every connection and removes the socket.
	~TeamTransport() override;

	status_t Send(const Address& target, const BMessage& message, bigtime_t timeout) override;
	bool IsValid(const Address& target) override;
	status_t WatchTeam(team_id team, const Address& watcher, const BMessage& notice) override;
	void StopWatchingTeam(team_id team, const Address& watcher) override;

	// Idempotent. Refuses new sends (B_BAD_PORT_ID, waiting senders wake), gives queued
	// frames up to a second to leave, then closes everything.
	void Stop();
	const std::string& SocketPath() const { return fSocketPath; }
	// The teams the transport keeps state for (at most kMaxKnownTeams and the live ones).
	size_t CountKnownTeams();

	TeamTransport(std::string folder, std::string socketPath, FileDescriptor listen);

private:
	struct Peer {
		bool dead = false;
		bool reached = false;                   // a connection to it was ever made
		int waiters = 0;                        // senders waiting for room in the outbox
		uint64 connection = 0;                  // id of the outgoing connection, 0: none
		int lostConnections = 0;                // in a row, without a frame getting through
		std::deque<std::vector<char>> outbox;   // frames not yet taken by the I/O thread
		size_t outboxBytes = 0;
		std::set<port_id> gonePorts;
		std::set<std::pair<port_id, int32>> goneHandlers;
		// Direct sends (SendDirectLocked): set by the I/O thread while connection `connection`
		// (socket `directFd`) has nothing queued and the outbox is empty. `remainder` is what
		// a direct send left unwritten; it goes into that connection before anything else.
		bool direct = false;
		int directFd = -1;
		std::vector<char> remainder;
	};
	// A watcher of a team (TeamWatch.h), and the notice it gets once the team has ended.
	struct Watch {
		team_id team;
		Address watcher;
		std::shared_ptr<const BMessage> notice;

		bool Is(team_id watched, const Address& by) const { return team == watched && watcher == by; }
	};

	// Sender side, fMutex held.
	// The state of `team`, made when there is none. Past kMaxKnownTeams, dead teams that no
	// sender waits on are forgotten first (those never reached before the others).
	Peer& PeerLocked(team_id team);
	// B_OK (connected), B_WOULD_BLOCK (try again soon) or B_BAD_PORT_ID (nobody listens).
	status_t ConnectLocked(team_id team, Peer& peer);
	// Connects a peer that has no connection; a peer found dead is marked so. Returns the
	// reply ports its death leaves unanswered, for AnswerNoReply() once unlocked.
	std::vector<port_id> EnsureConnectedLocked(team_id team, Peer& peer);
	bool HasRoomLocked(const Peer& peer, size_t bytes) const;
	// Writes `frame` into the peer's socket when direct sends are on. True when it was taken
	// (whole, or its rest left for the I/O thread), false when it goes to the outbox; *wake
	// says whether the I/O thread has work now.
	static bool SendDirectLocked(Peer& peer, const std::vector<char>& frame, bool* wake);
	// The I/O thread is to write to `connection` (the peer's current one): direct sends
	// stop, and the rest of the last one goes first.
	static void TakeDirectLocked(Peer& peer, TeamConnection& connection);
	static void ForgetDirectLocked(Peer& peer);
	// Also moves the team's watches to the due notices.
	std::vector<port_id> MarkDeadLocked(team_id team, Peer& peer);
	bool IsWatchedLocked(team_id team) const;
	// A live peer without a connection that has frames to send or is watched (else its end
	// would go unseen).
	bool NeedsConnectionLocked(team_id team, const Peer& peer) const;
	// Forgets the watches whose watcher is gone; takes fMutex itself, not held on entry.
	void DropStaleWatches();
	void Wake();

	// I/O thread.
	void IoLoop();
	bool DoneStopping();
	void TakeNewWork();
	// Hands the due notices to their watchers; true when some must be tried again (a full
	// queue).
	bool DeliverNotices();
	bigtime_t CloseOverdue(bigtime_t now);
	size_t LargePartials() const;
	size_t ReadLimit(const TeamConnection& connection, size_t largePartials) const;
	void WaitForEvents(std::vector<pollfd>* fds, bool retrySoon, bigtime_t deadline);
	void Accept();
	void Serve(TeamConnection& connection, short revents);
	bool HandleFrames(TeamConnection& connection);
	bool HandleMessageFrame(TeamConnection& connection, const Frame& frame);
	bool HandleGoneFrame(TeamConnection& connection, const Frame& frame);
	bool RetryHeld(TeamConnection& connection);
	void Refused(TeamConnection& connection, const Address& target, BMessage& message,
		status_t status, uint32 frameId);
	void DropClosed();
	void LostOutgoing(const TeamConnection& connection);
	static void AnswerNoReply(const std::vector<port_id>& replyPorts);

	const std::string fFolder;
	const std::string fSocketPath;
	FileDescriptor fListen;
	FileDescriptor fWake;   // eventfd
	std::thread fThread;
	std::atomic<thread_id> fIoThread{-1};
	std::atomic<uint32> fNextFrameId{1};

	std::mutex fMutex;
	std::condition_variable fRoom;   // an outbox shrank, a peer died, or the transport stops
	bool fStopping = false;                                       // guarded by fMutex
	bigtime_t fStopDeadline = 0;                                  // guarded by fMutex
	uint64 fNextConnection = 1;                                   // guarded by fMutex
	std::map<team_id, Peer> fPeers;                               // guarded by fMutex
	std::vector<std::unique_ptr<TeamConnection>> fNewConnections; // guarded by fMutex
	// Reply ports of this team's synchronous sends, by the team they wait on, so that a
	// peer's death answers them at once instead of at their time-out. Guarded by fMutex.
	std::map<port_id, team_id> fWaitingReplies;
	std::vector<Watch> fWatches;       // guarded by fMutex; at most kMaxTeamWatches
	std::vector<Watch> fDueNotices;    // guarded by fMutex; ended teams' watches, not yet sent

	std::vector<std::unique_ptr<TeamConnection>> fConnections;   // I/O thread only
};

}  // namespace kit
