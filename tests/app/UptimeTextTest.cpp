// The Uptime page's text: intervals in words, dates that cannot be shown, and the whole text
// for a fixed clock and table, written out by hand with its padding.
#include <gtest/gtest.h>

#include <climits>
#include <ctime>
#include <string>

#include "app/UptimeText.h"
#include "tests/support/Microseconds.h"
#include "tests/support/ScopedEnv.h"

namespace {

std::string Interval(int64 seconds)
{
	char buffer[96];
	char* end = PrintTimeInterval(buffer, seconds);
	EXPECT_EQ(*end, '\0');
	EXPECT_EQ(size_t(end - buffer), strlen(buffer));
	return buffer;
}

TEST(UptimeText, IntervalsInWordsAndDigits)
{
	struct Case {
		int64 seconds;
		const char* text;
	} cases[] = {
		{0, "00:00:00"},
		{59, "00:00:59"},
		{3661, "01:01:01"},
		{86399, "23:59:59"},
		{90061, "one day 01:01:01"},
		{1209605, "2 weeks 00:00:05"},
		{31449600, "one year one month 00:00:00"},
		{2 * 29030400 + 2 * 2419200 + 3 * 604800 + 6 * 86400 + 1, "2 years 2 months 3 weeks 6 days 00:00:01"},
		{-5, "00:00:00"},
		{INT64_MAX, "317714259426 years 5 months 3 weeks 3 days 15:30:07"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(Interval(c.seconds), c.text) << c.seconds;
}

class UptimeTextInUtc : public ::testing::Test {
protected:
	UptimeTextInUtc() : tz("TZ", "UTC") { tzset(); }
	~UptimeTextInUtc() override { tzset(); }
	ScopedEnv tz;
};

TEST_F(UptimeTextInUtc, DatesOutsideTheYears1970To9999AreNotShown)
{
	struct Case {
		int64 seconds;
		const char* text;
	} cases[] = {
		{0, "Thu Jan  1 00:00:00 1970"},
		{1700000000, "Tue Nov 14 22:13:20 2023"},
		{253402300799, "Fri Dec 31 23:59:59 9999"},
		{253402300800, "n/a"},
		{-1, "n/a"},
		{INT64_MAX, "n/a"},
		{INT64_MIN, "n/a"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(FormatUptimeDate(c.seconds), c.text) << c.seconds;
}

TEST_F(UptimeTextInUtc, TheWholeTextWithItsColumns)
{
	UptimeSnapshot snapshot;
	snapshot.now = 1700000000;                      // Tue Nov 14 22:13:20 2023
	snapshot.sinceBoot = 90061 * kSecond + 999999;  // booted Mon Nov 13 21:12:19 2023
	snapshot.totalUptime = 1209605 * kSecond;
	snapshot.bootCount = 0;                         // shown as 1
	snapshot.table[0] = UptimeEntry{1209605 * kSecond, 1600000000 * kSecond};
	snapshot.table[1] = UptimeEntry{90061 * kSecond, (1700000000 - 90061) * kSecond};
	snapshot.table[2] = UptimeEntry{5 * kSecond, INT64_MAX};   // a damaged boot time
	snapshot.table[3] = UptimeEntry{-7, 1};                     // a damaged uptime

	const std::string expected =
		// 5 + 24 + 1 = 30 characters, then 5 spaces to 35.
		"It's Tue Nov 14 22:13:20 2023.     \tUp since: Mon Nov 13 21:12:19 2023.\n"
		// 16 + 16 = 32, then 5 spaces to 37.
		"Current uptime: one day 01:01:01     \tTotal uptime: 2 weeks 00:00:05\n"
		// 16 + 16 = 32, then 5 spaces to 37.
		"Average uptime: 2 weeks 00:00:05     \tNumber of reboots: 1\n"
		"\n"
		"Top 10 uptimes:\n"
		// "01:" and a tab are 4 characters, the interval 16: 20, then 14 spaces to 34.
		"01:\t2 weeks 00:00:05               \tBooted at Sun Sep 13 12:26:40 2020\n"
		"02:\tone day 01:01:01               \tBooted at Mon Nov 13 21:12:19 2023\n"
		// 4 + 8 = 12, then 22 spaces.
		"03:\t00:00:05                       \tBooted at n/a\n"
		"04:\tn/a\n05:\tn/a\n06:\tn/a\n07:\tn/a\n08:\tn/a\n09:\tn/a\n10:\tn/a";
	EXPECT_EQ(BuildUptimeText(snapshot), expected);

	// With a count, the average divides by it; a long line is never cut.
	snapshot.bootCount = 3;
	snapshot.sinceBoot = (2 * 29030400 + 2 * 2419200 + 3 * 604800 + 6 * 86400 + 1) * kSecond;
	std::string text = BuildUptimeText(snapshot);
	EXPECT_NE(text.find("\nAverage uptime: 4 days 16:00:01      \tNumber of reboots: 3\n"),
		std::string::npos) << text;
	EXPECT_NE(text.find("\nCurrent uptime: 2 years 2 months 3 weeks 6 days 00:00:01\tTotal"),
		std::string::npos)
		<< text;
}

}  // namespace
