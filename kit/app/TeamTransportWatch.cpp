// TeamTransport's team watches (TeamWatch.h). A watch is kept with the team's peer state:
// the transport makes sure it has a connection to every watched team, and when it finds the
// team ended (MarkDeadLocked) the watch becomes a due notice, which the I/O thread hands to
// the watcher's queue. A notice is delivered under fMutex: delivery to a looper of this team
// never blocks and never comes back into the transport.
#include <algorithm>

#include "kit/app/Delivery.h"
#include "kit/app/Message.h"
#include "kit/app/TeamTransport.h"
#include "kit/app/TeamWatch.h"

namespace kit {

status_t TeamTransport::WatchTeam(team_id team, const Address& watcher, const BMessage& notice)
{
	if (team <= 0 || team == CurrentTeam() || !watcher.IsSet() || watcher.team != CurrentTeam())
		return B_BAD_VALUE;
	auto copy = std::make_shared<const BMessage>(notice);
	bool full;
	{
		std::lock_guard<std::mutex> guard(fMutex);
		full = fWatches.size() >= kMaxTeamWatches;
	}
	if (full)
		DropStaleWatches();

	std::vector<port_id> orphans;
	{
		std::lock_guard<std::mutex> guard(fMutex);
		if (fStopping)
			return B_BAD_PORT_ID;
		auto same = std::find_if(fWatches.begin(), fWatches.end(),
			[&](const Watch& watch) { return watch.Is(team, watcher); });
		if (same != fWatches.end()) {
			same->notice = copy;
		} else {
			if (fWatches.size() >= kMaxTeamWatches)
				return B_BUSY;
			fWatches.push_back(Watch{team, watcher, copy});
		}
		Peer& peer = PeerLocked(team);
		if (peer.dead)
			orphans = MarkDeadLocked(team, peer);
		else
			orphans = EnsureConnectedLocked(team, peer);
	}
	// The I/O thread adopts the new connection (or sends the notice).
	Wake();
	AnswerNoReply(orphans);
	return B_OK;
}

void TeamTransport::StopWatchingTeam(team_id team, const Address& watcher)
{
	auto matches = [&](const Watch& watch) { return watch.Is(team, watcher); };
	std::lock_guard<std::mutex> guard(fMutex);
	std::erase_if(fWatches, matches);
	std::erase_if(fDueNotices, matches);
}

bool TeamTransport::IsWatchedLocked(team_id team) const
{
	return std::any_of(fWatches.begin(), fWatches.end(),
		[&](const Watch& watch) { return watch.team == team; });
}

bool TeamTransport::NeedsConnectionLocked(team_id team, const Peer& peer) const
{
	return !peer.dead && peer.connection == 0 && (!peer.outbox.empty() || IsWatchedLocked(team));
}

void TeamTransport::DropStaleWatches()
{
	std::vector<Address> watchers;
	{
		std::lock_guard<std::mutex> guard(fMutex);
		for (const Watch& watch : fWatches)
			watchers.push_back(watch.watcher);
	}
	// Asked unlocked: the check takes the target registry's lock.
	std::vector<Address> gone;
	for (const Address& watcher : watchers) {
		if (!IsAddressValid(watcher))
			gone.push_back(watcher);
	}
	std::lock_guard<std::mutex> guard(fMutex);
	std::erase_if(fWatches, [&](const Watch& watch) {
		return std::find(gone.begin(), gone.end(), watch.watcher) != gone.end();
	});
}

bool TeamTransport::DeliverNotices()
{
	std::lock_guard<std::mutex> guard(fMutex);
	std::vector<Watch> again;
	for (Watch& due : fDueNotices) {
		status_t status = Deliver(due.watcher, *due.notice, 0);
		// A full queue gets the notice a moment later; a gone watcher never.
		if (status == B_WOULD_BLOCK || status == B_TIMED_OUT)
			again.push_back(std::move(due));
	}
	fDueNotices = std::move(again);
	return !fDueNotices.empty();
}

}  // namespace kit
