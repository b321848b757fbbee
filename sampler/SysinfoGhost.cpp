// Ghosts: a Sysinfo and a SysinfoNode rebuilt from bytes of another process, field by field
// from the fixed offsets, never trusting a length; and snapshots, ghosts filled in-process.
#include "sampler/SampleLayout.h"
#include "sampler/SampleWords.h"
#include "sampler/SamplerShared.h"
#include "sampler/Sysinfo.h"
#include "sampler/SysinfoNode.h"
#include "sampler/SysinfoSnapshot.h"

#include <algorithm>

#include "kit/support/Autolock.h"

using namespace SampleLayout;

Sysinfo::Sysinfo(const BMessage* message)
	:
	BList(1),
	isGhost(true)
{
	const uint8* body = FindSampleBody(message, kSysinfoBodyField, kSysinfoBodySize);
	if (body == nullptr) {
		initStatus = B_BAD_DATA;
		nodesToKeep = 0;
		samplingDelay = 0;
		return;
	}
	samplingDelay = Get<int64>(body, kSamplingDelay);
	timeDeltaSum = Get<int64>(body, kTimeDeltaSum);
	cpuTotalDeltaSum = Get<int64>(body, kCpuTotalDeltaSum);
	int32* sums[] = {&pageFaultsDeltaSum, &usedPagesDeltaSum, &usedSemsDeltaSum,
		&usedThreadsDeltaSum, &usedTeamsDeltaSum, &usedPortsDeltaSum};
	for (size_t i = 0; i < std::size(sums); i++)
		*sums[i] = Get<int32>(body, kPageFaultsDeltaSum + 4 * i);
	memcpy(&info, body + kSamplerInfo, kInfoSize);
	nodesToKeep = Get<int16>(body, kNodesToKeep);
	perCpuDeltaSums = ReadWordArray(message, kSysinfoCpuField, &perCpuCount);
}

Sysinfo::Sysinfo(GhostTag, int32 cpuCount)
	:
	BList(1),
	perCpuDeltaSums(new bigtime_t[size_t(std::max<int32>(cpuCount, 0))]()),
	isGhost(true),
	perCpuCount(std::max<int32>(cpuCount, 0))
{
}

void Sysinfo::CopyNumbersFrom(const Sysinfo& other)
{
	samplingDelay = other.samplingDelay;
	timeDeltaSum = other.timeDeltaSum;
	cpuTotalDeltaSum = other.cpuTotalDeltaSum;
	int32 count = std::min(perCpuCount, other.perCpuCount);
	std::copy_n(other.perCpuDeltaSums.get(), std::max(count, 0), perCpuDeltaSums.get());
	pageFaultsDeltaSum = other.pageFaultsDeltaSum;
	usedPagesDeltaSum = other.usedPagesDeltaSum;
	usedSemsDeltaSum = other.usedSemsDeltaSum;
	usedThreadsDeltaSum = other.usedThreadsDeltaSum;
	usedTeamsDeltaSum = other.usedTeamsDeltaSum;
	usedPortsDeltaSum = other.usedPortsDeltaSum;
	info = other.info;
	nodesToKeep = other.nodesToKeep;
}

bool Sysinfo::TakeSnapshot(SysinfoSnapshot* snapshot) const
{
	if (isGhost)
		return false;
	BAutolock guard(shared->lock);
	SysinfoNode* newest = NodeAt(0);
	if (!guard.IsLocked() || shared->dead || newest == nullptr)
		return false;
	snapshot->sampler.CopyNumbersFrom(*this);
	snapshot->node.CopyFrom(*newest);
	return true;
}

SysinfoSnapshot::SysinfoSnapshot(const Sysinfo& source)
	:
	sampler(Sysinfo::GhostTag(), source.PerCpuCount()),
	node(source.PerCpuCount())
{
}
