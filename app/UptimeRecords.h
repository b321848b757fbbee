// The uptime bookkeeping: the table of the ten longest uptimes and the sums kept in the
// common settings ("BootCount", "UptimeSum", "USLastBoot", "USLastUptime"). Plain functions
// on a table and a store, with the clock passed in, so that every case can be run with a fake
// clock; KezApp calls them under its uptime lock (app/KezApp.cpp).
//
// Stored values are untrusted: a damaged settings file may hold any bits. Every sum here
// saturates instead of overflowing and a negative sum or count reads as 0.
#pragma once

#include "app/UptimeEntry.h"
#include "kit/support/SupportDefs.h"

class BMessage;
class Preferences;

// One reading of the clocks: the time since boot (system_time(), which counts suspended
// time) and the wall-clock boot time derived from it, both in microseconds.
struct UptimeClock {
	bigtime_t sinceBoot = 0;
	bigtime_t bootTime = 0;
};

UptimeClock ReadUptimeClock();

// Two boot times belong to the same boot when they are less than this apart: NTP steps and the
// resync of the wall clock after a suspend move it against the boot clock by a second or two.
inline constexpr bigtime_t kSameBootTolerance = 5000000;

bool IsSameBoot(bigtime_t a, bigtime_t b);

// Brings the table up to date for the boot of `clock`: its entry takes the new uptime and
// moves up past shorter ones, or a new entry goes in at the place its uptime earns (the tenth
// falls out), or, when all ten are longer, nothing changes.
void UpdateUptimeTable(UptimeEntry* table, const UptimeClock& clock);

// The sums as stored; missing or unusable entries read as 0.
struct UptimeSums {
	int32 bootCount = 0;
	bigtime_t uptimeSum = 0;
	bigtime_t lastBoot = 0;
	bigtime_t lastUptime = 0;
	bool hasLastBoot = false;
};

UptimeSums ReadUptimeSums(const BMessage& store);

// Adds the time since the last save in this boot (or the whole uptime of a boot not yet
// counted, which also counts one more boot) and stores the four sums.
void SaveUptimeSums(Preferences* store, const UptimeClock& clock);

// The total uptime to show now: the stored sum plus what this boot ran since the last save
// (or its whole uptime when no save of this boot is stored yet).
bigtime_t DisplayedTotalUptime(const UptimeSums& sums, const UptimeClock& clock);
