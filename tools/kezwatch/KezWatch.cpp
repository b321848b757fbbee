// The subscription protocol of a detached chart, without the chart (sampler/Subscription.h):
// subscribed at the start, unsubscribed at the end.
#include "tools/kezwatch/KezWatch.h"

#include <cstdio>

#include "app/KezMessages.h"
#include "sampler/Subscription.h"
#include "sampler/Sysinfo.h"
#include "sampler/SysinfoNode.h"
#include "tools/kezwatch/SampleLine.h"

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
	team_id team = -1;
	if (FindKez(false, &kez, &team) != B_OK) {
		Fail("Kez is not running");
		return;
	}
	if (RequestSubscription(kez, be_app_messenger, true) != B_OK) {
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
		(void)RequestSubscription(kez, be_app_messenger, false);
		subscribed = false;
	}
	return true;
}
