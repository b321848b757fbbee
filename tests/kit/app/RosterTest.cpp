// BRoster against real processes: finding applications, stale entries, Launch with its
// first message, and single launch (hand-over, and simultaneous starts leaving one).
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "kit/app/SignatureRegistry.h"
#include "kit/storage/ReplaceFile.h"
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

// Entries that name a process which is not a kit application of ours, written as well as a
// forger could (the real start time, our own executable): none counts as running.
TEST_F(RosterTest, EntriesOfProcessesThatAreNotOurApplicationsAreStale)
{
	const char* signature = "application/x-vnd.kez-forged";
	pid_t sleeper = fork();
	if (sleeper == 0) {
		execlp("sleep", "sleep", "60", static_cast<char*>(nullptr));
		_exit(127);
	}
	fChildren.push_back(sleeper);
	ASSERT_TRUE(WaitUntil([&] {
		std::ifstream comm("/proc/" + std::to_string(sleeper) + "/comm");
		std::string name;
		return std::getline(comm, name) && name == "sleep";
	}));
	struct stat self;
	ASSERT_EQ(stat("/proc/self/exe", &self), 0);
	const struct {
		const char* name;
		team_id team;
		int64 startDelta;
	} cases[] = {
		{"pid 1", 1, 0},
		{"a process of ours that is no kit application", sleeper, 0},
		{"a reused process id", sleeper, 1},
	};
	for (const auto& each : cases) {
		SCOPED_TRACE(each.name);
		RosterEntry entry;
		entry.signature = signature;
		entry.team = each.team;
		entry.port = 1;
		entry.thread = each.team;
		entry.executable = "/proc/self/exe";
		entry.device = self.st_dev;
		entry.node = self.st_ino;
		entry.startTime = ProcessStartTime(each.team) + each.startDelta;
		entry.ready = true;
		ASSERT_GT(entry.startTime, 0);
		ASSERT_EQ(entry.Write(fFolder), B_OK);
		EXPECT_EQ(be_roster->TeamFor(signature), -1);
		app_info info;
		EXPECT_EQ(be_roster->GetRunningAppInfo(each.team, &info), B_BAD_TEAM_ID);
		EXPECT_NE(access(RosterEntryPath(fFolder, each.team).c_str(), F_OK), 0)
			<< "the stale entry was left";
	}
	// Our own entry, with the same fields of a real process, does count.
	EXPECT_EQ(be_roster->TeamFor(kTestSignature), getpid());
}

// A link planted where an entry or a registry record is written aside: the write goes
// through, and the file the link names is never touched.
TEST_F(RosterTest, LinksAtTheTemporaryNamesAreNeverFollowed)
{
	std::string outside = fTemp.Child("outside");
	{
		std::ofstream file(outside);
		file << "keep me";
	}
	const char* signature = "application/x-vnd.kez-link";
	std::string record = fTemp.Child("data") + "/kez/applications/application%2fx-vnd.kez-link";
	ASSERT_EQ(RecordSignature(signature, "/bin/true"), B_OK);   // makes the folder
	RosterEntry entry;
	ASSERT_EQ(FindRosterEntry(fFolder, getpid(), &entry), B_OK);
	for (const std::string& path : {RosterEntryPath(fFolder, getpid()), record}) {
		SCOPED_TRACE(path);
		ASSERT_EQ(symlink(outside.c_str(), ReplacementPath(path).c_str()), 0);
	}
	entry.ready = !entry.ready;
	EXPECT_EQ(entry.Write(fFolder), B_OK);
	EXPECT_EQ(RecordSignature(signature, "/bin/sh"), B_OK);

	std::ifstream file(outside);
	std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
	EXPECT_EQ(content, "keep me");
	RosterEntry reread;
	ASSERT_EQ(RosterEntry::Read(RosterEntryPath(fFolder, getpid()), &reread), B_OK);
	EXPECT_EQ(reread.ready, entry.ready);
	std::string executable;
	EXPECT_EQ(FindSignatureExecutable(signature, &executable), B_OK);
	EXPECT_EQ(executable, "/bin/sh");
	struct stat st;
	EXPECT_NE(lstat(ReplacementPath(record).c_str(), &st), 0);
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
