// The Uptime page's text: intervals in words, dates, and the columns made of padding spaces
// and tabs.
#include "app/UptimeText.h"

#include <cstdio>

namespace {

struct IntervalUnit {
	int64 seconds;
	const char* one;
	const char* many;
};

// Years and months of 28-day months: the page has always counted them so.
constexpr IntervalUnit kUnits[] = {
	{29030400, "one year ", "%lld years "},
	{2419200, "one month ", "%lld months "},
	{604800, "one week ", "%lld weeks "},
	{86400, "one day ", "%lld days "},
};

constexpr int kMinYear = 1970;
constexpr int kMaxYear = 9999;

// Appends spaces until the text's last line holds `width` characters.
void FillLine(std::string* text, size_t width)
{
	size_t lineStart = text->rfind('\n');
	lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
	size_t length = text->size() - lineStart;
	if (length < width)
		text->append(width - length, ' ');
}

void AppendInterval(std::string* text, int64 seconds)
{
	char buffer[96];
	PrintTimeInterval(buffer, seconds);
	text->append(buffer);
}

}  // namespace

char* PrintTimeInterval(char* buffer, int64 seconds)
{
	int64 rest = seconds > 0 ? seconds : 0;
	char* end = buffer;
	for (const IntervalUnit& unit : kUnits) {
		int64 count = rest / unit.seconds;
		if (count == 0)
			continue;
		end += count == 1 ? sprintf(end, "%s", unit.one)
			: sprintf(end, unit.many, static_cast<long long>(count));
		rest -= count * unit.seconds;
	}
	end += sprintf(end, "%02lld:%02lld:%02lld", static_cast<long long>(rest / 3600),
		static_cast<long long>(rest / 60 % 60), static_cast<long long>(rest % 60));
	return end;
}

std::string FormatUptimeDate(int64 seconds)
{
	// Stored boot times are untrusted: a value time_t cannot hold, or one localtime_r refuses,
	// is no date.
	time_t time = time_t(seconds);
	tm local;
	if (int64(time) != seconds || localtime_r(&time, &local) == nullptr)
		return "n/a";
	int64 year = int64(local.tm_year) + 1900;
	if (year < kMinYear || year > kMaxYear)
		return "n/a";
	char buffer[64];
	if (strftime(buffer, sizeof(buffer), "%a %b %e %H:%M:%S %Y", &local) == 0)
		return "n/a";
	return buffer;
}

std::string BuildUptimeText(const UptimeSnapshot& snapshot)
{
	const int64 sinceBoot = snapshot.sinceBoot / 1000000;
	const int64 total = snapshot.totalUptime / 1000000;
	const int32 count = snapshot.bootCount > 0 ? snapshot.bootCount : 1;

	std::string text = "It's " + FormatUptimeDate(snapshot.now) + ".";
	FillLine(&text, 35);
	text += "\tUp since: " + FormatUptimeDate(int64(snapshot.now) - sinceBoot) + ".";
	text += "\nCurrent uptime: ";
	AppendInterval(&text, sinceBoot);
	FillLine(&text, 37);
	text += "\tTotal uptime: ";
	AppendInterval(&text, total);
	text += "\nAverage uptime: ";
	AppendInterval(&text, total / count);
	FillLine(&text, 37);
	text += "\tNumber of reboots: " + std::to_string(count);
	text += "\n\nTop 10 uptimes:";
	for (int i = 0; i < kUptimeEntryCount; i++) {
		char number[16];
		snprintf(number, sizeof(number), "\n%02d:\t", i + 1);
		text += number;
		const UptimeEntry& entry = snapshot.table[i];
		// A damaged table may hold negative uptimes: they are no record either.
		if (entry.uptime <= 0) {
			text += "n/a";
			continue;
		}
		AppendInterval(&text, entry.uptime / 1000000);
		FillLine(&text, 34);
		text += " \tBooted at " + FormatUptimeDate(entry.bootTime / 1000000);
	}
	return text;
}
