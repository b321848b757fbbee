// libFuzzer target: a remote MSG_SAMPLE from untrusted bytes. Whatever the message holds,
// rebuilding the ghosts and computing every target's value, text and name under every flag
// must neither crash nor read past an array; a value is never NaN from a division by zero.
// Seeds: fuzz/corpus/sample_ghost/ (remote samples as a live sampler sends them).
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "kit/app/Message.h"
#include "sampler/Sysinfo.h"
#include "sampler/SysinfoNode.h"
#include "sources/ValueProvider.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	BMessage message;
	if (message.Unflatten(reinterpret_cast<const char*>(data), ssize_t(size)) != B_OK)
		return 0;
	Sysinfo sysinfo(&message);
	SysinfoNode node(&message);
	if (sysinfo.InitCheck() != B_OK || node.InitCheck() != B_OK)
		return 0;
	// Processor targets near both ends, then all the others.
	for (vptarget_t target : {1, 2, 3, 4, 15, 16, 17, 2047, 2048, 2049, 2050, 2051, 2052, 2053,
			2054, 2055, 2056, 2058, 2059, 2061, 2062, 2064, 2065, 0, -1, 5000}) {
		for (int32 flags = 0; flags < 4; flags++) {
			ValueProvider provider(target, flags);
			char text[64];
			provider.GetValueString(text, sizeof(text), &sysinfo, &node);
			double value = provider.Value(&sysinfo, &node);
			// Every input is an integer and every divisor is checked: never NaN, never above 1.
			if (std::isnan(value) || value > 1.0)
				abort();
		}
	}
	return 0;
}
