// Kernel-level calls of the kit: clocks, sleeping and thread identity. Thread ids are the
// kernel's thread ids (gettid), team ids are process ids, so they match what /proc shows.
// Every function here may be called from any thread.
#pragma once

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

// With a null name: the calling thread's id. Looking threads up by name is not supported
// yet and gives B_NAME_NOT_FOUND.
thread_id find_thread(const char* name);
