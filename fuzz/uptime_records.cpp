// libFuzzer target: a stored "Uptimes" table of any size and stored sums of any value, with
// any clock. Updating the table, summing and writing the Uptime page's text must neither
// overflow (the sanitizer's watch) nor show a negative time, and the text stays within the
// page's 2048 characters.
// Input: up to 160 bytes of table, then "BootCount" (4 bytes), "UptimeSum", "USLastBoot",
// "USLastUptime" and the clock (time since boot, boot time), 8 bytes each; missing bytes are
// missing entries. Seeds: fuzz/corpus/uptime_records/.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "app/UptimeRecords.h"
#include "app/UptimeText.h"
#include "kit/app/Message.h"

namespace {

struct Reader {
	const uint8_t* data;
	size_t size;
	bool Take(void* into, size_t count)
	{
		if (size < count)
			return false;
		memcpy(into, data, count);
		data += count;
		size -= count;
		return true;
	}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	UptimeSnapshot snapshot;
	size_t tableBytes = size < kUptimeTableSize ? size : kUptimeTableSize;
	memcpy(snapshot.table, data, tableBytes);
	Reader reader{data + tableBytes, size - tableBytes};

	BMessage store;
	int32 count;
	if (reader.Take(&count, sizeof(count)))
		store.AddInt32("BootCount", count);
	for (const char* name : {"UptimeSum", "USLastBoot", "USLastUptime"}) {
		int64 value;
		if (reader.Take(&value, sizeof(value)))
			store.AddInt64(name, value);
	}
	UptimeClock clock;
	reader.Take(&clock.sinceBoot, sizeof(clock.sinceBoot));
	reader.Take(&clock.bootTime, sizeof(clock.bootTime));

	UpdateUptimeTable(snapshot.table, clock);
	UptimeSums sums = ReadUptimeSums(store);
	snapshot.totalUptime = DisplayedTotalUptime(sums, clock);
	if (clock.sinceBoot >= 0 && snapshot.totalUptime < 0)
		abort();
	snapshot.bootCount = sums.bootCount;
	snapshot.sinceBoot = clock.sinceBoot;
	snapshot.now = time_t(clock.sinceBoot / 1000000 + clock.bootTime / 1000000);
	if (BuildUptimeText(snapshot).size() >= 2048)
		abort();
	return 0;
}
