// spawn_thread and friends: the start gate, names kept whole, states, and ends.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <atomic>
#include <fstream>
#include <string>

#include "kit/kernel/OS.h"
#include "tests/kit/app/LooperTestSupport.h"

using kit::test::Gate;
using kit::test::WaitUntil;

namespace {

struct Probe {
	std::atomic<int> runs{0};
	Gate finish;
};

int32 RunProbe(void* data)
{
	auto* probe = static_cast<Probe*>(data);
	probe->runs++;
	probe->finish.Wait();
	return 0;
}

std::string KernelName(thread_id thread)
{
	std::ifstream file("/proc/self/task/" + std::to_string(thread) + "/comm");
	std::string name;
	std::getline(file, name);
	return name;
}

}  // namespace

TEST(ThreadsTest, ASpawnedThreadWaitsForResumeAndKeepsItsWholeName)
{
	Probe probe;
	const char* name = "ChartView: Waiting for Kez server...";
	thread_id thread = spawn_thread(RunProbe, name, B_LOW_PRIORITY, &probe);
	ASSERT_GT(thread, 0);

	thread_info info;
	ASSERT_EQ(get_thread_info(thread, &info), B_OK);
	EXPECT_EQ(info.state, B_THREAD_SUSPENDED);
	EXPECT_EQ(info.team, getpid());
	EXPECT_EQ(info.priority, B_LOW_PRIORITY);
	EXPECT_EQ(std::string(info.name), std::string(name).substr(0, B_OS_NAME_LENGTH - 1));
	EXPECT_EQ(KernelName(thread), std::string(name).substr(0, 15));
	EXPECT_EQ(find_thread(name), thread);
	EXPECT_EQ(probe.runs, 0);

	EXPECT_EQ(resume_thread(thread), B_OK);
	EXPECT_EQ(resume_thread(thread), B_BAD_THREAD_STATE);
	ASSERT_TRUE(WaitUntil([&] { return probe.runs == 1; }));
	ASSERT_EQ(get_thread_info(thread, &info), B_OK);
	EXPECT_NE(info.state, B_THREAD_SUSPENDED);

	probe.finish.Open();
	EXPECT_TRUE(WaitUntil([&] { return get_thread_info(thread, &info) == B_BAD_THREAD_ID; }));
	EXPECT_EQ(find_thread(name), B_NAME_NOT_FOUND);
	EXPECT_EQ(resume_thread(thread), B_BAD_THREAD_ID);
}

TEST(ThreadsTest, NullNamesAndForeignThreads)
{
	Probe probe;
	probe.finish.Open();
	thread_id thread = spawn_thread(RunProbe, nullptr, B_NORMAL_PRIORITY, &probe);
	thread_info info;
	ASSERT_EQ(get_thread_info(thread, &info), B_OK);
	EXPECT_STREQ(info.name, "Unnamed");
	resume_thread(thread);
	EXPECT_TRUE(WaitUntil([&] { return probe.runs == 1; }));

	// The test's own thread was not spawned by the kit; the kernel still describes it.
	ASSERT_EQ(get_thread_info(find_thread(nullptr), &info), B_OK);
	EXPECT_EQ(info.state, B_THREAD_RUNNING);
	EXPECT_EQ(get_thread_info(-5, &info), B_BAD_THREAD_ID);
	EXPECT_EQ(spawn_thread(nullptr, "x", 10, nullptr), B_BAD_VALUE);
}
