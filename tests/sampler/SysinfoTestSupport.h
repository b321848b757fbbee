// Fixtures for the sampler tests: a private settings folder with prefs_user set for the
// test's life, and a sum recomputed from the history to check the running sums against.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/Globals.h"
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

// Each running sum equals the sum of its node field over the history.
inline void ExpectSumsMatchHistory(const Sysinfo& sysinfo)
{
	bigtime_t time = 0, cpu = 0;
	uint32 faults = 0, pages = 0;
	std::vector<bigtime_t> perCpu(size_t(sysinfo.PerCpuCount()), 0);
	for (int32 i = 0; i < sysinfo.CountItems(); i++) {
		const SysinfoNode* node = sysinfo.NodeAt(i);
		time += node->timeDelta;
		cpu += node->cpuTotalDelta;
		faults += uint32(node->pageFaultsDelta);
		pages += uint32(node->usedPagesDelta);
		for (size_t c = 0; c < perCpu.size(); c++)
			perCpu[c] += node->perCpuDelta[c];
	}
	EXPECT_EQ(sysinfo.timeDeltaSum, time);
	EXPECT_EQ(sysinfo.cpuTotalDeltaSum, cpu);
	EXPECT_EQ(sysinfo.pageFaultsDeltaSum, int32(faults));
	EXPECT_EQ(sysinfo.usedPagesDeltaSum, int32(pages));
	for (size_t c = 0; c < perCpu.size(); c++)
		EXPECT_EQ(sysinfo.perCpuDeltaSums[c], perCpu[c]) << "processor " << c;
}

}  // namespace test
