// kit_peer: a tiny kit application that the inter-process tests start as their other team.
// Usage: kit_peer [--single] [signature [arguments...]]; without a signature it runs as
// application/x-vnd.kez-peer (the signature tests launch through the roster). It records
// what reaches it and answers a few requests:
//   'ping' -> reply 'pong' with "team" and the request's "index"
//   'note' -> records "index" (order checks)
//   'echo' -> sends 'echd' with "index", "had pointer", "remote" and "source" (the sending
//             team) to the messenger "Messenger"
//   'hold' -> keeps the message unanswered (reply time-outs)
//   'stal' -> blocks its loop for "usecs" microseconds (delivery time-outs)
//   'hndl' -> replies with "Messenger" to a new handler; 'rmhd' removes that handler
//   'stat' -> reply with "whats" (everything recorded), "ready" (how many came before
//             ReadyToRun), "argv" and "indices"
// With KIT_PEER_WATCH=<pid> in its environment (inherited by peers the roster launches) it
// ends by itself once that process is gone, so a test that crashes leaves no peer behind.
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "kit/app/AppInfo.h"
#include "kit/app/Application.h"
#include "kit/app/Handler.h"
#include "kit/app/Message.h"
#include "kit/app/Messenger.h"
#include "kit/kernel/OS.h"

namespace {

class PeerApp : public BApplication {
public:
	PeerApp(const char* signature, uint32 flags) : BApplication(signature, flags) {}
	~PeerApp() override
	{
		if (fExtra != nullptr && Lock()) {
			RemoveHandler(fExtra.get());
			Unlock();
		}
	}

	void ReadyToRun() override
	{
		fReady = int32(fWhats.size());
		if (const char* watched = getenv("KIT_PEER_WATCH")) {
			fWatched = atoi(watched);
			SetPulseRate(200000);
		}
	}

	void Pulse() override
	{
		if (fWatched > 0 && kill(fWatched, 0) != 0)
			_exit(0);
	}

	void ArgvReceived(int32 argc, char** argv) override
	{
		fWhats.push_back(int32(B_ARGV_RECEIVED));
		for (int32 i = 0; i < argc; i++)
			fArgv.emplace_back(argv[i]);
	}

	void MessageReceived(BMessage* message) override
	{
		switch (message->what) {
			case 'ping':
			{
				BMessage reply('pong');
				reply.AddInt32("team", int32(getpid()));
				reply.AddInt32("index", message->GetInt32("index", -1));
				message->SendReply(&reply);
				return;
			}
			case 'stat':
				SendStatus(message);
				return;
		}
		fWhats.push_back(int32(message->what));
		switch (message->what) {
			case 'note':
				fIndices.push_back(message->GetInt32("index", -1));
				break;
			case 'echo':
			{
				BMessenger back;
				if (message->FindMessenger("Messenger", &back) != B_OK)
					break;
				BMessage echo('echd');
				echo.AddInt32("index", message->GetInt32("index", -1));
				echo.AddBool("had pointer", message->HasPointer("pointer"));
				echo.AddBool("remote", message->IsSourceRemote());
				echo.AddInt32("source", int32(message->SourceTeam()));
				back.SendMessage(&echo);
				break;
			}
			case 'hold':
				fHeld.emplace_back(DetachCurrentMessage());
				break;
			case 'stal':
				snooze(message->GetInt64("usecs", 0));
				break;
			case 'hndl':
			{
				fExtra = std::make_unique<BHandler>("extra");
				AddHandler(fExtra.get());
				BMessage reply('hndl');
				reply.AddMessenger("Messenger", BMessenger(fExtra.get()));
				message->SendReply(&reply);
				break;
			}
			case 'rmhd':
				if (fExtra != nullptr)
					RemoveHandler(fExtra.get());
				fExtra.reset();
				message->SendReply('done');
				break;
			default:
				BApplication::MessageReceived(message);
				break;
		}
	}

private:
	void SendStatus(BMessage* message)
	{
		BMessage reply('stat');
		for (int32 what : fWhats)
			reply.AddInt32("whats", what);
		reply.AddInt32("ready", fReady);
		for (const std::string& argument : fArgv)
			reply.AddString("argv", argument);
		for (int32 index : fIndices)
			reply.AddInt32("indices", index);
		message->SendReply(&reply);
	}

	std::vector<int32> fWhats;
	int32 fReady = -1;
	std::vector<std::string> fArgv;
	std::vector<int32> fIndices;
	std::vector<std::unique_ptr<BMessage>> fHeld;
	std::unique_ptr<BHandler> fExtra;
	pid_t fWatched = -1;
};

}  // namespace

int main(int argc, char** argv)
{
	uint32 flags = B_MULTIPLE_LAUNCH;
	int next = 1;
	if (next < argc && strcmp(argv[next], "--single") == 0) {
		flags = B_SINGLE_LAUNCH;
		next++;
	}
	const char* signature = next < argc ? argv[next] : "application/x-vnd.kez-peer";
	auto app = std::make_unique<PeerApp>(signature, flags);
	if (app->InitCheck() != B_OK)
		return 2;
	app->Run();
	app.reset();
	return 0;
}
