// PeerTest: a fixture for tests with a second team. It gives the test process a private
// runtime and data folder (so no real Kez is ever met) and a BApplication of its own (the
// transport and roster registration), starts kit_peer processes from beside the test
// executable, and kills every process registered in the private roster at the end.
#pragma once

#include <csignal>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "kit/app/Application.h"
#include "kit/app/Message.h"
#include "kit/app/Messenger.h"
#include "kit/app/Roster.h"
#include "kit/app/RosterEntry.h"
#include "kit/app/RuntimeFolder.h"
#include "kit/kernel/OS.h"
#include "kit/storage/AppPath.h"
#include "kit/storage/Path.h"
#include "tests/kit/app/LooperTestSupport.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace kit::test {

inline constexpr char kPeerSignature[] = "application/x-vnd.kez-peer";
inline constexpr char kTestSignature[] = "application/x-vnd.kez-ipc-test";

class PeerTest : public ::testing::Test {
protected:
	PeerTest()
		:
		fRuntime("XDG_RUNTIME_DIR", MakeFolder("run").c_str()),
		fData("XDG_DATA_HOME", MakeFolder("data").c_str()),
		fWatch("KIT_PEER_WATCH", std::to_string(getpid()).c_str())
	{
	}

	void SetUp() override
	{
		fApp = std::make_unique<BApplication>(kTestSignature);
		ASSERT_EQ(fApp->InitCheck(), B_OK);
		ASSERT_EQ(GetRuntimeFolder(&fFolder), B_OK);
	}

	void TearDown() override
	{
		for (const RosterEntry& entry : LiveRosterEntries(fFolder)) {
			if (entry.team != getpid())
				kill(entry.team, SIGKILL);
		}
		for (pid_t child : fChildren) {
			kill(child, SIGKILL);
			waitpid(child, nullptr, 0);
		}
		fApp.reset();
	}

	static std::string PeerPath()
	{
		BPath folder;
		EXPECT_EQ(get_executable_directory(&folder), B_OK);
		return std::string(folder.Path()) + "/kit_peer";
	}

	// Starts kit_peer with `arguments` as a child of the test.
	pid_t StartPeer(const std::vector<std::string>& arguments = {})
	{
		std::string path = PeerPath();
		std::vector<std::string> all{path};
		all.insert(all.end(), arguments.begin(), arguments.end());
		std::vector<char*> argv;
		for (std::string& argument : all)
			argv.push_back(argument.data());
		argv.push_back(nullptr);
		pid_t child = fork();
		if (child == 0) {
			execv(path.c_str(), argv.data());
			_exit(127);
		}
		fChildren.push_back(child);
		return child;
	}

	// Waits until the roster lists `team` for `signature`.
	static bool WaitForTeam(const char* signature, team_id team)
	{
		return WaitUntil([&] { return be_roster->TeamFor(signature) == team; });
	}

	// Starts a peer and returns a messenger to its application object.
	BMessenger StartPeerApp(pid_t* pid = nullptr)
	{
		pid_t child = StartPeer();
		if (pid != nullptr)
			*pid = child;
		EXPECT_TRUE(WaitForTeam(kPeerSignature, child));
		return BMessenger(kPeerSignature, child);
	}

	// The exit status of a child, waiting with the deadline; -1 when it did not end.
	int WaitExit(pid_t child)
	{
		int status = 0;
		bool ended = WaitUntil([&] { return waitpid(child, &status, WNOHANG) == child; });
		if (!ended)
			return -1;
		std::erase(fChildren, child);
		return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
	}

	// The peer's 'stat' reply.
	static BMessage Status(const BMessenger& peer)
	{
		BMessage request('stat');
		BMessage reply;
		EXPECT_EQ(peer.SendMessage(&request, &reply, 5000000, 5000000), B_OK);
		return reply;
	}

	static std::vector<int32> Int32s(const BMessage& message, const char* name)
	{
		std::vector<int32> values;
		int32 value;
		for (int32 i = 0; message.FindInt32(name, i, &value) == B_OK; i++)
			values.push_back(value);
		return values;
	}

	TempDir fTemp;
	std::string fFolder;
	std::unique_ptr<BApplication> fApp;
	std::vector<pid_t> fChildren;

private:
	std::string MakeFolder(const char* name)
	{
		std::string path = fTemp.Child(name);
		mkdir(path.c_str(), 0700);
		return path;
	}

	ScopedEnv fRuntime;
	ScopedEnv fData;
	ScopedEnv fWatch;   // peers end by themselves if this process dies
};

}  // namespace kit::test
