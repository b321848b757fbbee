// The remote subscription request. A reply of B_NO_REPLY (Kez dropped the request, or ended
// before answering) is a refusal like any what other than 0.
#include "sampler/Subscription.h"

#include "app/Globals.h"
#include "app/KezMessages.h"
#include "kit/app/Message.h"
#include "kit/app/Messenger.h"
#include "kit/app/Roster.h"

status_t FindKez(bool launch, BMessenger* kez, team_id* team)
{
	team_id found = be_roster->TeamFor(signature);
	if (found < 0) {
		if (!launch)
			return B_NAME_NOT_FOUND;
		BMessage launchMessage(MSG_START_MINIMIZED);
		status_t status = be_roster->Launch(signature, &launchMessage, &found);
		// Started by someone else meanwhile: that one serves as well.
		if (status != B_OK && status != B_ALREADY_RUNNING)
			return status;
	}
	status_t status = B_OK;
	BMessenger messenger(signature, found, &status);
	if (status != B_OK)
		return status;
	*kez = messenger;
	*team = found;
	return B_OK;
}

status_t RequestSubscription(const BMessenger& kez, const BMessenger& subscriber, bool subscribe)
{
	BMessage request(subscribe ? MSG_ADD_MESSENGER : MSG_REMOVE_MESSENGER);
	if (request.AddMessenger("Messenger", subscriber) != B_OK)
		return B_NO_MEMORY;
	BMessage reply;
	status_t status = kez.SendMessage(&request, &reply, kSubscriptionTimeout,
		kSubscriptionTimeout);
	if (status != B_OK)
		return status;
	return reply.what == 0 ? B_OK : B_ERROR;
}
