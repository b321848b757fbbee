// RemoteTransport: the seam through which messages reach loopers of other teams. The
// inter-process transport implements it and registers itself at run time; until one is
// registered, sends to another team fail with B_BAD_PORT_ID and such targets are invalid.
//
// A transport that receives a message for this team hands it to kit::Deliver (Delivery.h)
// with the header's isRemote set.
#pragma once

#include <memory>

#include "kit/app/MessageAddress.h"
#include "kit/support/SupportDefs.h"

class BMessage;

namespace kit {

class RemoteTransport {
public:
	virtual ~RemoteTransport() = default;

	// Sends `message` (its header holds the reply address and whether the sender waits) to
	// `target` in another team, waiting at most `timeout` for the peer to take it. B_OK,
	// B_TIMED_OUT, or B_BAD_PORT_ID when the team or its port is gone. Called from any thread.
	virtual status_t Send(const Address& target, const BMessage& message, bigtime_t timeout) = 0;
	// Whether `target` (in another team) still exists, as far as the transport knows.
	virtual bool IsValid(const Address& target) = 0;

	// Team watches (TeamWatch.h): `watcher` is a target in this team. A transport that cannot
	// tell when a team ends refuses them.
	virtual status_t WatchTeam(team_id team, const Address& watcher, const BMessage& notice)
	{
		return B_UNSUPPORTED;
	}
	virtual void StopWatchingTeam(team_id team, const Address& watcher) {}
};

// Makes `transport` the team's transport (null removes it). Sends already under way keep
// the one they started with.
void SetRemoteTransport(std::shared_ptr<RemoteTransport> transport);
std::shared_ptr<RemoteTransport> CurrentRemoteTransport();

}  // namespace kit
