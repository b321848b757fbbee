// Team watches: a looper or handler of this team asks to be told when another team has
// ended, as the inter-process transport learns it (the team's socket closed and nobody listens
// there any more). This is how a program hears that a peer died without a word (SIGKILL, a
// crash), where no goodbye message could come. The transport keeps a connection to every
// watched team so that its loss is seen.
//
// Callable from any thread. A notice may already be queued for the watcher when
// StopWatchingTeam returns, so a watcher that watches several teams in turn tells them apart
// by a field it put into each notice.
#pragma once

#include <cstddef>

#include "kit/support/SupportDefs.h"

class BMessage;
class BMessenger;

namespace kit {

// Watches one process may hold at once, over all teams and watchers.
inline constexpr size_t kMaxTeamWatches = 256;

// Once `team` has ended, a copy of `notice` goes to `watcher` (a target in this team), once;
// at once when the team is known to have ended already, or cannot be reached at all. Watching
// the same team with the same watcher again replaces the notice. B_OK; B_BAD_VALUE for a
// watcher in another team or a team that is not another one; B_BUSY when kMaxTeamWatches are
// held by watchers that still exist; B_UNSUPPORTED without a transport (no application).
status_t WatchTeam(team_id team, const BMessenger& watcher, const BMessage& notice);

// Ends the watch (if any) of `watcher` on `team`; a notice not yet handed to the watcher's
// queue is dropped.
void StopWatchingTeam(team_id team, const BMessenger& watcher);

}  // namespace kit
