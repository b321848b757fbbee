// The text of the Uptime page, built from one snapshot of the uptime records so that it can
// be checked for any clock and table. Callable from any thread.
#pragma once

#include <ctime>
#include <string>

#include "app/UptimeEntry.h"
#include "kit/support/SupportDefs.h"

// Everything the page shows, read at one moment.
struct UptimeSnapshot {
	time_t now = 0;               // wall clock, seconds since the epoch
	bigtime_t sinceBoot = 0;      // microseconds
	bigtime_t totalUptime = 0;    // microseconds, over every counted boot
	int32 bootCount = 0;          // as stored; 0 (or less) shows as 1
	UptimeEntry table[kUptimeEntryCount] = {};
};

// Writes `seconds` in words and digits ("one day 01:01:01", "2 weeks 00:00:05") at `buffer`,
// which needs room for 96 bytes, and returns a pointer to the terminating zero. A negative
// interval is written as 0.
char* PrintTimeInterval(char* buffer, int64 seconds);

// The local date and time of `seconds` in the form "Sun Sep 16 01:03:52 1973", or "n/a" when
// it cannot be converted or lies outside the years 1970 to 9999.
std::string FormatUptimeDate(int64 seconds);

std::string BuildUptimeText(const UptimeSnapshot& snapshot);
