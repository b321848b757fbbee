// SystemCounters: reads the machine's counters from /proc into a system_info record. The
// files are opened once and re-read with pread into one buffer made at construction, and the
// parsing works in place, so a read allocates nothing. Not thread-safe: get_system_info
// serialises its shared instance; tests make their own on a fake /proc folder.
#pragma once

#include <memory>
#include <string>

#include "kit/kernel/SystemInfo.h"
#include "kit/storage/FileDescriptor.h"
#include "kit/support/SupportDefs.h"

namespace kit {

class SystemCounters {
public:
	// `procRoot` holds stat, meminfo, vmstat, loadavg, sys/..., sysvipc/sem and the process
	// folders; `possibleCpus` is the kernel's list of processors that can exist ("0-15").
	// Files that cannot be opened read as 0.
	// The limits (threads-max, pid_max, the System V semaphore limits) change only when the
	// administrator sets them, and the process count from the link count is checked against a
	// listing now and then: both every `refreshPeriod`.
	static constexpr bigtime_t kRefreshPeriod = 10000000;

	explicit SystemCounters(const char* procRoot = "/proc",
		const char* possibleCpus = "/sys/devices/system/cpu/possible",
		bigtime_t refreshPeriod = kRefreshPeriod);

	SystemCounters(const SystemCounters&) = delete;
	SystemCounters& operator=(const SystemCounters&) = delete;

	// The processor count of every record: one more than the highest possible processor
	// number, or of the cpuN lines at construction when that list is unreadable. At least 1.
	int32 CpuCount() const { return fCpuCount; }

	// Fills `info` and the busy time of processors 0 .. count-1 (by the N of "cpuN"; a
	// processor without a line, offline, keeps a busy time of 0). Always B_OK: an unreadable
	// source reads 0.
	status_t Read(system_info* info, bigtime_t* activeTimes, int32 count);

private:
	enum Source { kStat, kMeminfo, kVmstat, kSem, kSemSets, kFileNr, kThreadsMax, kLoadavg,
		kPidMax, kProcFolder, kSourceCount };

	// Reads the whole of a small file (up to the buffer) into fBuffer, NUL-terminated.
	size_t ReadWhole(Source source);
	void ReadCpus(system_info* info, bigtime_t* activeTimes, int32 count);
	void ReadMemory(system_info* info);
	int64 PageFaults();
	void ReadLimits();
	int32 SumSemaphores();
	// From the link count, or by listing when `refresh` asks (which also learns the base).
	int32 CountProcesses(bool refresh);
	int32 ListProcesses();
	bool MayCountFromLinks(const char* procRoot) const;
	int64 ProcLinks() const;
	int32 HighestCpuLine();

	FileDescriptor fFiles[kSourceCount];
	std::unique_ptr<char[]> fBuffer;
	size_t fBufferSize;
	int32 fCpuCount = 1;
	int64 fTicksPerSecond = 100;
	system_info fStatic{};   // the fields that never change: boot time, kernel name
	// The limits as last read, and when.
	int32 fMaxSems = 0, fMaxThreads = 0, fMaxTeams = 0;
	const bigtime_t fRefreshPeriod;
	bool fRefreshed = false;
	bigtime_t fRefreshTime = 0;
	// How much of vmstat holds its page fault line, learnt from the last read (0: unknown).
	// The kernel writes that file line by line as it is read, so a read that stops there
	// spares it the lines after.
	size_t fVmstatPrefix = 0;
	bool fCountFromLinks = false;
	int64 fLinkBase = -1;   // /proc's link count less its processes; -1 until learnt
};

}  // namespace kit
