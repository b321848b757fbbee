// Taking a sample and the node's half of the remote layout. Update() runs in the sampler
// thread with the sampler's lock held; ghosts are built in whatever thread received them.
#include "sampler/SysinfoNode.h"

#include <algorithm>

#include "kit/app/Message.h"
#include "kit/kernel/OS.h"
#include "sampler/SampleLayout.h"
#include "sampler/SampleWords.h"

using namespace SampleLayout;

SysinfoNode::SysinfoNode(int32 cpuCount)
	:
	perCpuDelta(new bigtime_t[size_t(std::max<int32>(cpuCount, 0))]()),
	perCpuCount(std::max<int32>(cpuCount, 0)),
	activeTimes(new bigtime_t[size_t(perCpuCount)]())
{
}

SysinfoNode::SysinfoNode(const BMessage* message)
{
	const uint8* body = FindSampleBody(message, kNodeBodyField, kNodeBodySize);
	if (body == nullptr) {
		initStatus = B_BAD_DATA;
		return;
	}
	time = Get<int64>(body, kTime);
	timeDelta = Get<int64>(body, kTimeDelta);
	cpuTotalDelta = Get<int64>(body, kCpuTotalDelta);
	int32* counts[] = {&pageFaultsDelta, &usedPagesDelta, &usedSemsDelta, &usedThreadsDelta,
		&usedTeamsDelta, &usedPortsDelta};
	for (size_t i = 0; i < std::size(counts); i++)
		*counts[i] = Get<int32>(body, kPageFaultsDelta + 4 * i);
	memcpy(&info, body + kNodeInfo, kInfoSize);
	perCpuDelta = ReadWordArray(message, kNodeCpuField, &perCpuCount);
}

SysinfoNode::~SysinfoNode() = default;

void SysinfoNode::Update(const SysinfoNode* previous)
{
	time = system_time();
	get_system_info(&info, activeTimes.get(), perCpuCount);
	cpuTotalDelta = 0;
	if (previous == nullptr) {
		timeDelta = 0;
		pageFaultsDelta = usedPagesDelta = usedSemsDelta = 0;
		usedThreadsDelta = usedTeamsDelta = usedPortsDelta = 0;
		std::fill_n(perCpuDelta.get(), perCpuCount, 0);
		return;
	}
	timeDelta = time - previous->time;
	const system_info& before = previous->info;
	pageFaultsDelta = WrappingDelta(info.page_faults, before.page_faults);
	usedPagesDelta = WrappingDelta(info.used_pages, before.used_pages);
	usedSemsDelta = WrappingDelta(info.used_sems, before.used_sems);
	usedThreadsDelta = WrappingDelta(info.used_threads, before.used_threads);
	usedTeamsDelta = WrappingDelta(info.used_teams, before.used_teams);
	usedPortsDelta = WrappingDelta(info.used_ports, before.used_ports);
	int32 shared = std::min(perCpuCount, previous->perCpuCount);
	for (int32 i = 0; i < perCpuCount; i++) {
		bigtime_t delta = 0;
		if (i < shared && previous->activeTimes != nullptr)
			delta = std::max<bigtime_t>(activeTimes[i] - previous->activeTimes[i], 0);
		perCpuDelta[i] = delta;
		cpuTotalDelta += delta;
	}
}

void SysinfoNode::WriteBody(uint8* body) const
{
	memset(body, 0, kNodeBodySize);
	Put<int64>(body, kTime, time);
	Put<int64>(body, kTimeDelta, timeDelta);
	Put<int64>(body, kCpuTotalDelta, cpuTotalDelta);
	const int32 counts[] = {pageFaultsDelta, usedPagesDelta, usedSemsDelta, usedThreadsDelta,
		usedTeamsDelta, usedPortsDelta};
	for (size_t i = 0; i < std::size(counts); i++)
		Put<int32>(body, kPageFaultsDelta + 4 * i, counts[i]);
	memcpy(body + kNodeInfo, &info, kInfoSize);
}

status_t SysinfoNode::GhostArchive(BMessage* message) const
{
	uint8 body[kNodeBodySize];
	WriteBody(body);
	status_t status = message->AddData(kNodeBodyField, B_RAW_TYPE, body, kNodeBodySize);
	return status | AddWordArray(message, kNodeCpuField, perCpuDelta.get(), perCpuCount);
}

void SysinfoNode::CopyFrom(const SysinfoNode& other)
{
	time = other.time;
	timeDelta = other.timeDelta;
	cpuTotalDelta = other.cpuTotalDelta;
	pageFaultsDelta = other.pageFaultsDelta;
	usedPagesDelta = other.usedPagesDelta;
	usedSemsDelta = other.usedSemsDelta;
	usedThreadsDelta = other.usedThreadsDelta;
	usedTeamsDelta = other.usedTeamsDelta;
	usedPortsDelta = other.usedPortsDelta;
	info = other.info;
	int32 count = std::min(perCpuCount, other.perCpuCount);
	if (count > 0)
		std::copy_n(other.perCpuDelta.get(), count, perCpuDelta.get());
	std::fill(perCpuDelta.get() + std::max(count, 0), perCpuDelta.get() + perCpuCount, 0);
}
