// Messengers to another team (a kit_peer process): order (also from several threads, with
// frames larger than the socket takes at once), sends that leave without waking the
// transport's thread, replies and both time-outs, a messenger travelling inside a message,
// and validity once the peer or its handler is gone.
#include <dirent.h>
#include <sys/wait.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "kit/app/RemoteTransport.h"
#include "kit/app/TeamTransport.h"
#include "kit/app/TeamTransportLimits.h"
#include "tests/kit/app/PeerTestSupport.h"

namespace kit::test {
namespace {

using TeamMessengerTest = PeerTest;

TEST_F(TeamMessengerTest, AsynchronousSendsArriveInOrder)
{
	BMessenger peer = StartPeerApp();
	ASSERT_TRUE(peer.IsValid());
	EXPECT_FALSE(peer.IsTargetLocal());
	constexpr int32 kCount = 300;   // more than a looper queue and an outbox hold
	for (int32 i = 0; i < kCount; i++) {
		BMessage note('note');
		note.AddInt32("index", i);
		ASSERT_EQ(peer.SendMessage(&note, static_cast<BHandler*>(nullptr)), B_OK);
	}
	std::vector<int32> indices;
	ASSERT_TRUE(WaitUntil([&] {
		indices = Int32s(Status(peer), "indices");
		return indices.size() >= size_t(kCount);
	}));
	for (int32 i = 0; i < kCount; i++)
		ASSERT_EQ(indices[size_t(i)], i);
}

// Senders on several threads, frames small and larger than the socket takes at once: a large
// one is written in part by its sender and finished by the transport's thread, and whatever
// follows it must wait for that. Each thread's messages arrive whole and in its order.
TEST_F(TeamMessengerTest, ConcurrentSendsOfEverySizeArriveWholeAndInOrder)
{
	BMessenger peer = StartPeerApp();
	ASSERT_TRUE(peer.IsValid());
	const size_t sizes[] = {16, 300000, 16, 16, 90000, 700000, 16};
	constexpr int32 kThreads = 4;
	constexpr int32 kEach = 14;
	std::vector<std::thread> senders;
	std::atomic<int32> failures{0};
	for (int32 t = 0; t < kThreads; t++) {
		senders.emplace_back([&, t] {
			for (int32 i = 0; i < kEach; i++) {
				BMessage note('note');
				note.AddInt32("index", t * 1000 + i);
				std::vector<char> payload(sizes[size_t(i + t) % std::size(sizes)], char('a' + t));
				note.AddData("payload", B_RAW_TYPE, payload.data(), ssize_t(payload.size()));
				if (peer.SendMessage(&note, static_cast<BHandler*>(nullptr)) != B_OK)
					failures++;
			}
		});
	}
	for (std::thread& sender : senders)
		sender.join();
	EXPECT_EQ(failures.load(), 0);
	std::vector<int32> indices;
	ASSERT_TRUE(WaitUntil([&] {
		indices = Int32s(Status(peer), "indices");
		return indices.size() >= size_t(kThreads * kEach);
	}));
	EXPECT_EQ(indices.size(), size_t(kThreads * kEach));
	std::vector<int32> next(kThreads, 0);
	for (int32 index : indices) {
		int32 thread = index / 1000;
		ASSERT_TRUE(thread >= 0 && thread < kThreads) << index;
		EXPECT_EQ(index % 1000, next[size_t(thread)]) << "thread " << thread;
		next[size_t(thread)] = index % 1000 + 1;
	}
	// The peer read every frame whole: it still answers.
	EXPECT_TRUE(peer.IsValid());
}

// Voluntary context switches of this process's thread named `name`, or -1.
int64 ThreadWakeups(const char* name)
{
	DIR* tasks = opendir("/proc/self/task");
	int64 found = -1;
	while (dirent* entry = tasks != nullptr ? readdir(tasks) : nullptr) {
		std::string base = std::string("/proc/self/task/") + entry->d_name;
		std::ifstream comm(base + "/comm");
		std::string line;
		if (!std::getline(comm, line) || line != name)
			continue;
		std::ifstream status(base + "/status");
		while (std::getline(status, line)) {
			if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
				found = std::stoll(line.substr(line.find(':') + 1));
		}
	}
	if (tasks != nullptr)
		closedir(tasks);
	return found;
}

// A peer that reads what it gets: messages go out from their senders' threads, one at a time,
// and the transport's thread sleeps. That is what a sample to another process costs.
TEST_F(TeamMessengerTest, SendsToAPeerThatKeepsUpLeaveWithoutWakingTheTransport)
{
	BMessenger peer = StartPeerApp();
	ASSERT_EQ(Status(peer).what, uint32('stat'));   // both connections made and quiet
	snooze(50000);
	int64 before = ThreadWakeups("team transport");
	ASSERT_GE(before, 0);
	constexpr int32 kCount = 25;
	for (int32 i = 0; i < kCount; i++) {
		BMessage note('note');
		note.AddInt32("index", i);
		ASSERT_EQ(peer.SendMessage(&note, static_cast<BHandler*>(nullptr), 0), B_OK);
		snooze(4000);
	}
	int64 woke = ThreadWakeups("team transport") - before;
	EXPECT_LE(woke, 3) << "the transport's thread woke for the sends";
	std::vector<int32> indices = Int32s(Status(peer), "indices");
	ASSERT_EQ(indices.size(), size_t(kCount));
	for (int32 i = 0; i < kCount; i++)
		EXPECT_EQ(indices[size_t(i)], i);
}

TEST_F(TeamMessengerTest, SynchronousSendGetsTheReply)
{
	pid_t child;
	BMessenger peer = StartPeerApp(&child);
	BMessage ping('ping');
	ping.AddInt32("index", 42);
	BMessage reply;
	ASSERT_EQ(peer.SendMessage(&ping, &reply, 5000000, 5000000), B_OK);
	EXPECT_EQ(reply.what, uint32('pong'));
	EXPECT_EQ(reply.GetInt32("team", -1), child);
	EXPECT_EQ(reply.GetInt32("index", -1), 42);
	EXPECT_TRUE(reply.IsSourceRemote());
	EXPECT_TRUE(reply.IsReply());
}

TEST_F(TeamMessengerTest, ReplyTimeOut)
{
	BMessenger peer = StartPeerApp();
	BMessage hold('hold');
	BMessage reply;
	bigtime_t start = system_time();
	EXPECT_EQ(peer.SendMessage(&hold, &reply, 5000000, 200000), B_TIMED_OUT);
	EXPECT_GE(system_time() - start, 200000);
}

// 64 KiB of payload.
BMessage FillMessage()
{
	BMessage fill('fill');
	std::vector<char> payload(64 << 10, 'x');
	fill.AddData("payload", B_RAW_TYPE, payload.data(), ssize_t(payload.size()));
	return fill;
}

// Holds the peer's looper for 3 s and sends `fill` until a send times out: the peer's queue,
// both sockets and the outbox are full then.
bool StallAndFill(BMessenger& peer, BMessage fill)
{
	BMessage stall('stal');
	stall.AddInt64("usecs", 3000000);
	if (peer.SendMessage(&stall, static_cast<BHandler*>(nullptr)) != B_OK)
		return false;
	status_t status = B_OK;
	for (int i = 0; i < 2000 && status == B_OK; i++)
		status = peer.SendMessage(&fill, static_cast<BHandler*>(nullptr), 100000);
	return status == B_TIMED_OUT;
}

// A stalled peer pushes back: once its queue, the socket and the outbox are full, a timed
// send gives up after its time-out, one with time-out 0 at once, synchronous or not.
TEST_F(TeamMessengerTest, DeliveryTimeOutWhenThePeerStalls)
{
	BMessenger peer = StartPeerApp();
	BMessage fill = FillMessage();
	ASSERT_TRUE(StallAndFill(peer, fill));
	EXPECT_EQ(peer.SendMessage(&fill, static_cast<BHandler*>(nullptr), 0), B_WOULD_BLOCK);
	BMessage reply;
	EXPECT_EQ(peer.SendMessage(&fill, &reply, 100000, 1000000), B_TIMED_OUT);
	// Once the stall ends the peer drains everything and serves again.
	BMessage ping('ping');
	EXPECT_EQ(peer.SendMessage(&ping, &reply, 20000000, 20000000), B_OK);
	EXPECT_EQ(reply.what, uint32('pong'));
}

TEST_F(TeamMessengerTest, MessengerInsideAMessageReachesBack)
{
	BMessenger peer = StartPeerApp();
	Recorder recorder;
	std::vector<BMessage> echoes;
	bool cameFromAnotherTeam = false;
	std::mutex mutex;
	auto* looper = new RecordingLooper(recorder);
	looper->onMessage = [&](BMessage* message) {
		std::lock_guard<std::mutex> guard(mutex);
		echoes.push_back(*message);
		cameFromAnotherTeam = message->IsSourceRemote();
	};
	looper->Run();

	BMessage echo('echo');
	echo.AddMessenger("Messenger", BMessenger(looper));
	echo.AddInt32("index", 7);
	echo.AddPointer("pointer", looper);   // must not cross
	BMessage reply;
	ASSERT_EQ(peer.SendMessage(&echo, static_cast<BHandler*>(nullptr)), B_OK);
	// The recorder hears of a message before onMessage stores it.
	ASSERT_TRUE(recorder.WaitFor(1));
	ASSERT_TRUE(WaitUntil([&] {
		std::lock_guard<std::mutex> guard(mutex);
		return !echoes.empty();
	}));
	{
		std::lock_guard<std::mutex> guard(mutex);
		EXPECT_EQ(echoes[0].what, uint32('echd'));
		EXPECT_EQ(echoes[0].GetInt32("index", -1), 7);
		EXPECT_FALSE(echoes[0].GetBool("had pointer", true));
		EXPECT_TRUE(echoes[0].GetBool("remote", false));
		EXPECT_TRUE(cameFromAnotherTeam);
	}
	looper->Lock();
	looper->Quit();
}

TEST_F(TeamMessengerTest, KilledPeerTurnsInvalidAndAnswersWaitingSenders)
{
	pid_t child;
	BMessenger peer = StartPeerApp(&child);
	ASSERT_TRUE(peer.IsValid());
	// A synchronous send without a reply time-out must not hang on a dead peer.
	auto waiting = std::async(std::launch::async, [&] {
		BMessage hold('hold');
		BMessage reply;
		status_t status = peer.SendMessage(&hold, &reply);
		return std::make_pair(status, reply.what);
	});
	ASSERT_TRUE(WaitUntil([&] {
		std::vector<int32> whats = Int32s(Status(peer), "whats");
		return std::find(whats.begin(), whats.end(), int32('hold')) != whats.end();
	}));
	kill(child, SIGKILL);
	ASSERT_EQ(WaitExit(child), 128 + SIGKILL);
	ASSERT_EQ(waiting.wait_for(kDeadline), std::future_status::ready);
	auto [status, what] = waiting.get();
	EXPECT_EQ(status, B_OK);
	EXPECT_EQ(what, uint32(B_NO_REPLY));
	EXPECT_TRUE(WaitUntil([&] { return !peer.IsValid(); }));
	EXPECT_EQ(peer.SendMessage('ping'), B_BAD_PORT_ID);
}

TEST_F(TeamMessengerTest, TargetsThatNeverExistedAreInvalid)
{
	BMessenger nobody = MessengerPrivate::FromAddress(Address{999999, 1, kPreferredToken});
	EXPECT_FALSE(nobody.IsValid());
	EXPECT_EQ(nobody.SendMessage('ping'), B_BAD_PORT_ID);
	status_t result;
	BMessenger bySignature("application/x-vnd.kez-nobody", -1, &result);
	EXPECT_EQ(result, B_BAD_VALUE);
	EXPECT_FALSE(bySignature.IsValid());
}

// A peer can name any team in a messenger or a reply address; asking about a hundred thousand
// that never ran leaves no more state than a few, and a live peer is still served.
TEST_F(TeamMessengerTest, TeamsThatNeverExistedAreNotKeptForGood)
{
	BMessenger peer = StartPeerApp();
	ASSERT_TRUE(peer.IsValid());
	auto transport = std::dynamic_pointer_cast<TeamTransport>(CurrentRemoteTransport());
	ASSERT_NE(transport, nullptr);
	// Beyond any pid_max, so no process can answer.
	for (team_id team = 5000000; team < 5100000; team++) {
		BMessenger nobody = MessengerPrivate::FromAddress(Address{team, 1, kPreferredToken});
		ASSERT_FALSE(nobody.IsValid());
		if (team % 1000 == 0) {
			ASSERT_EQ(nobody.SendMessage('ping'), B_BAD_PORT_ID);
		}
	}
	EXPECT_LE(transport->CountKnownTeams(), kMaxKnownTeams);
	BMessage ping('ping');
	BMessage reply;
	ASSERT_EQ(peer.SendMessage(&ping, &reply, 5000000, 5000000), B_OK);
	EXPECT_EQ(reply.what, uint32('pong'));
}

TEST_F(TeamMessengerTest, RemovedHandlerTurnsInvalid)
{
	BMessenger peer = StartPeerApp();
	BMessage request('hndl');
	BMessage reply;
	ASSERT_EQ(peer.SendMessage(&request, &reply, 5000000, 5000000), B_OK);
	BMessenger extra;
	ASSERT_EQ(reply.FindMessenger("Messenger", &extra), B_OK);
	EXPECT_TRUE(extra.IsValid());
	EXPECT_EQ(extra.Team(), peer.Team());

	BMessage remove('rmhd');
	ASSERT_EQ(peer.SendMessage(&remove, &reply, 5000000, 5000000), B_OK);
	// The peer answers a message for the removed handler with an error frame; a waiting
	// sender hears B_NO_REPLY.
	BMessage ping('ping');
	ASSERT_EQ(extra.SendMessage(&ping, &reply, 5000000, 5000000), B_OK);
	EXPECT_EQ(reply.what, uint32(B_NO_REPLY));
	EXPECT_TRUE(WaitUntil([&] { return !extra.IsValid(); }));
	EXPECT_EQ(extra.SendMessage('ping'), B_BAD_HANDLER);
	EXPECT_TRUE(peer.IsValid());
}

}  // namespace
}  // namespace kit::test
