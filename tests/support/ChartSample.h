// What the chart tests and the drop fuzz target build their charts from: a remote sample whose
// sources have chosen values, and a colour entry as the chart's settings store one.
#pragma once

#include "kit/support/GraphicsDefs.h"
#include "kit/support/TypeConstants.h"
#include "tests/support/GhostSample.h"

namespace test {

// Memory all used ("Used memory" is 1) and half the teams ("Allocated teams" is 0.5).
struct FullMemoryHalfTeams : GhostSample {
	FullMemoryHalfTeams() : GhostSample(Record(), 0, {}) {}

	static system_info Record()
	{
		system_info info{};
		info.max_pages = 4000;
		info.used_pages = 4000;
		info.max_teams = 100;
		info.used_teams = 50;
		return info;
	}
};

// A colour setting ("ChartColor", "BackgroundColor", ...): 4 raw bytes red, green, blue, alpha.
inline void AddColorSetting(BMessage* message, const char* name, rgb_color color)
{
	const uint8 bytes[4] = {color.red, color.green, color.blue, color.alpha};
	message->AddData(name, B_RAW_TYPE, bytes, 4, true);
}

}  // namespace test
