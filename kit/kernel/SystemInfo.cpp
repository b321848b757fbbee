// get_system_info: one SystemCounters for the process, made at the first call and kept, so
// the /proc files stay open; a mutex serialises its shared buffer.
#include <mutex>

#include "kit/kernel/OS.h"
#include "kit/kernel/SystemCounters.h"

namespace {

std::mutex& CountersLock()
{
	static std::mutex lock;
	return lock;
}

kit::SystemCounters& Counters()
{
	// Never destroyed: a sampler thread may still read after static destruction began.
	static kit::SystemCounters* counters = new kit::SystemCounters();
	return *counters;
}

}  // namespace

status_t get_system_info(system_info* info)
{
	return get_system_info(info, nullptr, 0);
}

status_t get_system_info(system_info* info, bigtime_t* activeTimes, int32 count)
{
	if (info == nullptr || count < 0 || (count > 0 && activeTimes == nullptr))
		return B_BAD_VALUE;
	std::lock_guard<std::mutex> guard(CountersLock());
	return Counters().Read(info, activeTimes, count);
}
