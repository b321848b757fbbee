// Clocks and sleeping on Linux. CLOCK_BOOTTIME backs system_time() (and snooze_until) so
// that suspended time counts as time passed.
#include "kit/kernel/OS.h"

#include <cerrno>
#include <ctime>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

bigtime_t ReadClock(clockid_t clock)
{
	timespec now{};
	clock_gettime(clock, &now);
	return bigtime_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

timespec ToTimespec(bigtime_t microseconds)
{
	timespec ts{};
	ts.tv_sec = time_t(microseconds / 1000000);
	ts.tv_nsec = long(microseconds % 1000000) * 1000;
	return ts;
}

}  // namespace

bigtime_t system_time()
{
	return ReadClock(CLOCK_BOOTTIME);
}

bigtime_t real_time_clock_usecs()
{
	return ReadClock(CLOCK_REALTIME);
}

uint32 real_time_clock()
{
	return uint32(real_time_clock_usecs() / 1000000);
}

status_t snooze(bigtime_t microseconds)
{
	if (microseconds < 0)
		return B_BAD_VALUE;
	if (microseconds == B_INFINITE_TIMEOUT) {
		for (;;)
			pause();
	}
	// An absolute deadline makes a retry after EINTR sleep only the remaining time.
	return snooze_until(system_time() + microseconds, B_SYSTEM_TIMEBASE);
}

status_t snooze_until(bigtime_t time, int timeBase)
{
	if (timeBase != B_SYSTEM_TIMEBASE)
		return B_BAD_VALUE;
	if (time < 0)
		time = 0;
	timespec deadline = ToTimespec(time);
	while (clock_nanosleep(CLOCK_BOOTTIME, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
	}
	return B_OK;
}
