// The subscription protocol of a detached chart, without the chart: MSG_ADD_MESSENGER with
// our messenger and 5-second time-outs, a reply of 0 for success; MSG_REMOVE_MESSENGER at
// the end.
#include "tools/kezwatch/KezWatch.h"

#include <cstdio>

#include "app/Globals.h"
#include "app/KezMessages.h"
#include "kit/app/Roster.h"
#include "sampler/Sysinfo.h"
#include "sampler/SysinfoNode.h"
#include "tools/kezwatch/SampleLine.h"

namespace {

constexpr bigtime_t kTimeout = 5000000;

}  // namespace

KezWatch::KezWatch()
	:
	BApplication("application/x-vnd.ovu-kezwatch")
{
	SetPulseRate(1000000);
}

void KezWatch::Pulse()
{
	if (subscribed && !kez.IsValid()) {
		subscribed = false;
		Fail("Kez has gone away without a word");
	}
}

void KezWatch::ReadyToRun()
{
	team_id team = be_roster->TeamFor(signature);
	if (team < 0) {
		Fail("Kez is not running");
		return;
	}
	status_t status = B_OK;
	kez = BMessenger(signature, team, &status);
	BMessage request(MSG_ADD_MESSENGER);
	request.AddMessenger("Messenger", be_app_messenger);
	BMessage reply;
	if (status != B_OK || kez.SendMessage(&request, &reply, kTimeout, kTimeout) != B_OK
		|| reply.what != 0) {
		Fail("Kez did not accept the subscription");
		return;
	}
	subscribed = true;
}

void KezWatch::Fail(const char* why)
{
	fprintf(stderr, "kezwatch: %s.\n", why);
	exitStatus = 1;
	Quit();
}

void KezWatch::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case MSG_SAMPLE: {
			Sysinfo sysinfo(message);
			SysinfoNode node(message);
			if (sysinfo.InitCheck() != B_OK || node.InitCheck() != B_OK)
				return;   // not a sample we can read
			printf("%s\n", FormatSampleLine(sysinfo, node).c_str());
			fflush(stdout);
			return;
		}
		case MSG_SYSINFO_GONE:
			printf("Kez has stopped sampling.\n");
			fflush(stdout);
			subscribed = false;   // nothing left to leave
			Quit();
			return;
	}
	BApplication::MessageReceived(message);
}

bool KezWatch::QuitRequested()
{
	if (subscribed) {
		BMessage request(MSG_REMOVE_MESSENGER);
		request.AddMessenger("Messenger", be_app_messenger);
		BMessage reply;
		kez.SendMessage(&request, &reply, kTimeout, kTimeout);
		subscribed = false;
	}
	return true;
}
