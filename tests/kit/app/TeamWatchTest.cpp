// Team watches against real processes: a peer killed without a word is noticed through the
// transport, a team already gone is reported at once, a stopped watch stays silent, and the
// number of watches is bounded by the watchers that still exist.
#include <csignal>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "kit/app/TeamWatch.h"
#include "tests/kit/app/PeerTestSupport.h"

namespace kit::test {
namespace {

constexpr uint32 kNotice = 'gone';

class TeamWatchTest : public PeerTest {
protected:
	void SetUp() override
	{
		PeerTest::SetUp();
		watcher = new RecordingLooper(recorder);   // deletes itself when it quits
		watcher->Run();
	}
	void TearDown() override
	{
		if (watcher != nullptr && watcher->Lock())
			watcher->Quit();
		PeerTest::TearDown();
	}

	static BMessage Notice(int32 index)
	{
		BMessage notice(kNotice);
		notice.AddInt32("index", index);
		return notice;
	}

	Recorder recorder;
	RecordingLooper* watcher = nullptr;
};

TEST_F(TeamWatchTest, APeerKilledWithoutAWordIsNoticed)
{
	pid_t child;
	StartPeerApp(&child);
	// Nothing was ever sent to the peer: the watch itself makes the connection.
	ASSERT_EQ(WatchTeam(child, BMessenger(watcher), Notice(7)), B_OK);
	kill(child, SIGKILL);
	ASSERT_TRUE(recorder.WaitFor(1));
	std::vector<Delivery> got = recorder.Deliveries();
	EXPECT_EQ(got[0].what, kNotice);
	EXPECT_EQ(got[0].index, 7);
	EXPECT_EQ(WaitExit(child), 128 + SIGKILL);
	// Once only.
	ASSERT_EQ(WatchTeam(child, BMessenger(watcher), Notice(8)), B_OK);
	ASSERT_TRUE(recorder.WaitFor(2));
	got = recorder.Deliveries();
	ASSERT_EQ(got.size(), 2u);
	EXPECT_EQ(got[1].index, 8);
}

TEST_F(TeamWatchTest, ATeamAlreadyGoneIsReportedAtOnce)
{
	pid_t child = fork();
	if (child == 0)
		_exit(0);
	ASSERT_EQ(waitpid(child, nullptr, 0), child);
	ASSERT_EQ(WatchTeam(child, BMessenger(watcher), Notice(1)), B_OK);
	ASSERT_TRUE(recorder.WaitFor(1));
	EXPECT_EQ(recorder.Deliveries()[0].index, 1);
}

TEST_F(TeamWatchTest, AStoppedWatchStaysSilent)
{
	pid_t child;
	StartPeerApp(&child);
	Recorder otherRecorder;
	auto* other = new RecordingLooper(otherRecorder);
	other->Run();
	// The stopped watch is the older one: it would be told first.
	ASSERT_EQ(WatchTeam(child, BMessenger(watcher), Notice(1)), B_OK);
	ASSERT_EQ(WatchTeam(child, BMessenger(other), Notice(2)), B_OK);
	StopWatchingTeam(child, BMessenger(watcher));
	kill(child, SIGKILL);
	ASSERT_TRUE(otherRecorder.WaitFor(1));
	EXPECT_EQ(otherRecorder.Deliveries()[0].index, 2);
	EXPECT_TRUE(recorder.Deliveries().empty());
	ASSERT_TRUE(other->Lock());
	other->Quit();
}

TEST_F(TeamWatchTest, WatchesAreBoundedByTheWatchersThatExist)
{
	pid_t child;
	StartPeerApp(&child);
	Recorder manyRecorder;
	auto* many = new RecordingLooper(manyRecorder);
	std::vector<std::unique_ptr<RecordingHandler>> handlers;
	ASSERT_TRUE(many->Lock());
	for (size_t i = 0; i < kMaxTeamWatches; i++) {
		handlers.push_back(std::make_unique<RecordingHandler>(manyRecorder));
		many->AddHandler(handlers.back().get());
	}
	many->Unlock();
	many->Run();
	for (const auto& handler : handlers)
		ASSERT_EQ(WatchTeam(child, BMessenger(handler.get()), Notice(0)), B_OK);
	// Watching again replaces the watch rather than taking another place.
	EXPECT_EQ(WatchTeam(child, BMessenger(handlers[0].get()), Notice(0)), B_OK);
	EXPECT_EQ(WatchTeam(child, BMessenger(watcher), Notice(1)), B_BUSY);

	// Once those watchers are gone their places are free again.
	ASSERT_TRUE(many->Lock());
	for (const auto& handler : handlers)
		many->RemoveHandler(handler.get());
	many->Quit();
	handlers.clear();
	ASSERT_EQ(WatchTeam(child, BMessenger(watcher), Notice(1)), B_OK);
	kill(child, SIGKILL);
	ASSERT_TRUE(recorder.WaitFor(1));
	EXPECT_EQ(recorder.Deliveries()[0].index, 1);
}

TEST_F(TeamWatchTest, RefusesOwnTeamAndRemoteWatchers)
{
	pid_t child;
	BMessenger peer = StartPeerApp(&child);
	EXPECT_EQ(WatchTeam(getpid(), BMessenger(watcher), Notice(0)), B_BAD_VALUE);
	EXPECT_EQ(WatchTeam(0, BMessenger(watcher), Notice(0)), B_BAD_VALUE);
	EXPECT_EQ(WatchTeam(child, peer, Notice(0)), B_BAD_VALUE);
}

}  // namespace
}  // namespace kit::test
