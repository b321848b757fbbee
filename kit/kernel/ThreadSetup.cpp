// Thread naming and priorities on Linux: a thread's nice value is per thread (setpriority
// on its tid), which is how the platform's per-thread priorities are approximated.
#include "kit/kernel/ThreadSetup.h"

#include <algorithm>
#include <cstring>
#include <pthread.h>
#include <sys/resource.h>

#include "kit/kernel/OS.h"

namespace kit {

int NiceForPriority(int32 priority)
{
	// Two priority steps per nice step keeps the common range (5..20) within -5..+3.
	int nice = (B_NORMAL_PRIORITY - priority) / 2;
	return std::clamp(nice, -20, 19);
}

void SetUpCurrentThread(const char* name, int32 priority)
{
	char shortName[16] = {};
	strncpy(shortName, name != nullptr ? name : "Unnamed", sizeof(shortName) - 1);
	pthread_setname_np(pthread_self(), shortName);

	int nice = NiceForPriority(priority);
	if (nice != 0)
		setpriority(PRIO_PROCESS, id_t(find_thread(nullptr)), nice);
}

}  // namespace kit
