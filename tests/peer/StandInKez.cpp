// kez_stand_in: a Kez for tests whose charts live in another process (the desktop shelf's):
// it takes subscriptions and answers them as Kez does, and sends no sample, so the charts
// attach without an alert and then stay idle. With KIT_PEER_WATCH=<pid> it ends once that
// process is gone, so a test that crashes leaves no stand-in behind.
#include <csignal>
#include <cstdlib>

#include "app/Globals.h"
#include "app/KezMessages.h"
#include "kit/app/Application.h"
#include "kit/app/Message.h"

namespace {

class StandInKez : public BApplication {
public:
	StandInKez() : BApplication(signature) {}

	void ReadyToRun() override
	{
		if (const char* watched = getenv("KIT_PEER_WATCH")) {
			fWatched = atoi(watched);
			SetPulseRate(200000);
		}
	}

	void Pulse() override
	{
		if (fWatched > 0 && kill(fWatched, 0) != 0)
			Quit();
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what != MSG_ADD_MESSENGER && message->what != MSG_REMOVE_MESSENGER) {
			BApplication::MessageReceived(message);
			return;
		}
		if (message->IsSourceWaiting())
			message->SendReply(uint32(0));
	}

private:
	pid_t fWatched = 0;
};

}  // namespace

int main()
{
	StandInKez app;
	if (app.InitCheck() != B_OK)
		return 1;
	app.Run();
	return 0;
}
