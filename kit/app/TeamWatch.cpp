// Team watches go to the registered transport, which knows the connections.
#include "kit/app/TeamWatch.h"

#include "kit/app/Delivery.h"
#include "kit/app/Messenger.h"
#include "kit/app/RemoteTransport.h"

namespace kit {

status_t WatchTeam(team_id team, const BMessenger& watcher, const BMessage& notice)
{
	const Address& address = MessengerPrivate::GetAddress(watcher);
	if (team <= 0 || team == CurrentTeam() || !watcher.IsTargetLocal())
		return B_BAD_VALUE;
	std::shared_ptr<RemoteTransport> transport = CurrentRemoteTransport();
	if (transport == nullptr)
		return B_UNSUPPORTED;
	return transport->WatchTeam(team, address, notice);
}

void StopWatchingTeam(team_id team, const BMessenger& watcher)
{
	if (std::shared_ptr<RemoteTransport> transport = CurrentRemoteTransport())
		transport->StopWatchingTeam(team, MessengerPrivate::GetAddress(watcher));
}

}  // namespace kit
