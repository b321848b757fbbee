// Fixtures for the sampler tests: a private settings folder with prefs_user set for the
// test's life, a sum recomputed from the history to check the running sums against, and
// cycles driven by hand.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include <iterator>
#include <memory>
#include <vector>

#include "app/Globals.h"
#include "kit/kernel/OS.h"
#include "prefs/Preferences.h"
#include "sampler/Sysinfo.h"
#include "sampler/SysinfoNode.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace test {

class UserSettings {
public:
	UserSettings()
		:
		config("XDG_CONFIG_HOME", folder.Path().c_str()),
		store(std::make_unique<Preferences>(signature, false))
	{
		prefs_user = store.get();
	}
	~UserSettings() { prefs_user = nullptr; }

	Preferences* Store() { return store.get(); }

private:
	TempDir folder;
	ScopedEnv config;
	std::unique_ptr<Preferences> store;
};

// Each running sum equals a fresh sum of its node field over the history (the six counts
// wrapping as 32-bit numbers, as the counters do).
inline void ExpectSumsMatchHistory(const Sysinfo& sysinfo)
{
	bigtime_t time = 0, cpu = 0;
	uint32 counts[6] = {};
	std::vector<bigtime_t> perCpu(size_t(sysinfo.PerCpuCount()), 0);
	for (int32 i = 0; i < sysinfo.CountItems(); i++) {
		const SysinfoNode* node = sysinfo.NodeAt(i);
		time += node->timeDelta;
		cpu += node->cpuTotalDelta;
		const int32 deltas[] = {node->pageFaultsDelta, node->usedPagesDelta,
			node->usedSemsDelta, node->usedThreadsDelta, node->usedTeamsDelta,
			node->usedPortsDelta};
		for (size_t k = 0; k < std::size(counts); k++)
			counts[k] += uint32(deltas[k]);
		for (size_t c = 0; c < perCpu.size(); c++)
			perCpu[c] += node->perCpuDelta[c];
	}
	EXPECT_EQ(sysinfo.timeDeltaSum, time);
	EXPECT_EQ(sysinfo.cpuTotalDeltaSum, cpu);
	EXPECT_EQ(sysinfo.pageFaultsDeltaSum, int32(counts[0]));
	EXPECT_EQ(sysinfo.usedPagesDeltaSum, int32(counts[1]));
	EXPECT_EQ(sysinfo.usedSemsDeltaSum, int32(counts[2]));
	EXPECT_EQ(sysinfo.usedThreadsDeltaSum, int32(counts[3]));
	EXPECT_EQ(sysinfo.usedTeamsDeltaSum, int32(counts[4]));
	EXPECT_EQ(sysinfo.usedPortsDeltaSum, int32(counts[5]));
	for (size_t c = 0; c < perCpu.size(); c++)
		EXPECT_EQ(sysinfo.perCpuDeltaSums[c], perCpu[c]) << "processor " << c;
}

// Cycles that pass the rate guard: each waits until the oldest node is one period old.
inline void Cycle(Sysinfo& sysinfo, int times = 1)
{
	for (int i = 0; i < times; i++) {
		int32 count = sysinfo.CountItems();
		if (count > 2) {
			bigtime_t due = sysinfo.NodeAt(count - 1)->time + sysinfo.SamplingDelay();
			while (system_time() < due)
				snooze(std::max<bigtime_t>(due - system_time(), 1));
		}
		snooze(2);   // a moved clock: no two samples share a time
		sysinfo.Sample();
	}
}

}  // namespace test
