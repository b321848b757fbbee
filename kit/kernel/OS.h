// Kernel-level calls of the kit: clocks, sleeping, threads and the machine's counters.
// Thread ids are the kernel's thread ids (gettid), team ids are process ids, so they match
// what /proc shows. Every function here may be called from any thread.
#pragma once

#include "kit/kernel/SystemInfo.h"
#include "kit/support/SupportDefs.h"

// Thread priorities under the platform's names. They map to nice values, best effort:
// raising a priority above normal needs privileges and silently keeps the current one.
enum : int32 {
	B_IDLE_PRIORITY = 0,
	B_LOWEST_ACTIVE_PRIORITY = 1,
	B_LOW_PRIORITY = 5,
	B_NORMAL_PRIORITY = 10,
	B_DISPLAY_PRIORITY = 15,
	B_URGENT_DISPLAY_PRIORITY = 20,
	B_REAL_TIME_DISPLAY_PRIORITY = 100,
	B_URGENT_PRIORITY = 110,
	B_REAL_TIME_PRIORITY = 120,
};

// Time bases of snooze_until.
enum : int {
	B_SYSTEM_TIMEBASE = 0,   // system_time()
};

inline constexpr size_t B_OS_NAME_LENGTH = 32;

// Microseconds since boot, including time spent suspended (CLOCK_BOOTTIME), so an uptime
// survives a suspend and a resume never looks like a new boot.
bigtime_t system_time();

// Wall-clock time: microseconds and seconds since the epoch (CLOCK_REALTIME).
bigtime_t real_time_clock_usecs();
uint32 real_time_clock();

// Sleeps the calling thread for `microseconds` (at least; signals do not cut it short).
// Returns B_OK; B_BAD_VALUE for a negative duration.
status_t snooze(bigtime_t microseconds);

// Sleeps until system_time() reaches `time`. Returns B_OK, or B_BAD_VALUE for an unknown
// time base.
status_t snooze_until(bigtime_t time, int timeBase = B_SYSTEM_TIMEBASE);

// With a null name: the calling thread's id. With a name: the oldest live thread spawned
// with exactly that (whole) name, or B_NAME_NOT_FOUND.
thread_id find_thread(const char* name);

// Threads. There is no suspend_thread or kill_thread: POSIX threads cannot be stopped safely
// from outside, so a thread ends by returning from its function.
using thread_func = int32 (*)(void* data);

enum thread_state : int32 {
	B_THREAD_RUNNING = 1,
	B_THREAD_READY,
	B_THREAD_RECEIVING,
	B_THREAD_ASLEEP,
	B_THREAD_SUSPENDED,   // spawned, not yet resumed (or stopped by a debugger)
	B_THREAD_WAITING,
};

struct thread_info {
	thread_id thread;
	team_id team;
	char name[B_OS_NAME_LENGTH];   // cut to fit; find_thread matches the whole name
	thread_state state;
	int32 priority;
};

// Creates a thread of this team that waits until resume_thread starts it, then runs
// func(data). `name` (null: "Unnamed") is kept whole; the kernel sees its first 15 bytes.
// `priority` maps to a nice value, best effort. Returns the thread's id, or
// B_NO_MORE_THREADS.
thread_id spawn_thread(thread_func func, const char* name, int32 priority, void* data);

// Starts a thread made by spawn_thread. B_OK; B_BAD_THREAD_STATE when it runs already;
// B_BAD_THREAD_ID when it is unknown or has ended.
status_t resume_thread(thread_id thread);

// Describes a live thread of this team: B_OK, or B_BAD_THREAD_ID.
status_t get_thread_info(thread_id thread, thread_info* info);

// Fills `info` from /proc (see kit/kernel/SystemCounters.h). cpu_count is the number of
// processors the machine can have, fixed for the life of the process. Always B_OK; a source
// that cannot be read (in a container, say) reads 0.
status_t get_system_info(system_info* info);
// The same, and the busy time of processors 0 .. count-1, all of them where the record only
// has room for eight. Processors beyond cpu_count read 0.
status_t get_system_info(system_info* info, bigtime_t* activeTimes, int32 count);
