// The uptime bookkeeping with a fake clock: the table's moves for new and known boots, the
// ten longest kept, ties, the boot identity's tolerance, and the sums in a real settings
// store, also when the stored values are damaged.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

#include "app/Globals.h"
#include "app/UptimeRecords.h"
#include "prefs/Preferences.h"
#include "tests/support/Microseconds.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

// Boot times with low bits set: they are stored as they are, never masked.
constexpr bigtime_t kBootA = 1700000000123457;
constexpr bigtime_t kBootB = kBootA + 86400 * kSecond + 99;

UptimeClock At(bigtime_t bootTime, bigtime_t seconds)
{
	return UptimeClock{seconds * kSecond, bootTime};
}

struct Table {
	UptimeEntry entries[kUptimeEntryCount] = {};

	void Update(const UptimeClock& clock) { UpdateUptimeTable(entries, clock); }
	// (uptime in seconds, boot time) of the entries that are not empty.
	std::vector<std::pair<bigtime_t, bigtime_t>> Rows() const
	{
		std::vector<std::pair<bigtime_t, bigtime_t>> rows;
		for (const UptimeEntry& entry : entries) {
			if (entry.uptime != 0 || entry.bootTime != 0)
				rows.push_back({entry.uptime / kSecond, entry.bootTime});
		}
		return rows;
	}
};

using Rows = std::vector<std::pair<bigtime_t, bigtime_t>>;

TEST(UptimeTable, ABootGoesWhereItsUptimeEarnsAndMovesUpAsItGrows)
{
	Table table;
	table.Update(At(kBootA, 300));
	EXPECT_EQ(table.Rows(), (Rows{{300, kBootA}}));
	// The same boot, its wall-clock boot time a second off (an NTP step): the stored boot
	// time stays.
	table.Update(At(kBootA + kSecond, 900));
	EXPECT_EQ(table.Rows(), (Rows{{900, kBootA}}));

	table.Update(At(kBootB, 100));
	EXPECT_EQ(table.Rows(), (Rows{{900, kBootA}, {100, kBootB}}));
	table.Update(At(kBootB, 901));
	EXPECT_EQ(table.Rows(), (Rows{{901, kBootB}, {900, kBootA}}));
}

TEST(UptimeTable, TenLongerUptimesKeepTheCurrentBootOutUntilItPassesTheShortest)
{
	Table table;
	for (int i = 0; i < kUptimeEntryCount; i++)
		table.entries[i] = UptimeEntry{(1000 - 100 * i) * kSecond, kBootA + i * 10000 * kSecond};
	const Rows full = table.Rows();

	table.Update(At(kBootB, 99));
	EXPECT_EQ(table.Rows(), full);
	// Equal to the shortest: it goes in before it, and the old tenth falls out.
	table.Update(At(kBootB, 100));
	Rows expected(full.begin(), full.end() - 1);
	expected.push_back({100, kBootB});
	EXPECT_EQ(table.Rows(), expected);
	table.Update(At(kBootB, 250));
	// It passes the 200 seconds of the old ninth entry, not the 300 of the eighth.
	EXPECT_EQ(table.Rows()[7].first, 300);
	EXPECT_EQ(table.Rows()[8], (std::pair<bigtime_t, bigtime_t>{250, kBootB}));
	EXPECT_EQ(table.Rows()[9].first, 200);
}

TEST(UptimeTable, AnEqualUptimeNeverPassesTheBootAlreadyThere)
{
	Table table;
	table.Update(At(kBootA, 500));
	table.Update(At(kBootB, 300));
	table.Update(At(kBootB, 500));
	EXPECT_EQ(table.Rows(), (Rows{{500, kBootA}, {500, kBootB}}));

	// A new boot goes before an older one of the same uptime.
	Table fresh;
	fresh.Update(At(kBootA, 500));
	fresh.Update(At(kBootB, 500));
	EXPECT_EQ(fresh.Rows(), (Rows{{500, kBootB}, {500, kBootA}}));
}

TEST(UptimeTable, BootsAreTheSameWithinTheTolerance)
{
	struct Case {
		bigtime_t a, b;
		bool same;
	} cases[] = {
		{kBootA, kBootA, true},
		{kBootA, kBootA + kSameBootTolerance - 1, true},
		{kBootA, kBootA - kSameBootTolerance + 1, true},
		{kBootA, kBootA + kSameBootTolerance, false},
		{kBootA, kBootA + 65536, true},   // no 65 ms slots any more
		{-1, 1, true},
		{INT64_MIN, INT64_MAX, false},   // a damaged file: no overflow
		{INT64_MAX, INT64_MAX - 1, true},
		{INT64_MIN, INT64_MIN + kSameBootTolerance, false},
	};
	for (const Case& c : cases) {
		EXPECT_EQ(IsSameBoot(c.a, c.b), c.same) << c.a << " " << c.b;
		EXPECT_EQ(IsSameBoot(c.b, c.a), c.same) << c.b << " " << c.a;
	}
	// A wall clock set by more than the tolerance makes the running boot look new.
	Table table;
	table.Update(At(kBootA, 300));
	table.Update(At(kBootA + 6 * kSecond, 301));
	EXPECT_EQ(table.Rows(), (Rows{{301, kBootA + 6 * kSecond}, {300, kBootA}}));
}

class UptimeSumsTest : public ::testing::Test {
protected:
	UptimeSumsTest() : config("XDG_CONFIG_HOME", folder.Path().c_str()) {}

	struct Stored {
		int32 bootCount;
		bigtime_t sumSeconds;
		bigtime_t lastBoot;
		bigtime_t lastUptimeSeconds;
		bool operator==(const Stored&) const = default;
	};

	Stored Save(const UptimeClock& clock)
	{
		SaveUptimeSums(store.get(), clock);
		return Stored{store->GetInt32("BootCount", -1), store->GetInt64("UptimeSum", -1) / kSecond,
			store->GetInt64("USLastBoot", -1), store->GetInt64("USLastUptime", -1) / kSecond};
	}

	TempDir folder;
	ScopedEnv config;
	std::unique_ptr<Preferences> store = std::make_unique<Preferences>(signature, true);
};

TEST_F(UptimeSumsTest, EachBootIsCountedOnceAndEveryMinuteOfItOnce)
{
	EXPECT_EQ(Save(At(kBootA, 300)), (Stored{1, 300, kBootA, 300}));
	EXPECT_EQ(Save(At(kBootA + 2 * kSecond, 900)), (Stored{1, 900, kBootA + 2 * kSecond, 900}));
	EXPECT_EQ(Save(At(kBootB, 60)), (Stored{2, 960, kBootB, 60}));
	EXPECT_EQ(Save(At(kBootB, 60)), (Stored{2, 960, kBootB, 60})) << "a save at quit";

	UptimeSums sums = ReadUptimeSums(*store);
	EXPECT_EQ(DisplayedTotalUptime(sums, At(kBootB, 100)), 1000 * kSecond);
	EXPECT_EQ(DisplayedTotalUptime(sums, At(kBootA, 100)), 1060 * kSecond)
		<< "another boot adds its whole uptime";
	EXPECT_EQ(DisplayedTotalUptime(UptimeSums{}, At(kBootA, 100)), 100 * kSecond);
}

TEST_F(UptimeSumsTest, DamagedSumsGiveSoundValues)
{
	struct Case {
		const char* what;
		std::function<void(Preferences&)> damage;
		Stored expected;
	} cases[] = {
		{"a count of another type", [](Preferences& p) {
			p.SetString("BootCount", "many");
			p.SetInt64("UptimeSum", 10 * kSecond);
		}, Stored{1, 310, kBootA, 300}},
		{"negative values", [](Preferences& p) {
			p.SetInt32("BootCount", -5);
			p.SetInt64("UptimeSum", -100 * kSecond);
		}, Stored{1, 300, kBootA, 300}},
		{"a last save ahead of the clock", [](Preferences& p) {
			p.SetInt32("BootCount", 3);
			p.SetInt64("UptimeSum", 50 * kSecond);
			p.SetInt64("USLastBoot", kBootA);
			p.SetInt64("USLastUptime", INT64_MAX);
		}, Stored{3, 50, kBootA, 300}},
		{"sums at their limits", [](Preferences& p) {
			p.SetInt32("BootCount", INT32_MAX);
			p.SetInt64("UptimeSum", INT64_MAX);
			p.SetInt64("USLastBoot", INT64_MIN);
			p.SetInt64("USLastUptime", INT64_MIN);
		}, Stored{INT32_MAX, INT64_MAX / kSecond, kBootA, 300}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		store->MakeEmpty();
		c.damage(*store);
		EXPECT_EQ(Save(At(kBootA, 300)), c.expected);
		EXPECT_GE(DisplayedTotalUptime(ReadUptimeSums(*store), At(kBootA, 400)), 0);
	}
}

}  // namespace
