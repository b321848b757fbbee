// BRoster's look-ups: everything is read from the roster entries at each call.
#include "kit/app/Roster.h"

#include <cstring>
#include <strings.h>

#include "kit/app/AppDefs.h"
#include "kit/app/Application.h"
#include "kit/app/Delivery.h"
#include "kit/app/Message.h"
#include "kit/app/RosterEntry.h"
#include "kit/app/RuntimeFolder.h"

namespace {

const BRoster sRoster;

void FillInfo(const kit::RosterEntry& entry, app_info* info)
{
	*info = app_info();
	info->thread = entry.thread;
	info->team = entry.team;
	info->port = entry.port;
	info->flags = entry.flags;
	strncpy(info->signature, entry.signature.c_str(), sizeof(info->signature) - 1);
	(void)get_ref_for_path(entry.executable.c_str(), &info->ref);
}

}  // namespace

const BRoster* be_roster = &sRoster;

team_id BRoster::TeamFor(const char* signature) const
{
	std::string folder;
	if (signature == nullptr || kit::GetRuntimeFolder(&folder, false) != B_OK)
		return -1;
	for (const kit::RosterEntry& entry : kit::LiveRosterEntries(folder)) {
		if (strcasecmp(entry.signature.c_str(), signature) == 0)
			return entry.team;
	}
	return -1;
}

bool BRoster::IsRunning(const char* signature) const
{
	return TeamFor(signature) >= 0;
}

status_t BRoster::GetRunningAppInfo(team_id team, app_info* info) const
{
	if (info == nullptr)
		return B_BAD_VALUE;
	std::string folder;
	kit::RosterEntry entry;
	if (kit::GetRuntimeFolder(&folder, false) != B_OK
		|| kit::FindRosterEntry(folder, team, &entry) != B_OK)
		return B_BAD_TEAM_ID;
	FillInfo(entry, info);
	return B_OK;
}

status_t BRoster::GetAppInfo(const char* signature, app_info* info) const
{
	team_id team = TeamFor(signature);
	if (team < 0)
		return B_ERROR;
	return GetRunningAppInfo(team, info);
}

status_t BRoster::ActivateApp(team_id team) const
{
	app_info info;
	status_t status = GetRunningAppInfo(team, &info);
	if (status != B_OK)
		return status;
	// The kit raises no window for it: the message reaches the application's MessageReceived,
	// which decides what coming to the front shows.
	BMessage activated(B_APP_ACTIVATED);
	activated.AddBool("active", true);
	return kit::Deliver(kit::Address{team, info.port, kit::kPreferredToken}, activated,
		5000000);
}

namespace kit {

status_t FindApplicationAddress(const char* signature, team_id team, Address* address)
{
	if (signature == nullptr)
		return B_BAD_VALUE;
	if (be_app != nullptr && (team < 0 || team == CurrentTeam())
		&& strcasecmp(signature, be_app->Signature()) == 0) {
		*address = MessengerPrivate::GetAddress(be_app_messenger);
		return B_OK;
	}
	if (team < 0)
		team = be_roster->TeamFor(signature);
	app_info info;
	if (team < 0 || be_roster->GetRunningAppInfo(team, &info) != B_OK)
		return B_BAD_VALUE;
	if (strcasecmp(info.signature, signature) != 0)
		return B_BAD_TEAM_ID;
	*address = Address{team, info.port, kPreferredToken};
	return B_OK;
}

}  // namespace kit
