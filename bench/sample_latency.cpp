// Latency of one remote MSG_SAMPLE: a manual sampler cycle here, its delivery to a subscriber
// in another team (this binary re-executed with --subscriber), the ghosts it rebuilds there,
// and its short answer back. Side by side, in the same run, the same trip for a plain message
// of the same flattened size, sent to the same subscriber the same way: "ratio_to_plain" is
// the whole sample trip against it, "ratio_delivery_to_plain" the trip without the cycle's
// own time ("cycle_us"), i.e. what the remote form and the ghosts add to the transport. Both
// processes use a private runtime, data and settings folder, so a running Kez is never met.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

#include "app/KezMessages.h"
#include "kit/app/Application.h"
#include "kit/app/LatestOnlySender.h"
#include "kit/app/Message.h"
#include "kit/app/Messenger.h"
#include "kit/kernel/OS.h"
#include "sampler/Sysinfo.h"
#include "sampler/SysinfoNode.h"

extern char** environ;

namespace {

constexpr char kBenchSignature[] = "application/x-vnd.kez-bench-latency";
constexpr char kSubscriberSignature[] = "application/x-vnd.kez-bench-subscriber";
constexpr char kSubscriberMode[] = "--subscriber";
constexpr uint32 kPlain = 'plan';
constexpr uint32 kAnswer = 'answ';
constexpr bigtime_t kTimeout = 5000000;
constexpr auto kAnswerWait = std::chrono::seconds(2);

// The other team: subscribes the way a detached chart does, rebuilds the ghosts of every
// sample and answers each sample or plain message with a short message.
class Subscriber : public BApplication {
public:
	explicit Subscriber(team_id bench) : BApplication(kSubscriberSignature), bench(bench)
	{
		// A bench that dies without a goodbye must not leave this process behind.
		SetPulseRate(200000);
	}

	void ReadyToRun() override
	{
		BMessage request(MSG_ADD_MESSENGER);
		request.AddMessenger("Messenger", be_app_messenger);
		BMessage reply;
		target = BMessenger(kBenchSignature, bench);
		if (target.SendMessage(&request, &reply, kTimeout, kTimeout) != B_OK || reply.what != 0) {
			fprintf(stderr, "subscriber: the subscription was refused\n");
			Quit();
		}
	}

	void Pulse() override
	{
		if (kill(bench, 0) != 0)
			Quit();
	}

	void MessageReceived(BMessage* message) override
	{
		switch (message->what) {
			case MSG_SAMPLE: {
				Sysinfo sysinfo(message);
				SysinfoNode node(message);
				Answer(sysinfo.InitCheck() == B_OK && node.InitCheck() == B_OK);
				return;
			}
			case kPlain:
				Answer(true);
				return;
			case MSG_SYSINFO_GONE:
				Quit();
				return;
		}
		BApplication::MessageReceived(message);
	}

private:
	void Answer(bool good)
	{
		BMessage answer(kAnswer);
		answer.AddBool("good", good);
		target.SendMessage(&answer, static_cast<BHandler*>(nullptr), kTimeout);
	}

	team_id bench;
	BMessenger target;
};

// This team: owns the manual sampler, accepts the subscription as the application does,
// and wakes the benchmark thread for every answer.
class BenchApp : public BApplication {
public:
	BenchApp() : BApplication(kBenchSignature) {}

	void MessageReceived(BMessage* message) override
	{
		switch (message->what) {
			case MSG_ADD_MESSENGER: {
				BMessenger messenger;
				bool added = message->FindMessenger("Messenger", &messenger) == B_OK
					&& sysinfo->AddMessenger(messenger) != B_NO_MEMORY;
				BMessage reply(added ? 0 : 0xFFFFFFFF);
				message->SendReply(&reply, static_cast<BHandler*>(nullptr), kTimeout);
				if (added) {
					subscriber = messenger;   // read by the bench thread after `subscribed`
					subscribed.release();
				}
				return;
			}
			case kAnswer:
				if (!message->GetBool("good", false))
					badAnswers++;
				answers.release();
				return;
		}
		BApplication::MessageReceived(message);
	}

	std::unique_ptr<Sysinfo> sysinfo;
	BMessenger subscriber;
	std::binary_semaphore subscribed{0};
	std::counting_semaphore<> answers{0};
	std::atomic<int> badAnswers{0};
};

BenchApp* sBench = nullptr;

bool AwaitAnswer()
{
	return sBench->answers.try_acquire_for(kAnswerWait);
}

// A message without meaning but with the remote sample's flattened size, so the transport
// does the same work for both.
BMessage PlainLike(const BMessage& sample)
{
	BMessage plain(kPlain);
	plain.AddData("payload", B_RAW_TYPE, "x", 1);   // an empty item may not be added
	ssize_t missing = sample.FlattenedSize() - plain.FlattenedSize() + 1;
	std::string payload(size_t(std::max<ssize_t>(missing, 1)), 'x');
	plain.MakeEmpty();
	plain.AddData("payload", B_RAW_TYPE, payload.data(), ssize_t(payload.size()));
	return plain;
}

// Once, before any run: a lone first node is never sent, and then the history fills up, so
// every measured cycle sends and recycles a node as it does in use.
bool Prime(Sysinfo& sysinfo)
{
	sysinfo.Sample();
	for (int i = 0; i < 2 * sysinfo.NodesToKeep(); i++) {
		sysinfo.Sample();
		if (!AwaitAnswer())
			return false;
	}
	return true;
}

double MicrosSince(std::chrono::steady_clock::time_point start)
{
	return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
		.count();
}

// Medians: the other team's threads share the machine, and a single descheduling costs
// more than a whole trip, so a mean would mostly measure the machine's load.
double Median(std::vector<double>& values)
{
	if (values.empty())
		return 0;
	auto middle = values.begin() + ptrdiff_t(values.size() / 2);
	std::nth_element(values.begin(), middle, values.end());
	return *middle;
}

void BM_SampleLatency(benchmark::State& state)
{
	Sysinfo& sysinfo = *sBench->sysinfo;
	BMessage sample(MSG_SAMPLE);
	sysinfo.GhostArchive(&sample);
	BMessage plain = PlainLike(sample);
	// The same sender as the sampler's: no reply address, never waits for room.
	kit::LatestOnlySender plainSender(sBench->subscriber);

	std::vector<double> trips, cycles, plains;
	for (auto _ : state) {
		// Interleaved so both see the same machine load. The cycle returns once the sample
		// is handed to the transport, so its own share is timed apart.
		auto start = std::chrono::steady_clock::now();
		sysinfo.Sample();
		cycles.push_back(MicrosSince(start));
		bool good = AwaitAnswer();
		trips.push_back(MicrosSince(start));
		start = std::chrono::steady_clock::now();
		good = good && plainSender.Send(plain) == B_OK && AwaitAnswer();
		plains.push_back(MicrosSince(start));
		if (!good) {
			state.SkipWithError("the subscriber did not answer");
			return;
		}
	}
	if (sBench->badAnswers.load() != 0)
		state.SkipWithError("the subscriber could not rebuild a sample");
	std::vector<double> deliveries(trips.size());
	for (size_t i = 0; i < trips.size(); i++)
		deliveries[i] = trips[i] - cycles[i];
	double trip = Median(trips), plainTrip = Median(plains);
	state.counters["sample_us"] = trip;
	state.counters["cycle_us"] = Median(cycles);
	state.counters["delivery_us"] = Median(deliveries);
	state.counters["plain_us"] = plainTrip;
	state.counters["ratio_to_plain"] = trip / plainTrip;
	state.counters["ratio_delivery_to_plain"] = state.counters["delivery_us"] / plainTrip;
	state.counters["sample_bytes"] = double(sample.FlattenedSize());
	state.counters["plain_bytes"] = double(plain.FlattenedSize());
}
BENCHMARK(BM_SampleLatency)->MinTime(0.2)->UseRealTime()->Unit(benchmark::kMicrosecond);

int RunSubscriber(const char* bench)
{
	Subscriber app(team_id(atoi(bench)));
	if (app.InitCheck() != B_OK)
		return 1;
	app.Run();
	return 0;
}

pid_t StartSubscriber()
{
	char self[4096];
	ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
	if (length <= 0)
		return -1;
	self[length] = '\0';
	std::string bench = std::to_string(getpid());
	char* argv[] = {self, const_cast<char*>(kSubscriberMode), bench.data(), nullptr};
	pid_t child = -1;
	if (posix_spawn(&child, self, nullptr, nullptr, argv, environ) != 0)
		return -1;
	return child;
}

// The goodbye normally ends the subscriber; a stuck one is killed.
void Reap(pid_t child)
{
	bigtime_t deadline = system_time() + 3000000;
	while (waitpid(child, nullptr, WNOHANG) == 0) {
		if (system_time() > deadline) {
			kill(child, SIGKILL);
			waitpid(child, nullptr, 0);
			return;
		}
		snooze(10000);
	}
}

int RunBench(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	BenchApp app;
	if (app.InitCheck() != B_OK)
		return 1;
	sBench = &app;
	app.sysinfo = std::make_unique<Sysinfo>(10, Sysinfo::Cycles::kManual);
	app.sysinfo->SetSamplingDelay(0);
	pid_t child = StartSubscriber();
	if (child < 0)
		return 1;

	bool ran = false;
	std::thread runner([&] {
		ran = app.subscribed.try_acquire_for(std::chrono::seconds(10)) && Prime(*app.sysinfo);
		if (ran)
			benchmark::RunSpecifiedBenchmarks();
		else
			fprintf(stderr, "sample_latency: the subscriber did not subscribe or answer\n");
		app.PostMessage(B_QUIT_REQUESTED);
	});
	app.Run();
	runner.join();
	app.sysinfo.reset();   // says goodbye to the subscriber
	Reap(child);
	benchmark::Shutdown();
	sBench = nullptr;
	return ran ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
	if (argc == 3 && strcmp(argv[1], kSubscriberMode) == 0)
		return RunSubscriber(argv[2]);

	char folder[] = "/tmp/kez-bench-XXXXXX";
	if (mkdtemp(folder) == nullptr)
		return 1;
	std::string runtime = std::string(folder) + "/run";
	mkdir(runtime.c_str(), 0700);
	// Inherited by the subscriber, so both meet in the private folder only.
	setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
	setenv("XDG_DATA_HOME", folder, 1);
	setenv("XDG_CONFIG_HOME", folder, 1);
	int result = RunBench(argc, argv);
	std::error_code ignored;
	std::filesystem::remove_all(folder, ignored);
	return result;
}
