// /proc parsing without allocation: every source is read into the one buffer and scanned in
// place. The mapping of Linux counters onto the record: busy time is user + nice + system +
// irq + softirq + steal; used memory is MemTotal - MemAvailable; ports are open file handles;
// teams are processes.
//
// What a cycle costs is mostly system calls, so it makes few: each file is read with one
// call (a short read is its end: these files are made whole at the read, so no empty read
// follows), /proc/sys files are asked for a few bytes (the kernel zeroes a buffer as large as
// the request), the limits are re-read every few seconds only, and the processes are counted
// from the link count of /proc (see CountProcesses) instead of by listing it.
#include "kit/kernel/SystemCounters.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "kit/kernel/OS.h"

namespace kit {

namespace {

constexpr size_t kBufferSize = 64 * 1024;
constexpr int64 kPageSize = 4096;
// What a /proc/sys file is asked for first: its few numbers fit many times over.
constexpr size_t kSysctlRequest = 256;
// A line of sysvipc/sem, and a /proc entry of getdents64, are far shorter: a read that
// leaves this much room unfilled reached the end.
constexpr size_t kRecordBound = 1024;
// The inode of the first pid namespace, the only one whose /proc lists every process.
const char* const kInitPidNamespace = "pid:[4026531836]";

const char* const kSourceNames[] = {
	"stat", "meminfo", "vmstat", "sys/kernel/sem", "sysvipc/sem", "sys/fs/file-nr",
	"sys/kernel/threads-max", "loadavg", "sys/kernel/pid_max", ".",
};

int32 ClipInt32(int64 value)
{
	return int32(std::clamp<int64>(value, INT32_MIN, INT32_MAX));
}

void SkipBlanks(const char*& p)
{
	while (*p == ' ' || *p == '\t')
		p++;
}

// Reads a decimal number at p (after blanks, with an optional minus: System V keys print
// signed) and moves p past it; 0 when there is none. Magnitudes past INT64_MAX saturate.
int64 ParseNumber(const char*& p)
{
	SkipBlanks(p);
	bool negative = *p == '-';
	if (negative)
		p++;
	int64 value = 0;
	while (*p >= '0' && *p <= '9') {
		int digit = *p - '0';
		value = value > (INT64_MAX - digit) / 10 ? INT64_MAX : value * 10 + digit;
		p++;
	}
	return negative ? -value : value;
}

const char* NextLine(const char* p)
{
	const char* end = strchr(p, '\n');
	return end != nullptr ? end + 1 : p + strlen(p);
}

// The number after "key" at the start of a line of `text`, or 0.
int64 ValueOfKey(const char* text, const char* key)
{
	size_t length = strlen(key);
	for (const char* line = text; *line != '\0'; line = NextLine(line)) {
		if (strncmp(line, key, length) == 0) {
			const char* p = line + length;
			return ParseNumber(p);
		}
	}
	return 0;
}

// Reads a file that the kernel makes whole at each read (one record: a short read is its
// end), asking for `first` bytes, then for the rest of `size` only when those came full.
int64 PreadAll(int fd, char* buffer, size_t size, size_t first = SIZE_MAX)
{
	size_t total = 0;
	size_t request = std::min(first, size);
	while (total < size) {
		ssize_t got = pread(fd, buffer + total, request, off_t(total));
		if (got <= 0)
			break;
		total += size_t(got);
		if (size_t(got) < request)
			break;
		request = size - total;
	}
	return int64(total);
}

bool IsSysctl(const char* name)
{
	return strncmp(name, "sys/", 4) == 0;
}

bool IsAllDigits(const char* name)
{
	if (*name == '\0')
		return false;
	for (; *name != '\0'; name++) {
		if (*name < '0' || *name > '9')
			return false;
	}
	return true;
}

// One more than the highest processor number of a list such as "0-3,8,10-11"; 0 if none.
int32 CountFromCpuList(const char* list)
{
	int64 highest = -1;
	const char* p = list;
	while (*p >= '0' && *p <= '9') {
		highest = std::max(highest, ParseNumber(p));
		if (*p == '-' || *p == ',')
			p++;
	}
	return highest >= 0 && highest < INT32_MAX ? int32(highest + 1) : 0;
}

}  // namespace

SystemCounters::SystemCounters(const char* procRoot, const char* possibleCpus,
	bigtime_t refreshPeriod)
	:
	fBuffer(new char[kBufferSize]),
	fBufferSize(kBufferSize),
	fRefreshPeriod(refreshPeriod)
{
	char path[PATH_MAX];
	for (int i = 0; i < kSourceCount; i++) {
		snprintf(path, sizeof(path), "%s/%s", procRoot, kSourceNames[i]);
		int flags = O_RDONLY | O_CLOEXEC | (i == kProcFolder ? O_DIRECTORY : 0);
		fFiles[i].Reset(open(path, flags));
	}
	long ticks = sysconf(_SC_CLK_TCK);
	if (ticks > 0)
		fTicksPerSecond = ticks;

	FileDescriptor possible(open(possibleCpus, O_RDONLY | O_CLOEXEC));
	int32 count = 0;
	if (possible) {
		int64 got = PreadAll(possible.Get(), fBuffer.get(), fBufferSize - 1);
		fBuffer[size_t(got)] = '\0';
		count = CountFromCpuList(fBuffer.get());
	}
	if (count <= 0)
		count = HighestCpuLine() + 1;
	fCpuCount = std::max<int32>(count, 1);

	fStatic.boot_time = real_time_clock_usecs() - system_time();
	fCountFromLinks = MayCountFromLinks(procRoot);
	utsname names{};
	if (uname(&names) == 0) {
		snprintf(fStatic.kernel_name, sizeof(fStatic.kernel_name), "%s %s", names.sysname,
			names.release);
	}
}

size_t SystemCounters::ReadWhole(Source source)
{
	int64 got = 0;
	if (fFiles[source]) {
		got = PreadAll(fFiles[source].Get(), fBuffer.get(), fBufferSize - 1,
			IsSysctl(kSourceNames[source]) ? kSysctlRequest : SIZE_MAX);
	}
	fBuffer[size_t(got)] = '\0';
	return size_t(got);
}

int32 SystemCounters::HighestCpuLine()
{
	ReadWhole(kStat);
	int32 highest = -1;
	for (const char* line = fBuffer.get(); strncmp(line, "cpu", 3) == 0; line = NextLine(line)) {
		const char* p = line + 3;
		if (*p >= '0' && *p <= '9')
			highest = std::max(highest, ClipInt32(ParseNumber(p)));
	}
	return highest;
}

status_t SystemCounters::Read(system_info* info, bigtime_t* activeTimes, int32 count)
{
	*info = fStatic;
	info->cpu_count = fCpuCount;
	ReadCpus(info, activeTimes, count);
	ReadMemory(info);

	bigtime_t now = system_time();
	bool refresh = !fRefreshed || now - fRefreshTime >= fRefreshPeriod;
	if (refresh) {
		ReadLimits();
		fRefreshed = true;
		fRefreshTime = now;
	}
	info->max_sems = fMaxSems;
	info->max_threads = fMaxThreads;
	info->max_teams = fMaxTeams;
	info->used_sems = SumSemaphores();

	ReadWhole(kFileNr);
	const char* p = fBuffer.get();
	info->used_ports = ClipInt32(ParseNumber(p));
	ParseNumber(p);   // unused handles
	info->max_ports = ClipInt32(ParseNumber(p));

	ReadWhole(kLoadavg);
	const char* slash = strchr(fBuffer.get(), '/');
	if (slash != nullptr) {
		p = slash + 1;
		info->used_threads = ClipInt32(ParseNumber(p));
	}

	info->used_teams = CountProcesses(refresh);
	return B_OK;
}

void SystemCounters::ReadLimits()
{
	ReadWhole(kSem);
	const char* p = fBuffer.get();
	ParseNumber(p);   // SEMMSL; the next one is the system-wide limit
	fMaxSems = ClipInt32(ParseNumber(p));
	ReadWhole(kThreadsMax);
	p = fBuffer.get();
	fMaxThreads = ClipInt32(ParseNumber(p));
	ReadWhole(kPidMax);
	p = fBuffer.get();
	fMaxTeams = ClipInt32(ParseNumber(p));
}

void SystemCounters::ReadCpus(system_info* info, bigtime_t* activeTimes, int32 count)
{
	for (int32 i = 0; i < count; i++)
		activeTimes[i] = 0;
	ReadWhole(kStat);
	// The per-processor lines come first, so a buffer cut short by a huge interrupt line
	// still holds them all.
	for (const char* line = fBuffer.get(); strncmp(line, "cpu", 3) == 0; line = NextLine(line)) {
		const char* p = line + 3;
		if (*p < '0' || *p > '9')
			continue;   // the all-processor line
		int64 cpu = ParseNumber(p);
		int64 ticks[8] = {};   // user nice system idle iowait irq softirq steal
		for (int64& field : ticks)
			field = ParseNumber(p);
		int64 busy = ticks[0] + ticks[1] + ticks[2] + ticks[5] + ticks[6] + ticks[7];
		bigtime_t micros = busy / fTicksPerSecond * 1000000
			+ busy % fTicksPerSecond * 1000000 / fTicksPerSecond;
		if (cpu < count)
			activeTimes[cpu] = micros;
		if (cpu < B_MAX_CPU_COUNT)
			info->cpu_infos[cpu].active_time = micros;
	}
}

void SystemCounters::ReadMemory(system_info* info)
{
	ReadWhole(kMeminfo);
	int64 total = ValueOfKey(fBuffer.get(), "MemTotal:");
	int64 available = ValueOfKey(fBuffer.get(), "MemAvailable:");
	int64 kilobytesPerPage = kPageSize / 1024;
	info->max_pages = ClipInt32(total / kilobytesPerPage);
	info->used_pages = ClipInt32(std::max<int64>(total - available, 0) / kilobytesPerPage);

	// The kernel's counter is 64 bits; the record keeps the low 32, which wrap.
	info->page_faults = int32(uint32(uint64(PageFaults())));
}

int64 SystemCounters::PageFaults()
{
	static constexpr char kKey[] = "\npgfault ";
	// Room for the numbers before the line to grow between two reads.
	constexpr size_t kPrefixSlack = 256;
	char* buffer = fBuffer.get();
	size_t got = 0;
	if (fVmstatPrefix > 0 && fFiles[kVmstat]) {
		ssize_t read = pread(fFiles[kVmstat].Get(), buffer, fVmstatPrefix, 0);
		got = read > 0 ? size_t(read) : 0;
		buffer[got] = '\0';
	}
	// The line, whole (its newline read too), or the whole file once more.
	const char* line = got > 0 ? strstr(buffer, kKey) : nullptr;
	if (line == nullptr || strchr(line + 1, '\n') == nullptr) {
		got = ReadWhole(kVmstat);
		line = strstr(buffer, kKey);
		// A first line is the file's start, not after a newline.
		if (line == nullptr && strncmp(buffer, kKey + 1, sizeof(kKey) - 2) == 0)
			line = buffer - 1;
	}
	if (line == nullptr) {
		fVmstatPrefix = 0;
		return 0;
	}
	const char* end = strchr(line + 1, '\n');
	size_t lineEnd = end != nullptr ? size_t(end - buffer) + 1 : got;
	fVmstatPrefix = std::min(lineEnd + kPrefixSlack, fBufferSize - 1);
	const char* p = line + sizeof(kKey) - 1;
	return ParseNumber(p);
}

int32 SystemCounters::SumSemaphores()
{
	if (!fFiles[kSemSets])
		return 0;
	// The set list can outgrow the buffer: read it in pieces, carrying a cut line over.
	int64 total = 0;
	off_t offset = 0;
	size_t kept = 0;
	char* buffer = fBuffer.get();
	for (;;) {
		size_t request = fBufferSize - 1 - kept;
		ssize_t got = pread(fFiles[kSemSets].Get(), buffer + kept, request, offset);
		if (got <= 0)
			break;
		offset += got;
		size_t length = kept + size_t(got);
		buffer[length] = '\0';
		char* line = buffer;
		for (char* end; (end = strchr(line, '\n')) != nullptr; line = end + 1) {
			*end = '\0';
			// The column header parses as zeros, so it needs no special case.
			const char* p = line;
			ParseNumber(p);   // key
			ParseNumber(p);   // semid
			ParseNumber(p);   // perms
			total += ParseNumber(p);
		}
		kept = length - size_t(line - buffer);
		if (kept == fBufferSize - 1)
			kept = 0;   // a line longer than the buffer: drop it
		memmove(buffer, line, kept);
		// The kernel stops a read short only where the next line does not fit.
		if (size_t(got) + kRecordBound < request)
			break;
	}
	return ClipInt32(total);
}

// Linux gives /proc a link count of its own subfolders plus every process there is
// (nr_processes()), so one fstat counts them where a listing walks them all. That holds for
// the /proc of the first pid namespace mounted without hidepid or subset (else a listing sees
// fewer); the own-folder part is learnt from a listing between two equal link counts, and
// learnt again at every refresh, so a module that adds a folder of /proc is followed.
bool SystemCounters::MayCountFromLinks(const char* procRoot) const
{
	int fd = fFiles[kProcFolder].Get();
	struct statfs fs{};
	if (fd < 0 || fstatfs(fd, &fs) != 0 || fs.f_type != PROC_SUPER_MAGIC)
		return false;
	char link[64] = {};
	ssize_t length = readlinkat(fd, "self/ns/pid", link, sizeof(link) - 1);
	if (length <= 0 || strcmp(link, kInitPidNamespace) != 0)
		return false;
	// The mount's options, from the line of mountinfo whose mount point is procRoot.
	char path[PATH_MAX];
	snprintf(path, sizeof(path), "%s/self/mountinfo", procRoot);
	FileDescriptor mountinfo(open(path, O_RDONLY | O_CLOEXEC));
	if (!mountinfo)
		return false;
	// Mount points as mountinfo writes them: no trailing slash, spaces escaped.
	std::string point = procRoot;
	while (point.size() > 1 && point.back() == '/')
		point.pop_back();
	std::string text;
	for (;;) {
		ssize_t got = read(mountinfo.Get(), fBuffer.get(), fBufferSize);
		if (got <= 0)
			break;
		text.append(fBuffer.get(), size_t(got));
	}
	for (size_t at = 0; at < text.size();) {
		size_t end = text.find('\n', at);
		if (end == std::string::npos)
			end = text.size();
		std::string line = text.substr(at, end - at);
		at = end + 1;
		// id parent major:minor root mount-point options ... - type source super-options
		size_t field = 0, start = 0;
		std::string mountPoint;
		for (size_t i = 0; i <= line.size() && field < 5; i++) {
			if (i == line.size() || line[i] == ' ') {
				if (field == 4)
					mountPoint = line.substr(start, i - start);
				field++;
				start = i + 1;
			}
		}
		size_t dash = line.find(" - proc ");
		if (mountPoint != point || dash == std::string::npos)
			continue;
		std::string options = "," + line.substr(line.rfind(' ') + 1) + ",";
		bool hides = options.find(",subset=") != std::string::npos
			|| (options.find(",hidepid=") != std::string::npos
				&& options.find(",hidepid=0,") == std::string::npos
				&& options.find(",hidepid=off,") == std::string::npos);
		return !hides;
	}
	return false;
}

int64 SystemCounters::ProcLinks() const
{
	struct stat status{};
	if (fstat(fFiles[kProcFolder].Get(), &status) != 0)
		return -1;
	return int64(status.st_nlink);
}

int32 SystemCounters::CountProcesses(bool refresh)
{
	if (fCountFromLinks && !refresh && fLinkBase >= 0) {
		int64 links = ProcLinks();
		if (links >= fLinkBase)
			return ClipInt32(links - fLinkBase);
	}
	int64 before = fCountFromLinks ? ProcLinks() : -1;
	int32 listed = ListProcesses();
	if (fCountFromLinks && before >= listed && ProcLinks() == before)
		fLinkBase = before - listed;
	return listed;
}

int32 SystemCounters::ListProcesses()
{
	int fd = fFiles[kProcFolder].Get();
	if (fd < 0 || lseek(fd, 0, SEEK_SET) != 0)
		return 0;
	int32 count = 0;
	for (;;) {
		long got = syscall(SYS_getdents64, fd, fBuffer.get(), fBufferSize);
		if (got <= 0)
			break;
		for (long at = 0; at < got;) {
			auto* entry = reinterpret_cast<const dirent64*>(fBuffer.get() + at);
			if (entry->d_type == DT_DIR && IsAllDigits(entry->d_name))
				count++;
			at += entry->d_reclen;
		}
		// The kernel stops a listing short only where the next entry does not fit.
		if (size_t(got) + kRecordBound < fBufferSize)
			break;
	}
	return count;
}

}  // namespace kit
