// kez_subscribe_flood: a client of the running Kez that never reads, for the end-to-end tests.
// Usage: kez_subscribe_flood COUNT. It sends COUNT subscription requests (its own messenger,
// answers to its application) from inside ReadyToRun and never returns to its loop: once its
// queue is full the kit stops reading its socket, so every answer and sample Kez sends it
// piles up on Kez's side. Prints "flooded N" (N: requests Kez took within a second each),
// then waits to be killed. Exits 1 when no Kez runs.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/Globals.h"
#include "app/KezMessages.h"
#include "kit/app/Application.h"
#include "kit/app/Message.h"
#include "kit/app/Messenger.h"
#include "kit/app/Roster.h"
#include "kit/kernel/OS.h"

namespace {

class Flood : public BApplication {
public:
	explicit Flood(int count)
		:
		BApplication("application/x-vnd.kez-subscribe-flood"),
		fCount(count)
	{
	}

	void ReadyToRun() override
	{
		team_id team = be_roster->TeamFor(signature);
		status_t status = B_ERROR;
		BMessenger kez(signature, team, &status);
		if (team < 0 || status != B_OK) {
			fprintf(stderr, "kez_subscribe_flood: Kez is not running\n");
			exit(1);
		}
		int sent = 0;
		for (; sent < fCount; sent++) {
			BMessage request(MSG_ADD_MESSENGER);
			request.AddMessenger("Messenger", be_app_messenger);
			if (kez.SendMessage(&request, static_cast<BHandler*>(nullptr), 1000000) != B_OK)
				break;
		}
		printf("flooded %d\n", sent);
		fflush(stdout);
		for (;;)
			snooze(1000000);
	}

private:
	int fCount;
};

}  // namespace

int main(int argc, char** argv)
{
	int count = argc > 1 ? atoi(argv[1]) : 0;
	auto app = std::make_unique<Flood>(count);
	if (app->InitCheck() != B_OK)
		return 2;
	app->Run();
	return 0;
}
