// The uptime table and sums (see UptimeRecords.h).
#include "app/UptimeRecords.h"

#include <algorithm>
#include <climits>

#include "kit/app/Message.h"
#include "kit/kernel/OS.h"
#include "prefs/Preferences.h"

namespace {

bigtime_t SaturatingAdd(bigtime_t a, bigtime_t b)
{
	bigtime_t sum;
	if (__builtin_add_overflow(a, b, &sum))
		return b > 0 ? INT64_MAX : INT64_MIN;
	return sum;
}

// The time this boot ran since the save of `sums`, or its whole uptime when that save belongs
// to another boot. A stored time since boot ahead of the clock (a damaged file) adds nothing.
bigtime_t UncountedUptime(const UptimeSums& sums, const UptimeClock& clock)
{
	bigtime_t now = std::max<bigtime_t>(0, clock.sinceBoot);
	if (sums.hasLastBoot && IsSameBoot(sums.lastBoot, clock.bootTime))
		return std::max<bigtime_t>(0, now - std::max<bigtime_t>(sums.lastUptime, 0));
	return now;
}

}  // namespace

UptimeClock ReadUptimeClock()
{
	UptimeClock clock;
	clock.sinceBoot = system_time();
	clock.bootTime = real_time_clock_usecs() - clock.sinceBoot;
	return clock;
}

bool IsSameBoot(bigtime_t a, bigtime_t b)
{
	// Unsigned, so that stored values far apart cannot overflow the difference.
	uint64 distance = a > b ? uint64(a) - uint64(b) : uint64(b) - uint64(a);
	return distance < uint64(kSameBootTolerance);
}

void UpdateUptimeTable(UptimeEntry* table, const UptimeClock& clock)
{
	const bigtime_t now = clock.sinceBoot;
	for (int i = 0; i < kUptimeEntryCount; i++) {
		if (!IsSameBoot(table[i].bootTime, clock.bootTime))
			continue;
		table[i].uptime = now;
		// Equal uptimes stay where they are: the boot already above keeps its place.
		for (; i > 0 && table[i].uptime > table[i - 1].uptime; i--)
			std::swap(table[i], table[i - 1]);
		return;
	}
	int place = 0;
	while (place < kUptimeEntryCount && table[place].uptime > now)
		place++;
	if (place == kUptimeEntryCount)
		return;
	std::move_backward(table + place, table + kUptimeEntryCount - 1, table + kUptimeEntryCount);
	table[place] = UptimeEntry{now, clock.bootTime};
}

UptimeSums ReadUptimeSums(const BMessage& store)
{
	UptimeSums sums;
	sums.bootCount = std::max<int32>(0, store.GetInt32("BootCount", 0));
	sums.uptimeSum = std::max<bigtime_t>(0, store.GetInt64("UptimeSum", 0));
	sums.hasLastBoot = store.FindInt64("USLastBoot", &sums.lastBoot) == B_OK;
	sums.lastUptime = store.GetInt64("USLastUptime", 0);
	return sums;
}

void SaveUptimeSums(Preferences* store, const UptimeClock& clock)
{
	if (store == nullptr)
		return;
	UptimeSums sums;
	{
		store->Lock();
		sums = ReadUptimeSums(*store);
		store->Unlock();
	}
	bool newBoot = !sums.hasLastBoot || !IsSameBoot(sums.lastBoot, clock.bootTime);
	int32 count = sums.bootCount;
	if (newBoot && count < INT32_MAX)
		count++;
	store->SetInt64("UptimeSum", SaturatingAdd(sums.uptimeSum, UncountedUptime(sums, clock)));
	store->SetInt32("BootCount", count);
	store->SetInt64("USLastBoot", clock.bootTime);
	store->SetInt64("USLastUptime", clock.sinceBoot);
}

bigtime_t DisplayedTotalUptime(const UptimeSums& sums, const UptimeClock& clock)
{
	return SaturatingAdd(sums.uptimeSum, UncountedUptime(sums, clock));
}
