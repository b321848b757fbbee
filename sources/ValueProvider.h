// ValueProvider: one quantity a chart can show (a processor's load, free memory, allocated
// ports, ...): computes it as a fraction from a sampler and its newest node (the live pair
// under a snapshot, or ghosts from a remote sample), formats its text and names it. Each
// chart source owns one; its smoothing state is its own. Used in the chart's window thread.
#pragma once

#include <cstddef>
#include <memory>

#include "kit/support/SupportDefs.h"

class BMessage;
class Sysinfo;
class SysinfoNode;

using vptarget_t = int32;

// Targets ("Target"). 1 to 2049 are per processor: c = (target - 1) / 2, idle when
// target - 1 is even, busy when odd.
enum : vptarget_t {
	VPT_NONE = 0,
	VPT_CPU_IDLE = 1,
	VPT_CPU_LOAD = 2,
	VPT_LAST_CPU_TARGET = 2049,
	VPT_ALL_CPUS_IDLE = 2050,
	VPT_ALL_CPUS_LOAD = 2051,
	VPT_FREE_MEMORY = 2052,
	VPT_USED_MEMORY = 2053,
	VPT_AVAILABLE_SEMS = 2055,
	VPT_ALLOCATED_SEMS = 2056,
	VPT_AVAILABLE_TEAMS = 2058,
	VPT_ALLOCATED_TEAMS = 2059,
	VPT_AVAILABLE_THREADS = 2061,
	VPT_ALLOCATED_THREADS = 2062,
	VPT_AVAILABLE_PORTS = 2064,
	VPT_ALLOCATED_PORTS = 2065,
};

// Flags ("Flags").
enum : int32 {
	VPF_AVERAGE = 1,       // processor targets: over the whole history
	VPF_EXP_AVERAGE = 2,   // smoothed over successive calls
};

class ValueProvider {
public:
	ValueProvider(vptarget_t target, long flags);
	// "Flags" (default 0) and "Target" (default 2, the first processor's load).
	explicit ValueProvider(const BMessage* archive);

	// Adds "Flags" then "Target"; the two statuses or'ed.
	status_t Archive(BMessage* archive) const;

	vptarget_t Target() const { return target; }
	int32 Flags() const { return flags; }

	// The quantity as a fraction, at most 1 (busy time a little over the period gives 1; the
	// idle value then is slightly negative and stays so). A zero period or table size, a
	// processor beyond the sample's, and an unknown target give 0. With VPF_EXP_AVERAGE each
	// call advances the smoothing. `node` is the sampler's newest.
	double Value(const Sysinfo* sysinfo, const SysinfoNode* node);

	// The value text ("25.0 %", "3.9 MB", "312 sems") into buffer[size]; returns what
	// snprintf returns. Processor texts go through Value(), and so advance the smoothing.
	int GetValueString(char* buffer, size_t size, const Sysinfo* sysinfo,
		const SysinfoNode* node);

	// A memory amount of `pages` 4096-byte pages: "nothing", "%.1f MB", "%.1f kB", "%ld Bytes".
	static int PrintMemory(char* buffer, size_t size, long pages);

	// The display name ("CPU 2 average idle", "All CPUs (exp. averaged)", "Used memory").
	static std::unique_ptr<char[]> Name(vptarget_t target, long flags);

private:
	double RawValue(const Sysinfo* sysinfo, const SysinfoNode* node) const;
	double Smooth(double value);

	vptarget_t target;
	int32 flags;
	float smoothedSum = 0;
	int32 smoothedCount = 0;
};
