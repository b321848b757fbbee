// Round trip of a synchronous SendMessage with reply to a looper of another team (a child
// process reached through the team transport), side by side with the same round trip to a
// looper of this team, and the ratio of the two. The child is forked before any thread
// exists; both processes use a private runtime folder.
#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "kit/app/Application.h"
#include "kit/app/Handler.h"
#include "kit/app/Looper.h"
#include "kit/app/Message.h"
#include "kit/app/Messenger.h"
#include "kit/app/Roster.h"
#include "kit/kernel/OS.h"

namespace {

constexpr uint32 kPing = 'ping';
constexpr char kPeerSignature[] = "application/x-vnd.kez-bench-peer";
constexpr char kSelfSignature[] = "application/x-vnd.kez-bench";

double sRemoteNanoseconds = 0;
double sLocalNanoseconds = 0;
BMessenger sRemote;

class EchoApp : public BApplication {
public:
	EchoApp() : BApplication(kPeerSignature) {}
	void MessageReceived(BMessage* message) override
	{
		if (message->what == kPing)
			message->SendReply(message);
		else
			BApplication::MessageReceived(message);
	}
};

class Echo : public BHandler {
public:
	void MessageReceived(BMessage* message) override
	{
		if (message->what == kPing)
			message->SendReply(message);
	}
};

BMessage Ping(int64 bytes)
{
	BMessage ping(kPing);
	std::string payload(size_t(bytes), 'x');
	ping.AddData("payload", B_RAW_TYPE, payload.data(), ssize_t(payload.size()));
	return ping;
}

void BM_RemoteRoundTrip(benchmark::State& state)
{
	BMessage ping = Ping(state.range(0));
	BMessage reply;
	bigtime_t start = system_time();
	for (auto _ : state) {
		if (sRemote.SendMessage(&ping, &reply, 5000000, 5000000) != B_OK) {
			state.SkipWithError("the peer did not answer");
			break;
		}
	}
	if (state.range(0) == 0)
		sRemoteNanoseconds = double(system_time() - start) * 1000.0 / double(state.iterations());
}
BENCHMARK(BM_RemoteRoundTrip)->Arg(0)->Arg(4096)->UseRealTime()->MinTime(0.1);

void BM_LocalRoundTrip(benchmark::State& state)
{
	Echo echo;
	auto* looper = new BLooper("echo");
	looper->AddHandler(&echo);
	looper->Run();
	BMessenger target(&echo);
	BMessage ping = Ping(state.range(0));
	BMessage reply;
	bigtime_t start = system_time();
	for (auto _ : state)
		target.SendMessage(&ping, &reply);
	if (state.range(0) == 0)
		sLocalNanoseconds = double(system_time() - start) * 1000.0 / double(state.iterations());
	if (looper->Lock()) {
		looper->RemoveHandler(&echo);
		looper->Quit();
	}
}
BENCHMARK(BM_LocalRoundTrip)->Arg(0)->Arg(4096)->UseRealTime()->MinTime(0.1);

}  // namespace

int main(int argc, char** argv)
{
	char folder[] = "/tmp/kez-bench-XXXXXX";
	if (mkdtemp(folder) == nullptr)
		return 1;
	std::string runtime = std::string(folder) + "/run";
	mkdir(runtime.c_str(), 0700);
	setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
	setenv("XDG_DATA_HOME", folder, 1);

	pid_t child = fork();
	if (child == 0) {
		EchoApp app;
		app.Run();
		_exit(0);
	}
	int result = 0;
	{
		BApplication self(kSelfSignature);
		bigtime_t deadline = system_time() + 10000000;
		while (be_roster->TeamFor(kPeerSignature) != child && system_time() < deadline)
			snooze(1000);
		sRemote = BMessenger(kPeerSignature, child);
		benchmark::Initialize(&argc, argv);
		benchmark::RunSpecifiedBenchmarks();
		benchmark::Shutdown();
		if (sLocalNanoseconds > 0)
			printf("remote/local round trip (empty message): %.1f\n",
				sRemoteNanoseconds / sLocalNanoseconds);
		result = sRemote.IsValid() ? 0 : 1;
		sRemote = BMessenger();
	}
	kill(child, SIGTERM);
	waitpid(child, nullptr, 0);
	std::error_code ignored;
	std::filesystem::remove_all(folder, ignored);
	return result;
}
