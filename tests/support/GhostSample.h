// A remote sample built by hand and rebuilt into ghosts, as a chart in another process sees
// one: the tests of values and charts choose every number of the record this way.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "kit/app/Message.h"
#include "sampler/SampleLayout.h"
#include "sampler/Sysinfo.h"
#include "sampler/SysinfoNode.h"

namespace test {

// `info` is both the sampler's record and the newest node's; the node spans one period of
// `period` µs in a history of twice that, in which processor c was busy busy[c] µs. Without
// `busy` the sample carries no per-processor arrays.
struct GhostSample {
	GhostSample(const system_info& info, bigtime_t period, const std::vector<bigtime_t>& busy)
	{
		uint8 sampler[SampleLayout::kSysinfoBodySize] = {};
		uint8 body[SampleLayout::kNodeBodySize] = {};
		bigtime_t total = 0;
		for (bigtime_t b : busy)
			total += b;
		SampleLayout::Put<int64>(sampler, SampleLayout::kTimeDeltaSum, 2 * period);
		SampleLayout::Put<int64>(sampler, SampleLayout::kCpuTotalDeltaSum, total);
		memcpy(sampler + SampleLayout::kSamplerInfo, &info, sizeof(info));
		SampleLayout::Put<int64>(body, SampleLayout::kTimeDelta, period);
		SampleLayout::Put<int64>(body, SampleLayout::kCpuTotalDelta, total);
		memcpy(body + SampleLayout::kNodeInfo, &info, sizeof(info));
		const ssize_t busyBytes = ssize_t(busy.size() * sizeof(bigtime_t));
		message.AddData("si:Body", B_RAW_TYPE, sampler, sizeof(sampler));
		if (!busy.empty())
			message.AddData("si:TRCPUTD", B_RAW_TYPE, busy.data(), busyBytes);
		message.AddData("sn:Body", B_RAW_TYPE, body, sizeof(body));
		if (!busy.empty())
			message.AddData("sn:RCPUTD", B_RAW_TYPE, busy.data(), busyBytes);
		sysinfo = std::make_unique<Sysinfo>(&message);
		node = std::make_unique<SysinfoNode>(&message);
	}

	BMessage message;
	std::unique_ptr<Sysinfo> sysinfo;
	std::unique_ptr<SysinfoNode> node;
};

}  // namespace test
