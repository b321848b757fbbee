// One row of the table of longest uptimes, stored raw (16 bytes, little-endian, no gaps) in
// the common settings under "Uptimes", ten rows, longest first. An empty row is all zeros.
#pragma once

#include "kit/support/SupportDefs.h"

struct UptimeEntry {
	bigtime_t uptime;     // longest time since boot seen for that boot, microseconds
	bigtime_t bootTime;   // that boot's wall-clock boot time, microseconds since the epoch
};

static_assert(sizeof(UptimeEntry) == 16, "UptimeEntry is stored raw in the settings");

inline constexpr int kUptimeEntryCount = 10;
inline constexpr size_t kUptimeTableSize = kUptimeEntryCount * sizeof(UptimeEntry);
