// Formatting one sample, with fresh providers each time: kezwatch shows plain values, so no
// smoothing state carries over between lines.
#include "tools/kezwatch/SampleLine.h"

#include "sampler/Sysinfo.h"
#include "sampler/SysinfoNode.h"
#include "sources/ValueProvider.h"

namespace {

const vptarget_t kOtherTargets[] = {
	VPT_ALL_CPUS_LOAD, VPT_ALL_CPUS_IDLE, VPT_FREE_MEMORY, VPT_USED_MEMORY,
	VPT_AVAILABLE_SEMS, VPT_ALLOCATED_SEMS, VPT_AVAILABLE_TEAMS, VPT_ALLOCATED_TEAMS,
	VPT_AVAILABLE_THREADS, VPT_ALLOCATED_THREADS, VPT_AVAILABLE_PORTS, VPT_ALLOCATED_PORTS,
};

void Append(std::string* line, vptarget_t target, const Sysinfo& sysinfo,
	const SysinfoNode& node)
{
	char text[64];
	ValueProvider(target, 0).GetValueString(text, sizeof(text), &sysinfo, &node);
	if (!line->empty())
		*line += " | ";
	*line += ValueProvider::Name(target, 0).get();
	*line += ": ";
	*line += text;
}

}  // namespace

std::string FormatSampleLine(const Sysinfo& sysinfo, const SysinfoNode& node)
{
	std::string line;
	// Processor targets end at processor 1025; a damaged count must not print more.
	int32 cpus = std::min<int32>(node.info.cpu_count, (VPT_LAST_CPU_TARGET + 1) / 2);
	for (int32 cpu = 0; cpu < cpus; cpu++)
		Append(&line, VPT_CPU_LOAD + 2 * cpu, sysinfo, node);
	for (vptarget_t target : kOtherTargets)
		Append(&line, target, sysinfo, node);
	return line;
}
