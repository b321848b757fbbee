// The bytes of a remote sample as another process lays them out, written here offset by
// offset without the layout constants of the code: the ghosts must read exactly these
// values, and the sampler must write exactly these bytes. Every field gets a value of its
// own, so two swapped offsets cannot pass.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sampler/Sysinfo.h"
#include "sampler/SysinfoNode.h"
#include "tests/sampler/SysinfoTestSupport.h"

namespace {

using Bytes = std::vector<uint8>;

template<typename T>
void Put(Bytes& bytes, size_t offset, T value)
{
	ASSERT_LE(offset + sizeof(T), bytes.size());
	memcpy(bytes.data() + offset, &value, sizeof(T));
}

// The system information record: unread bytes carry a filler the receiver must keep.
constexpr int32 kRecordCpus = 3;
constexpr int64 kActiveTime = 0x0A0B0C0D00000000;   // + i for processor i
constexpr int32 kCounters[] = {   // max_pages, used_pages, page_faults, max_sems, ...
	0x11000001, 0x11000002, 0x11000003, 0x11000004, 0x11000005, 0x11000006, 0x11000007,
	0x11000008, 0x11000009, 0x1100000A, 0x1100000B};

Bytes Record()
{
	Bytes record(508);
	for (size_t i = 0; i < record.size(); i++)
		record[i] = uint8(0xA5 ^ i);
	Put<int32>(record, 16, kRecordCpus);
	for (int i = 0; i < 8; i++)
		Put<int64>(record, 28 + 8 * i, kActiveTime + i);
	for (size_t k = 0; k < std::size(kCounters); k++)
		Put<int32>(record, 112 + 4 * k, kCounters[k]);
	return record;
}

struct SamplerValues {
	int64 delay = 0x0102030405060708;
	int64 timeSum = 0x1112131415161718;
	int64 cpuSum = 0x2122232425262728;
	int32 sums[6] = {0x31000001, 0x31000002, 0x31000003, 0x31000004, 0x31000005, 0x31000006};
	int16 nodes = 0x1234;
};

struct NodeValues {
	int64 time = 0x4142434445464748;
	int64 timeDelta = 0x5152535455565758;
	int64 cpuDelta = 0x6162636465666768;
	int32 deltas[6] = {0x71000001, 0x71000002, 0x71000003, 0x71000004, 0x71000005, 0x71000006};
};

// "si:Body", with `privateByte` in the four words only the sender reads.
Bytes SamplerBody(const SamplerValues& v, uint8 privateByte)
{
	Bytes body(574, 0);
	Put<int64>(body, 0, v.delay);
	Put<int64>(body, 8, v.timeSum);
	Put<int64>(body, 16, v.cpuSum);
	memset(body.data() + 24, privateByte, 16);
	for (int k = 0; k < 6; k++)
		Put<int32>(body, 40 + 4 * k, v.sums[k]);
	Bytes record = Record();
	memcpy(body.data() + 64, record.data(), record.size());
	Put<int16>(body, 572, v.nodes);
	return body;
}

// "sn:Body".
Bytes NodeBody(const NodeValues& v, uint8 privateByte)
{
	Bytes body(560, 0);
	Put<int64>(body, 0, v.time);
	Put<int64>(body, 8, v.timeDelta);
	Put<int64>(body, 16, v.cpuDelta);
	memset(body.data() + 24, privateByte, 4);
	for (int k = 0; k < 6; k++)
		Put<int32>(body, 28 + 4 * k, v.deltas[k]);
	Bytes record = Record();
	memcpy(body.data() + 52, record.data(), record.size());
	return body;
}

void ExpectRecord(const system_info& info)
{
	EXPECT_EQ(info.cpu_count, kRecordCpus);
	for (int i = 0; i < 8; i++) {
		bigtime_t active = info.cpu_infos[i].active_time;   // a copy: the record is packed
		EXPECT_EQ(active, kActiveTime + i) << "processor " << i;
	}
	const int32 read[] = {info.max_pages, info.used_pages, info.page_faults, info.max_sems,
		info.used_sems, info.max_ports, info.used_ports, info.max_threads, info.used_threads,
		info.max_teams, info.used_teams};
	for (size_t k = 0; k < std::size(kCounters); k++)
		EXPECT_EQ(read[k], kCounters[k]) << "counter " << k;
	Bytes record = Record();
	EXPECT_EQ(memcmp(&info, record.data(), record.size()), 0) << "unread bytes are kept";
}

Bytes FieldBytes(const BMessage& message, const char* name)
{
	const void* data = nullptr;
	ssize_t size = 0;
	if (message.FindData(name, B_RAW_TYPE, &data, &size) != B_OK)
		return {};
	const auto* begin = static_cast<const uint8*>(data);
	return Bytes(begin, begin + size);
}

// Every byte but the sender-private ones, which a receiver never reads.
void ExpectSameBytes(const Bytes& written, const Bytes& expected, size_t privateStart,
	size_t privateSize)
{
	ASSERT_EQ(written.size(), expected.size());
	for (size_t i = 0; i < expected.size(); i++) {
		if (i >= privateStart && i < privateStart + privateSize)
			continue;
		ASSERT_EQ(written[i], expected[i]) << "byte " << i;
	}
}

}  // namespace

TEST(SampleBytesTest, GhostsReadEveryFieldAtItsOffset)
{
	SamplerValues sampler;
	NodeValues node;
	BMessage message;
	Bytes body = SamplerBody(sampler, 0xEE);
	Bytes nodeBody = NodeBody(node, 0xEE);
	const int64 perCpu[] = {0x0102, 0x0304, 0x0506};
	message.AddData("si:Body", B_RAW_TYPE, body.data(), ssize_t(body.size()));
	message.AddData("si:TRCPUTD", B_RAW_TYPE, perCpu, sizeof(perCpu));
	message.AddData("sn:Body", B_RAW_TYPE, nodeBody.data(), ssize_t(nodeBody.size()));
	message.AddData("sn:RCPUTD", B_RAW_TYPE, perCpu + 1, 2 * sizeof(int64));

	Sysinfo ghost(&message);
	ASSERT_EQ(ghost.InitCheck(), B_OK);
	EXPECT_EQ(ghost.samplingDelay, sampler.delay);
	EXPECT_EQ(ghost.timeDeltaSum, sampler.timeSum);
	EXPECT_EQ(ghost.cpuTotalDeltaSum, sampler.cpuSum);
	const int32 sums[] = {ghost.pageFaultsDeltaSum, ghost.usedPagesDeltaSum,
		ghost.usedSemsDeltaSum, ghost.usedThreadsDeltaSum, ghost.usedTeamsDeltaSum,
		ghost.usedPortsDeltaSum};
	for (int k = 0; k < 6; k++)
		EXPECT_EQ(sums[k], sampler.sums[k]) << "sum " << k;
	EXPECT_EQ(ghost.nodesToKeep, sampler.nodes);
	ExpectRecord(ghost.info);
	ASSERT_EQ(ghost.PerCpuCount(), 3);
	for (int i = 0; i < 3; i++)
		EXPECT_EQ(ghost.perCpuDeltaSums[i], perCpu[i]);

	SysinfoNode ghostNode(&message);
	ASSERT_EQ(ghostNode.InitCheck(), B_OK);
	EXPECT_EQ(ghostNode.time, node.time);
	EXPECT_EQ(ghostNode.timeDelta, node.timeDelta);
	EXPECT_EQ(ghostNode.cpuTotalDelta, node.cpuDelta);
	const int32 deltas[] = {ghostNode.pageFaultsDelta, ghostNode.usedPagesDelta,
		ghostNode.usedSemsDelta, ghostNode.usedThreadsDelta, ghostNode.usedTeamsDelta,
		ghostNode.usedPortsDelta};
	for (int k = 0; k < 6; k++)
		EXPECT_EQ(deltas[k], node.deltas[k]) << "delta " << k;
	ExpectRecord(ghostNode.info);
	ASSERT_EQ(ghostNode.PerCpuCount(), 2);
	EXPECT_EQ(ghostNode.perCpuDelta[0], perCpu[1]);
	EXPECT_EQ(ghostNode.perCpuDelta[1], perCpu[2]);
}

TEST(SampleBytesTest, TheSamplerWritesEveryFieldAtItsOffsetInTheTablesOrder)
{
	test::UserSettings settings;
	SamplerValues values;
	NodeValues nodeValues;
	Bytes record = Record();
	Sysinfo sysinfo(10, Sysinfo::Cycles::kManual);
	sysinfo.SetSamplingDelay(values.delay);
	auto* node = new SysinfoNode(sysinfo.PerCpuCount());   // the history destroys it
	node->time = nodeValues.time;
	node->timeDelta = nodeValues.timeDelta;
	node->cpuTotalDelta = nodeValues.cpuDelta;
	int32* deltas[] = {&node->pageFaultsDelta, &node->usedPagesDelta, &node->usedSemsDelta,
		&node->usedThreadsDelta, &node->usedTeamsDelta, &node->usedPortsDelta};
	for (int k = 0; k < 6; k++)
		*deltas[k] = nodeValues.deltas[k];
	for (int32 c = 0; c < sysinfo.PerCpuCount(); c++)
		node->perCpuDelta[c] = 0x7700 + c;
	memcpy(&node->info, record.data(), record.size());
	sysinfo.Attach(node);
	// The sums as a history would have them, then the values of this test over them.
	sysinfo.timeDeltaSum = values.timeSum;
	sysinfo.cpuTotalDeltaSum = values.cpuSum;
	int32* sums[] = {&sysinfo.pageFaultsDeltaSum, &sysinfo.usedPagesDeltaSum,
		&sysinfo.usedSemsDeltaSum, &sysinfo.usedThreadsDeltaSum, &sysinfo.usedTeamsDeltaSum,
		&sysinfo.usedPortsDeltaSum};
	for (int k = 0; k < 6; k++)
		*sums[k] = values.sums[k];
	for (int32 c = 0; c < sysinfo.PerCpuCount(); c++)
		sysinfo.perCpuDeltaSums[c] = 0x6600 + c;
	memcpy(&sysinfo.info, record.data(), record.size());
	sysinfo.nodesToKeep = values.nodes;

	BMessage message;
	ASSERT_EQ(sysinfo.GhostArchive(&message), B_OK);
	ExpectSameBytes(FieldBytes(message, "si:Body"), SamplerBody(values, 0), 24, 16);
	ExpectSameBytes(FieldBytes(message, "sn:Body"), NodeBody(nodeValues, 0), 24, 4);
	Bytes sums8(size_t(sysinfo.PerCpuCount()) * 8), deltas8(sums8.size());
	for (int32 c = 0; c < sysinfo.PerCpuCount(); c++) {
		Put<int64>(sums8, 8 * c, 0x6600 + c);
		Put<int64>(deltas8, 8 * c, 0x7700 + c);
	}
	EXPECT_EQ(FieldBytes(message, "si:TRCPUTD"), sums8);
	EXPECT_EQ(FieldBytes(message, "sn:RCPUTD"), deltas8);

	std::vector<std::string> names;
	const char* name = nullptr;
	type_code type = 0;
	for (int32 i = 0; message.GetInfo(B_ANY_TYPE, i, &name, &type) == B_OK; i++)
		names.emplace_back(name);
	EXPECT_EQ(names, (std::vector<std::string>{"si:Body", "si:TRCPUTD", "sn:Body", "sn:RCPUTD"}));
}
