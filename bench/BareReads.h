// The floor of sampling: the /proc sources SystemCounters reads, read whole, with no parsing.
#pragma once

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "kit/storage/FileDescriptor.h"

// The sources, opened once, read whole with pread.
class BareReads {
public:
	BareReads()
	{
		for (const char* name : {"stat", "meminfo", "vmstat", "sys/kernel/sem", "sysvipc/sem",
				"sys/fs/file-nr", "sys/kernel/threads-max", "loadavg", "sys/kernel/pid_max"}) {
			std::string path = std::string("/proc/") + name;
			files.emplace_back(open(path.c_str(), O_RDONLY | O_CLOEXEC));
		}
		folder.Reset(open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
	}
	void Read()
	{
		for (const kit::FileDescriptor& file : files)
			benchmark::DoNotOptimize(pread(file.Get(), buffer.data(), buffer.size(), 0));
		lseek(folder.Get(), 0, SEEK_SET);
		while (syscall(SYS_getdents64, folder.Get(), buffer.data(), buffer.size()) > 0) {
		}
	}

private:
	std::vector<kit::FileDescriptor> files;
	kit::FileDescriptor folder;
	std::vector<char> buffer = std::vector<char>(64 * 1024);
};
