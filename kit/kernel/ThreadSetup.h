// Kit-internal set-up of a thread the kit starts: its name (as shown by ps and debuggers)
// and its priority mapped to a nice value. Called by the new thread on itself.
#pragma once

#include "kit/support/SupportDefs.h"

namespace kit {

// Names the calling thread (cut to the kernel's 15 characters) and applies `priority`
// best effort; failures (no privilege to raise a priority) are ignored.
void SetUpCurrentThread(const char* name, int32 priority);

// The nice value that stands for a platform priority: 0 at B_NORMAL_PRIORITY, positive
// below it, negative above it, clipped to the kernel's range.
int NiceForPriority(int32 priority);

}  // namespace kit
