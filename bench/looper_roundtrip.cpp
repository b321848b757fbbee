// Round trip of a message between two loopers: A posts to B, B answers with SendReply, A
// receives the answer. Compared with a synchronous SendMessage that waits for the reply
// (one short-lived reply port per call). Reported as time per round trip.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <mutex>

#include "kit/app/Handler.h"
#include "kit/app/Looper.h"
#include "kit/app/Message.h"
#include "kit/app/Messenger.h"

namespace {

constexpr uint32 kGo = 'go!!';
constexpr uint32 kPing = 'ping';
constexpr uint32 kPong = 'pong';
constexpr int kTripsPerBatch = 1000;

class Echo : public BHandler {
public:
	void MessageReceived(BMessage* message) override
	{
		if (message->what == kPing)
			message->SendReply(kPong);
	}
};

// Plays one batch of round trips against `target` each time it gets kGo.
class Player : public BHandler {
public:
	explicit Player(BMessenger target) : fTarget(target) {}

	void MessageReceived(BMessage* message) override
	{
		if (message->what == kGo) {
			fLeft = kTripsPerBatch;
			fTarget.SendMessage(kPing, this);
		} else if (message->what == kPong) {
			if (--fLeft > 0) {
				fTarget.SendMessage(kPing, this);
				return;
			}
			std::lock_guard<std::mutex> guard(fMutex);
			fBatches++;
			fDone.notify_all();
		}
	}

	void WaitForBatch(int64 count)
	{
		std::unique_lock<std::mutex> guard(fMutex);
		fDone.wait(guard, [&] { return fBatches >= count; });
	}

private:
	BMessenger fTarget;
	int fLeft = 0;
	std::mutex fMutex;
	std::condition_variable fDone;
	int64 fBatches = 0;   // guarded by fMutex
};

void QuitLooper(BLooper* looper, BHandler* handler)
{
	if (!looper->Lock())
		return;
	looper->RemoveHandler(handler);
	looper->Quit();
}

void BM_LooperToLooperRoundTrip(benchmark::State& state)
{
	Echo echo;
	auto* echoLooper = new BLooper("echo");
	echoLooper->AddHandler(&echo);
	echoLooper->Run();
	Player player{BMessenger(&echo)};
	auto* playerLooper = new BLooper("player");
	playerLooper->AddHandler(&player);
	playerLooper->Run();
	BMessenger toPlayer(&player);

	int64 batches = 0;
	for (auto _ : state) {
		toPlayer.SendMessage(kGo);
		player.WaitForBatch(++batches);
	}
	state.counters["roundtrip"] = benchmark::Counter(double(batches * kTripsPerBatch),
		benchmark::Counter::kIsRate | benchmark::Counter::kInvert);

	QuitLooper(playerLooper, &player);
	QuitLooper(echoLooper, &echo);
}
BENCHMARK(BM_LooperToLooperRoundTrip)->UseRealTime()->MinTime(0.1);

void BM_SynchronousSendWithReply(benchmark::State& state)
{
	Echo echo;
	auto* echoLooper = new BLooper("echo");
	echoLooper->AddHandler(&echo);
	echoLooper->Run();
	BMessenger target(&echo);
	BMessage ping(kPing);
	BMessage reply;
	for (auto _ : state) {
		target.SendMessage(&ping, &reply);
		benchmark::DoNotOptimize(reply.what);
	}
	state.counters["roundtrip"] = benchmark::Counter(double(state.iterations()),
		benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
	QuitLooper(echoLooper, &echo);
}
BENCHMARK(BM_SynchronousSendWithReply)->UseRealTime()->MinTime(0.1);

}  // namespace

BENCHMARK_MAIN();
