// BRoster against real processes: finding applications, stale entries, Launch with its
// first message, and single launch (hand-over, and simultaneous starts leaving one).
#include <csignal>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/kit/app/PeerTestSupport.h"

namespace kit::test {
namespace {

using RosterTest = PeerTest;

bool Contains(const std::vector<int32>& values, uint32 value)
{
	return std::find(values.begin(), values.end(), int32(value)) != values.end();
}

TEST_F(RosterTest, FindsRunningApplicationsOnly)
{
	EXPECT_EQ(be_roster->TeamFor(kPeerSignature), -1);
	EXPECT_FALSE(be_roster->IsRunning(kPeerSignature));
	app_info info;
	EXPECT_EQ(be_roster->GetRunningAppInfo(999999, &info), B_BAD_TEAM_ID);
	EXPECT_EQ(be_roster->Launch(kPeerSignature), B_LAUNCH_FAILED_APP_NOT_FOUND);

	// Signatures compare without case, as MIME types do.
	EXPECT_EQ(be_roster->TeamFor("Application/X-Vnd.Kez-IPC-Test"), getpid());
	ASSERT_EQ(be_roster->GetRunningAppInfo(getpid(), &info), B_OK);
	EXPECT_STREQ(info.signature, kTestSignature);
	EXPECT_EQ(info.port, LooperPrivate::PortId(*fApp));

	pid_t child;
	StartPeerApp(&child);
	ASSERT_EQ(be_roster->GetRunningAppInfo(child, &info), B_OK);
	EXPECT_EQ(info.flags, uint32(B_MULTIPLE_LAUNCH));
	status_t result;
	BMessenger wrongTeam(kPeerSignature, getpid(), &result);
	EXPECT_EQ(result, B_BAD_TEAM_ID);
	EXPECT_FALSE(wrongTeam.IsValid());
}

TEST_F(RosterTest, EntriesOfDeadProcessesAreIgnoredAndCleaned)
{
	pid_t child;
	StartPeerApp(&child);
	kill(child, SIGKILL);
	ASSERT_EQ(WaitExit(child), 128 + SIGKILL);
	EXPECT_EQ(be_roster->TeamFor(kPeerSignature), -1);
	EXPECT_NE(access(RosterEntryPath(fFolder, child).c_str(), F_OK), 0);
	EXPECT_NE(access(TeamSocketPath(fFolder, child).c_str(), F_OK), 0);
}

TEST_F(RosterTest, LaunchGivesTheMessageBeforeReadyToRun)
{
	// A first run records the executable for the signature; then nothing runs.
	pid_t first;
	BMessenger peer = StartPeerApp(&first);
	ASSERT_EQ(peer.SendMessage(B_QUIT_REQUESTED), B_OK);
	ASSERT_EQ(WaitExit(first), 0);
	ASSERT_EQ(be_roster->TeamFor(kPeerSignature), -1);

	BMessage launch('lnch');
	launch.AddString("why", "chart");
	team_id team = -1;
	ASSERT_EQ(be_roster->Launch(kPeerSignature, &launch, &team), B_OK);
	ASSERT_GT(team, 0);
	EXPECT_EQ(be_roster->TeamFor(kPeerSignature), team);
	// Launch returns once the application is ready, so its first request is served.
	BMessage status = Status(BMessenger(kPeerSignature, team));
	std::vector<int32> whats = Int32s(status, "whats");
	ASSERT_GE(status.GetInt32("ready", -1), 1);
	EXPECT_EQ(whats[0], int32('lnch'));
}

TEST_F(RosterTest, SecondStartHandsOverAndExits)
{
	const char* signature = "application/x-vnd.kez-single";
	pid_t first = StartPeer({"--single", signature});
	ASSERT_TRUE(WaitForTeam(signature, first));
	pid_t second = StartPeer({"--single", signature, "hello"});
	EXPECT_EQ(WaitExit(second), 0);
	EXPECT_EQ(be_roster->TeamFor(signature), first);

	BMessenger running(signature);
	std::vector<std::string> argv;
	std::vector<int32> whats;
	ASSERT_TRUE(WaitUntil([&] {
		BMessage status = Status(running);
		whats = Int32s(status, "whats");
		return Contains(whats, B_APP_ACTIVATED);
	}));
	BMessage status = Status(running);
	const char* argument;
	for (int32 i = 0; status.FindString("argv", i, &argument) == B_OK; i++)
		argv.emplace_back(argument);
	EXPECT_NE(std::find(argv.begin(), argv.end(), "hello"), argv.end());
}

TEST_F(RosterTest, SimultaneousStartsLeaveExactlyOne)
{
	const char* signature = "application/x-vnd.kez-race";
	std::vector<pid_t> starts;
	for (int i = 0; i < 4; i++)
		starts.push_back(StartPeer({"--single", signature}));
	std::vector<pid_t> ended;
	ASSERT_TRUE(WaitUntil([&] {
		for (pid_t start : starts) {
			int status;
			if (std::find(ended.begin(), ended.end(), start) == ended.end()
				&& waitpid(start, &status, WNOHANG) == start) {
				EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
				ended.push_back(start);
			}
		}
		return ended.size() == starts.size() - 1;
	}));
	for (pid_t start : ended)
		std::erase(fChildren, start);
	team_id running = be_roster->TeamFor(signature);
	EXPECT_NE(std::find(starts.begin(), starts.end(), running), starts.end());
	EXPECT_EQ(std::find(ended.begin(), ended.end(), running), ended.end());
	EXPECT_EQ(LiveRosterEntries(fFolder).size(), 2u);   // the survivor and this test
}

}  // namespace
}  // namespace kit::test
