// The arithmetic of the displayed values. Inputs may come from another process (ghosts), so
// every divisor and array index is checked here rather than trusted.
#include "sources/ValueProvider.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "kit/app/Message.h"
#include "sampler/Sysinfo.h"
#include "sampler/SysinfoNode.h"

namespace {

constexpr double kPageBytes = 4096;

bool IsCpuTarget(vptarget_t target)
{
	return target >= VPT_CPU_IDLE && target <= VPT_LAST_CPU_TARGET;
}

// part / whole, or 0 for an empty table.
double Fraction(int64 part, int64 whole)
{
	return whole == 0 ? 0 : double(part) / double(whole);
}

const char* FixedName(vptarget_t target)
{
	switch (target) {
		case VPT_FREE_MEMORY: return "Free memory";
		case VPT_USED_MEMORY: return "Used memory";
		case VPT_AVAILABLE_SEMS: return "Available semaphores";
		case VPT_ALLOCATED_SEMS: return "Allocated semaphores";
		case VPT_AVAILABLE_TEAMS: return "Available teams";
		case VPT_ALLOCATED_TEAMS: return "Allocated teams";
		case VPT_AVAILABLE_THREADS: return "Available threads";
		case VPT_ALLOCATED_THREADS: return "Allocated threads";
		case VPT_AVAILABLE_PORTS: return "Available ports";
		case VPT_ALLOCATED_PORTS: return "Allocated ports";
		default: return nullptr;
	}
}

}  // namespace

ValueProvider::ValueProvider(vptarget_t target, long flags)
	:
	target(target),
	flags(int32(flags))
{
}

ValueProvider::ValueProvider(const BMessage* archive)
	:
	target(VPT_CPU_LOAD),
	flags(0)
{
	if (archive == nullptr)
		return;
	archive->FindInt32("Flags", &flags);
	archive->FindInt32("Target", &target);
}

status_t ValueProvider::Archive(BMessage* archive) const
{
	status_t status = archive->AddInt32("Flags", flags);
	return status | archive->AddInt32("Target", target);
}

double ValueProvider::Value(const Sysinfo* sysinfo, const SysinfoNode* node)
{
	if (sysinfo == nullptr || node == nullptr)
		return 0;
	if (IsCpuTarget(target) && (target - 1) / 2 >= node->info.cpu_count)
		return 0;   // beyond the sampled processors: no smoothing either
	double value = RawValue(sysinfo, node);
	if (flags & VPF_EXP_AVERAGE)
		value = Smooth(value);
	return value > 1.0 ? 1.0 : value;
}

double ValueProvider::RawValue(const Sysinfo* sysinfo, const SysinfoNode* node) const
{
	const system_info& info = node->info;
	bool average = (flags & VPF_AVERAGE) != 0;
	bigtime_t period = average ? sysinfo->timeDeltaSum : node->timeDelta;

	if (IsCpuTarget(target)) {
		int32 cpu = (target - 1) / 2;
		bool busy = (target - 1) % 2 == 1;
		// A per-processor array shorter than the count (from another process) only holds
		// its whole entries; the others give 0.
		const bigtime_t* deltas = average ? sysinfo->perCpuDeltaSums.get() : node->perCpuDelta.get();
		int32 entries = average ? sysinfo->PerCpuCount() : node->PerCpuCount();
		if (deltas == nullptr || cpu >= entries || period == 0)
			return 0;
		double delta = double(deltas[cpu]);
		return busy ? delta / double(period) : (double(period) - delta) / double(period);
	}

	int32 cpus = info.cpu_count;
	bigtime_t total = average ? sysinfo->cpuTotalDeltaSum : node->cpuTotalDelta;
	switch (target) {
		case VPT_ALL_CPUS_IDLE: {
			if (cpus <= 0 || period == 0)
				return 0;
			float periodAsFloat = float(period);
			return (periodAsFloat - float(total / cpus)) / periodAsFloat;
		}
		case VPT_ALL_CPUS_LOAD:
			if (cpus <= 0 || period == 0)
				return 0;
			return double(total) / cpus / double(period);
		case VPT_FREE_MEMORY:
			return Fraction(int64(info.max_pages) - info.used_pages, info.max_pages);
		case VPT_USED_MEMORY:
			return Fraction(info.used_pages, info.max_pages);
		case VPT_AVAILABLE_SEMS:
			return Fraction(int64(info.max_sems) - info.used_sems, info.max_sems);
		case VPT_ALLOCATED_SEMS:
			return Fraction(info.used_sems, info.max_sems);
		case VPT_AVAILABLE_TEAMS:
			return Fraction(int64(info.max_teams) - info.used_teams, info.max_teams);
		case VPT_ALLOCATED_TEAMS:
			return Fraction(info.used_teams, info.max_teams);
		case VPT_AVAILABLE_THREADS:
			return Fraction(int64(info.max_threads) - info.used_threads, info.max_threads);
		case VPT_ALLOCATED_THREADS:
			return Fraction(info.used_threads, info.max_threads);
		case VPT_AVAILABLE_PORTS:
			return Fraction(int64(info.max_ports) - info.used_ports, info.max_ports);
		case VPT_ALLOCATED_PORTS:
			return Fraction(info.used_ports, info.max_ports);
		default:
			return 0;
	}
}

double ValueProvider::Smooth(double value)
{
	// The first five calls give the mean so far; from then on each result weighs the
	// previous one 5/6 and the new value 1/6.
	double sum = double(smoothedSum) + value;
	if (smoothedCount > 4) {
		smoothedSum = float(sum * 5 / 6);
	} else {
		smoothedSum = float(sum);
		smoothedCount++;
	}
	return double(smoothedSum) / smoothedCount;
}

int ValueProvider::GetValueString(char* buffer, size_t size, const Sysinfo* sysinfo,
	const SysinfoNode* node)
{
	if (node == nullptr)
		return snprintf(buffer, size, "%.1f %%", 0.0);
	const system_info& info = node->info;
	auto count = [&](const char* format, int64 value) {
		return snprintf(buffer, size, format, long(value));
	};
	switch (target) {
		case VPT_FREE_MEMORY:
			return PrintMemory(buffer, size, long(int64(info.max_pages) - info.used_pages));
		case VPT_USED_MEMORY:
			return PrintMemory(buffer, size, long(info.used_pages));
		case VPT_AVAILABLE_SEMS: return count("%ld sems", int64(info.max_sems) - info.used_sems);
		case VPT_ALLOCATED_SEMS: return count("%ld sems", info.used_sems);
		case VPT_AVAILABLE_TEAMS: return count("%ld teams", int64(info.max_teams) - info.used_teams);
		case VPT_ALLOCATED_TEAMS: return count("%ld teams", info.used_teams);
		case VPT_AVAILABLE_THREADS:
			return count("%ld threads", int64(info.max_threads) - info.used_threads);
		case VPT_ALLOCATED_THREADS: return count("%ld threads", info.used_threads);
		case VPT_AVAILABLE_PORTS: return count("%ld ports", int64(info.max_ports) - info.used_ports);
		case VPT_ALLOCATED_PORTS: return count("%ld ports", info.used_ports);
		default:
			return snprintf(buffer, size, "%.1f %%", Value(sysinfo, node) * 100);
	}
}

int ValueProvider::PrintMemory(char* buffer, size_t size, long pages)
{
	if (pages == 0)
		return snprintf(buffer, size, "nothing");
	// In floating point: exact far beyond any real memory, and no overflow for damaged counts.
	double bytes = double(pages) * kPageBytes;
	if (bytes >= 1048576)
		return snprintf(buffer, size, "%.1f MB", bytes / 1048576);
	if (bytes >= 1024)
		return snprintf(buffer, size, "%.1f kB", bytes / 1024);
	return snprintf(buffer, size, "%ld Bytes", long(bytes));
}

std::unique_ptr<char[]> ValueProvider::Name(vptarget_t target, long flags)
{
	char name[64];
	if (IsCpuTarget(target)) {
		int cpu = (target - 1) / 2 + 1;
		bool busy = (target - 1) % 2 == 1;
		const char* average = (flags & VPF_AVERAGE) ? " average" : "";
		snprintf(name, sizeof(name), "CPU %d%s%s", cpu, average, busy ? "" : " idle");
	} else if (target == VPT_ALL_CPUS_IDLE || target == VPT_ALL_CPUS_LOAD) {
		const char* average = (flags & VPF_AVERAGE) ? " average" : "";
		snprintf(name, sizeof(name), "All CPUs%s%s", average,
			target == VPT_ALL_CPUS_IDLE ? " idle" : "");
	} else {
		const char* fixed = FixedName(target);
		// Unassigned numbers only come from damaged settings or foreign drags.
		snprintf(name, sizeof(name), "%s", fixed != nullptr ? fixed : "Unknown source");
	}
	const char* suffix = (flags & VPF_EXP_AVERAGE) ? " (exp. averaged)" : "";
	size_t length = strlen(name) + strlen(suffix) + 1;
	std::unique_ptr<char[]> result(new char[length]);
	snprintf(result.get(), length, "%s%s", name, suffix);
	return result;
}
