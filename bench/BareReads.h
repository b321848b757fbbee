// The floor of sampling: the /proc sources SystemCounters reads, read whole, with no parsing.
// Neither the benchmark library nor the kit: `make compare` builds its floor from this alone.
#pragma once

#include <fcntl.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

// The sources, opened once, read whole with pread.
class BareReads {
public:
	BareReads()
	{
		for (const char* name : {"stat", "meminfo", "vmstat", "sys/kernel/sem", "sysvipc/sem",
				"sys/fs/file-nr", "sys/kernel/threads-max", "loadavg", "sys/kernel/pid_max"}) {
			std::string path = std::string("/proc/") + name;
			files.push_back(open(path.c_str(), O_RDONLY | O_CLOEXEC));
		}
		folder = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	}
	~BareReads()
	{
		for (int file : files)
			close(file);
		close(folder);
	}
	BareReads(const BareReads&) = delete;
	BareReads& operator=(const BareReads&) = delete;
	// The bytes read, so that no compiler can think the reads unused.
	long Read()
	{
		long bytes = 0;
		for (int file : files)
			bytes += pread(file, buffer.data(), buffer.size(), 0);
		lseek(folder, 0, SEEK_SET);
		for (long got; (got = syscall(SYS_getdents64, folder, buffer.data(), buffer.size())) > 0;)
			bytes += got;
		return bytes;
	}

	// Reads once a period, on the clock's grid so that late wakeups do not add up; never returns.
	[[noreturn]] void ReadEvery(long periodNanos)
	{
		timespec next{};
		clock_gettime(CLOCK_MONOTONIC, &next);
		for (;;) {
			sink = sink + Read();
			next.tv_nsec += periodNanos;
			while (next.tv_nsec >= 1000000000L) {
				next.tv_sec++;
				next.tv_nsec -= 1000000000L;
			}
			clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
		}
	}

private:
	// Plain descriptors: the floor program is built without the kit.
	std::vector<int> files;
	int folder = -1;
	std::vector<char> buffer = std::vector<char>(64 * 1024);
	volatile long sink = 0;
};
