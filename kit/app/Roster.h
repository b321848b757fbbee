// BRoster: the running applications of this user's session, found by signature or team, and
// starting one by signature. There is no roster server: each application registers itself
// in the runtime folder (RosterEntry.h) and records signature -> executable in the data
// folder (SignatureRegistry.h); every call reads those, so a roster object holds no state.
// Callable from any thread; be_roster exists for the whole process.
#pragma once

#include "kit/app/AppInfo.h"
#include "kit/app/MessageAddress.h"
#include "kit/support/SupportDefs.h"

class BMessage;

class BRoster {
public:
	BRoster() = default;

	// The team that runs `signature` (the oldest, if several do), or -1.
	team_id TeamFor(const char* signature) const;
	bool IsRunning(const char* signature) const;
	// B_OK with *info filled; B_BAD_TEAM_ID when `team` is not a running application.
	status_t GetRunningAppInfo(team_id team, app_info* info) const;
	status_t GetAppInfo(const char* signature, app_info* info) const;

	// Brings the application of `team` to the front: it receives B_APP_ACTIVATED.
	status_t ActivateApp(team_id team) const;

	// Starts the executable recorded for `signature`. `initialMessage` (may be null) is the
	// first message the new application handles, before ReadyToRun. Returns once the new
	// application has run ReadyToRun (or ended), with *team set. When the application runs
	// already and is single or exclusive launch, the message goes to the running one, which
	// is activated, and the result is B_ALREADY_RUNNING. B_LAUNCH_FAILED_APP_NOT_FOUND when
	// no executable is recorded; B_LAUNCH_FAILED when it ended without registering.
	status_t Launch(const char* signature, BMessage* initialMessage = nullptr,
		team_id* team = nullptr) const;
};

extern const BRoster* be_roster;

namespace kit {
// The address of the application object of `signature` (in `team`, or in the team that
// runs it when -1): this team's be_app or a registered application. B_BAD_VALUE when no
// such application runs, B_BAD_TEAM_ID when `team` runs another one.
status_t FindApplicationAddress(const char* signature, team_id team, Address* address);
}  // namespace kit
