// SysinfoNode: one sample: when it was taken, the differences to the sample before it, and
// the machine's counter record. Live nodes belong to the sampler's history and are refilled
// in place by Update() in the sampler thread; a ghost node is rebuilt from a remote
// MSG_SAMPLE in the receiving process and only read there.
#pragma once

#include <memory>

#include "kit/kernel/SystemInfo.h"
#include "kit/support/SupportDefs.h"

class BMessage;

class SysinfoNode {
public:
	// A live node for `cpuCount` processors; its arrays are made here, so Update() never
	// allocates.
	explicit SysinfoNode(int32 cpuCount);
	// A ghost from a remote MSG_SAMPLE ("sn:Body", "sn:RCPUTD"). InitCheck() is B_BAD_DATA
	// (and every number 0) unless "sn:Body" is exactly 560 bytes; a missing "sn:RCPUTD"
	// leaves perCpuDelta null.
	explicit SysinfoNode(const BMessage* message);
	~SysinfoNode();

	SysinfoNode(const SysinfoNode&) = delete;
	SysinfoNode& operator=(const SysinfoNode&) = delete;

	status_t InitCheck() const { return initStatus; }

	// Takes the sample: the time, the counters, and the differences to `previous` (all 0
	// without one). Busy time that went backwards counts as 0; count differences wrap as
	// 32-bit numbers do.
	void Update(const SysinfoNode* previous);

	// Adds "sn:Body" and "sn:RCPUTD" (PerCpuCount() int64 values).
	status_t GhostArchive(BMessage* message) const;
	// The 560 bytes of "sn:Body".
	void WriteBody(uint8* body) const;

	// Copies the numbers of `other`, and as many per-processor differences as both hold
	// (for snapshots; never allocates).
	void CopyFrom(const SysinfoNode& other);

	// Entries of perCpuDelta: cpuCount for a live node, the whole values received for a
	// ghost (which may be fewer than info.cpu_count).
	int32 PerCpuCount() const { return perCpuCount; }

	bigtime_t time = 0;            // system_time() of the sample
	bigtime_t timeDelta = 0;       // since the previous sample
	bigtime_t cpuTotalDelta = 0;   // sum of perCpuDelta
	std::unique_ptr<bigtime_t[]> perCpuDelta;   // busy time per processor since the previous
	int32 pageFaultsDelta = 0;
	int32 usedPagesDelta = 0;
	int32 usedSemsDelta = 0;
	int32 usedThreadsDelta = 0;
	int32 usedTeamsDelta = 0;
	int32 usedPortsDelta = 0;
	system_info info{};

private:
	int32 perCpuCount = 0;
	// Busy time since boot of every processor (live nodes): the record has room for eight.
	std::unique_ptr<bigtime_t[]> activeTimes;
	status_t initStatus = B_OK;
};
