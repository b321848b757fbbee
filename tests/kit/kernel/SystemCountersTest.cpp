// SystemCounters on a fake /proc folder (exact numbers, damaged and missing sources) and on
// the real one (plausible numbers).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "kit/kernel/OS.h"
#include "kit/kernel/SystemCounters.h"
#include "tests/support/TempDir.h"

namespace {

void Write(const TempDir& root, const std::string& name, const std::string& text)
{
	std::string path = root.Child(name);
	std::filesystem::create_directories(std::filesystem::path(path).parent_path());
	std::ofstream(path) << text;
}

// A machine of 4 possible processors with cpu1 offline (no line), 100 ticks a second.
void WriteFakeProc(const TempDir& root)
{
	Write(root, "stat",
		"cpu  1 1 1 1 1 1 1 1 0 0\n"
		"cpu0 100 10 50 900 7 3 2 5 0 0\n"
		"cpu2 200 0 0 100 0 0 0 0 0 0\n"
		"cpu3 1 2 3 4 5 6 7 8 9 10\n"
		"intr 12345 1 2 3\n");
	Write(root, "meminfo", "MemTotal:       8000000 kB\nMemFree:  100 kB\nMemAvailable:   6000000 kB\n");
	Write(root, "vmstat", "nr_free_pages 5\npgfault 4294967301\npgmajfault 9\n");
	Write(root, "sys/kernel/sem", "32000\t1024000000\t500\t32000\n");
	Write(root, "sysvipc/sem",
		"       key      semid perms      nsems   uid   gid  cuid  cgid      otime      ctime\n"
		"         0          0   600          3  1000  1000  1000  1000          0 1700000000\n"
		"-123456789          1   666         25  1000  1000  1000  1000          0 1700000000\n");
	Write(root, "sys/fs/file-nr", "4160\t0\t9223372036854775807\n");
	Write(root, "sys/kernel/threads-max", "254000\n");
	Write(root, "loadavg", "0.50 0.40 0.30 3/812 4242\n");
	Write(root, "sys/kernel/pid_max", "4194304\n");
	for (const char* process : {"1", "42", "4242"})
		std::filesystem::create_directories(root.Child(process));
	std::filesystem::create_directories(root.Child("self-not-a-number"));
	Write(root, "cpus-possible", "0-3\n");
}

}  // namespace

TEST(SystemCountersTest, MapsEveryLinuxSourceOntoTheRecord)
{
	TempDir root;
	WriteFakeProc(root);
	kit::SystemCounters counters(root.Path().c_str(), root.Child("cpus-possible").c_str());
	ASSERT_EQ(counters.CpuCount(), 4);

	system_info info;
	bigtime_t active[4] = {-1, -1, -1, -1};
	ASSERT_EQ(counters.Read(&info, active, 4), B_OK);
	EXPECT_EQ(info.cpu_count, 4);
	// user + nice + system + irq + softirq + steal; iowait and idle are not busy.
	EXPECT_EQ(active[0], (100 + 10 + 50 + 3 + 2 + 5) * 10000);
	EXPECT_EQ(active[1], 0) << "an offline processor keeps its own slot";
	EXPECT_EQ(active[2], 200 * 10000);
	EXPECT_EQ(active[3], (1 + 2 + 3 + 6 + 7 + 8) * 10000);
	EXPECT_EQ(bigtime_t(info.cpu_infos[2].active_time), active[2]);
	EXPECT_EQ(info.max_pages, 2000000);
	EXPECT_EQ(info.used_pages, 500000);
	EXPECT_EQ(info.page_faults, 5) << "the low 32 bits of the 64-bit counter";
	EXPECT_EQ(info.max_sems, 1024000000);
	EXPECT_EQ(info.used_sems, 28) << "a negative key must not shift the columns";
	EXPECT_EQ(info.used_ports, 4160);
	EXPECT_EQ(info.max_ports, INT32_MAX);
	EXPECT_EQ(info.max_threads, 254000);
	EXPECT_EQ(info.used_threads, 812);
	EXPECT_EQ(info.max_teams, 4194304);
	EXPECT_EQ(info.used_teams, 3);
}

// The limits are read again once a refresh period has passed, not at every cycle; the
// counts at every cycle.
TEST(SystemCountersTest, LimitsAreReadAgainEachRefreshPeriodAndCountsAtEveryCycle)
{
	TempDir root;
	WriteFakeProc(root);
	constexpr bigtime_t kPeriod = 300000;
	kit::SystemCounters counters(root.Path().c_str(), root.Child("cpus-possible").c_str(),
		kPeriod);
	system_info info;
	bigtime_t active[4];
	bigtime_t start = system_time();
	ASSERT_EQ(counters.Read(&info, active, 4), B_OK);
	Write(root, "sys/kernel/threads-max", "1000\n");
	Write(root, "sys/kernel/pid_max", "2000\n");
	Write(root, "sys/kernel/sem", "1\t3000\t1\t1\n");
	Write(root, "sys/fs/file-nr", "17\t0\t99\n");
	ASSERT_EQ(counters.Read(&info, active, 4), B_OK);
	if (system_time() - start < kPeriod) {   // a machine this slow proves nothing here
		EXPECT_EQ(info.max_threads, 254000);
		EXPECT_EQ(info.max_teams, 4194304);
		EXPECT_EQ(info.max_sems, 1024000000);
	}
	EXPECT_EQ(info.used_ports, 17);
	EXPECT_EQ(info.max_ports, 99);
	snooze(kPeriod + 50000);
	ASSERT_EQ(counters.Read(&info, active, 4), B_OK);
	EXPECT_EQ(info.max_threads, 1000);
	EXPECT_EQ(info.max_teams, 2000);
	EXPECT_EQ(info.max_sems, 3000);
}

// The page faults are read from as much of vmstat as held them last time; a line that moved
// past that, or is cut there, is found in the whole file.
TEST(SystemCountersTest, PageFaultsAreFoundWhereverTheirLineMoves)
{
	TempDir root;
	WriteFakeProc(root);
	kit::SystemCounters counters(root.Path().c_str(), root.Child("cpus-possible").c_str());
	system_info info;
	bigtime_t active[4];
	const std::string filler(3000, 'x');
	struct Case {
		std::string vmstat;
		int32 faults;
	} cases[] = {
		{"nr_free_pages 5\npgfault 77\n", 77},
		{"nr_free_pages 5\n" + filler + "\npgfault 78\npgmajfault 1\n", 78},   // moved far down
		{"nr_free_pages 5\npgfault 79\n", 79},                                 // back up
		{"nr_free_pages 5\npgfault 123456789012\n", int32(uint32(123456789012LL))},
		{"nr_free_pages 5\n" + std::string(267, 'y') + "\npgfault 80\n", 80},  // cut in its number
		{"nr_free_pages 5\npgmajfault 9\n", 0},                                // gone
		{"pgfault 81\n", 81},                                                   // first line
		{"nr_free_pages 5\npgfault 82\n", 82},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.faults);
		Write(root, "vmstat", c.vmstat);
		ASSERT_EQ(counters.Read(&info, active, 4), B_OK);
		EXPECT_EQ(info.page_faults, c.faults);
	}
}

TEST(SystemCountersTest, MissingSourcesReadZeroAndTheCountFallsBackToTheStatLines)
{
	TempDir root;
	Write(root, "stat", "cpu 1 2 3\ncpu0 1 1 1 1\ncpu5 1 1 1 1\n");
	kit::SystemCounters counters(root.Path().c_str(), root.Child("absent").c_str());
	EXPECT_EQ(counters.CpuCount(), 6);
	system_info info;
	bigtime_t active[6];
	ASSERT_EQ(counters.Read(&info, active, 6), B_OK);
	EXPECT_EQ(info.max_pages, 0);
	EXPECT_EQ(info.used_teams, 0);
	EXPECT_EQ(info.max_threads, 0);

	TempDir empty;
	kit::SystemCounters nothing(empty.Path().c_str(), empty.Child("absent").c_str());
	EXPECT_EQ(nothing.CpuCount(), 1);
	ASSERT_EQ(nothing.Read(&info, active, 1), B_OK);
	EXPECT_EQ(active[0], 0);
}

TEST(SystemCountersTest, ProcessorsBeyondTheCallersArrayAndTheRecordAreSkipped)
{
	TempDir root;
	std::string stat = "cpu 0 0 0 0\n";
	for (int cpu = 0; cpu < 12; cpu++)
		stat += "cpu" + std::to_string(cpu) + " " + std::to_string(cpu + 1) + " 0 0 0\n";
	Write(root, "stat", stat);
	Write(root, "possible", "0-11");
	kit::SystemCounters counters(root.Path().c_str(), root.Child("possible").c_str());
	ASSERT_EQ(counters.CpuCount(), 12);
	system_info info;
	bigtime_t active[12];
	counters.Read(&info, active, 12);
	EXPECT_EQ(active[11], 12 * 10000);
	EXPECT_EQ(bigtime_t(info.cpu_infos[7].active_time), 8 * 10000);
	bigtime_t few[2];
	counters.Read(&info, few, 2);
	EXPECT_EQ(few[1], 2 * 10000);
}

TEST(SystemCountersTest, TheRealMachineGivesPlausibleNumbers)
{
	system_info info;
	ASSERT_EQ(get_system_info(&info), B_OK);
	EXPECT_GE(info.cpu_count, 1);
	EXPECT_GE(info.cpu_count, sysconf(_SC_NPROCESSORS_ONLN));
	EXPECT_GT(info.max_pages, 0);
	EXPECT_GT(info.used_pages, 0);
	EXPECT_LT(info.used_pages, info.max_pages);
	EXPECT_GE(info.used_teams, 1);
	EXPECT_GE(info.used_threads, 2) << "this test and gtest's main thread at least";
	EXPECT_GT(bigtime_t(info.cpu_infos[0].active_time), 0);
}

// Processes come and go while a test runs: a count is only comparable with a listing made
// just before and just after it that agree.
int32 ListedProcesses()
{
	int32 count = 0;
	for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
		std::string name = entry.path().filename().string();
		if (entry.is_directory() && name.find_first_not_of("0123456789") == std::string::npos)
			count++;
	}
	return count;
}

TEST(SystemCountersTest, TheRealProcessCountIsTheListingsAtEveryCycle)
{
	kit::SystemCounters counters;
	system_info info;
	bigtime_t active[1];
	int matched = 0;
	for (int attempt = 0; attempt < 200 && matched < 5; attempt++) {
		int32 before = ListedProcesses();
		counters.Read(&info, active, 1);
		// A process that came and went between the listings escapes them: a miss is no fault,
		// a count that never matches is.
		if (ListedProcesses() == before && info.used_teams == before)
			matched++;
	}
	EXPECT_EQ(matched, 5) << "the count from the links never matched the listing";

	// A process more is counted at the next cycle, without a listing by the counters.
	for (int attempt = 0; attempt < 200; attempt++) {
		int32 before = ListedProcesses();
		pid_t child = fork();
		if (child == 0) {
			pause();
			_exit(0);
		}
		counters.Read(&info, active, 1);
		int32 with = info.used_teams;
		kill(child, SIGKILL);
		waitpid(child, nullptr, 0);
		if (ListedProcesses() == before && with == before + 1)
			return;
	}
	ADD_FAILURE() << "a new process was never counted";
}
