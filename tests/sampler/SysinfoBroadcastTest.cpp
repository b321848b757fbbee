// The broadcast: local and remote forms, one pending sample per subscriber, dropping gone
// subscribers, the goodbye, and ghosts that give the live values. Remote subscribers go
// through a recording transport, so this needs no second process.
#include <gtest/gtest.h>

#include "app/KezMessages.h"
#include "sources/ValueProvider.h"
#include "tests/kit/app/LooperTestSupport.h"
#include "tests/sampler/RecordingTransport.h"
#include "tests/sampler/SysinfoTestSupport.h"

using kit::test::Recorder;
using kit::test::RecordingLooper;
using kit::test::WaitUntil;
using test::RemoteMessenger;

namespace {

class SysinfoBroadcastTest : public ::testing::Test {
protected:
	void SetUp() override { kit::SetRemoteTransport(transport); }
	void TearDown() override { kit::SetRemoteTransport(nullptr); }

	test::UserSettings settings;
	std::shared_ptr<test::RecordingTransport> transport =
		std::make_shared<test::RecordingTransport>();
};

}  // namespace

TEST_F(SysinfoBroadcastTest, ALocalSubscriberGetsThePointerAndOneSampleAtATime)
{
	Recorder recorder;
	kit::test::Gate release;
	auto* looper = new RecordingLooper(recorder);
	looper->onMessage = [&](BMessage*) { release.Wait(); };
	looper->Run();
	{
		Sysinfo sysinfo(10, Sysinfo::Cycles::kManual);
		sysinfo.SetSamplingDelay(1);
		EXPECT_EQ(sysinfo.AddMessenger(BMessenger(looper)), -1);
		EXPECT_EQ(sysinfo.AddMessenger(BMessenger(looper)), 0);
		EXPECT_EQ(sysinfo.CountMessengers(), 1);
		EXPECT_EQ(sysinfo.RemoveMessenger(RemoteMessenger(1)), B_ENTRY_NOT_FOUND);

		test::Cycle(sysinfo, 1);
		EXPECT_TRUE(recorder.Deliveries().empty()) << "a single node is never sent";
		test::Cycle(sysinfo, 5);   // the first sample is held in the handler; the rest are skipped
		release.Open();
		ASSERT_TRUE(recorder.WaitFor(1));
		EXPECT_EQ(recorder.Deliveries().size(), 1u);
		EXPECT_EQ(recorder.Deliveries()[0].what, uint32(MSG_SAMPLE));
		EXPECT_EQ(sysinfo.RemoveMessenger(BMessenger(looper)), B_OK);
	}
	looper->Lock();
	looper->Quit();
	EXPECT_TRUE(transport->sent.empty()) << "local subscribers get no goodbye";
}

TEST_F(SysinfoBroadcastTest, GoneSubscribersAreDroppedTogether)
{
	Recorder recorder;
	Sysinfo sysinfo(10, Sysinfo::Cycles::kManual);
	sysinfo.SetSamplingDelay(1);
	for (int i = 0; i < 2; i++) {
		auto* looper = new RecordingLooper(recorder);
		sysinfo.AddMessenger(BMessenger(looper));
		looper->Quit();
	}
	sysinfo.AddMessenger(RemoteMessenger(3));
	test::Cycle(sysinfo, 2);
	EXPECT_EQ(sysinfo.CountMessengers(), 1) << "both dead neighbours went in one broadcast";
	transport->gone = true;
	test::Cycle(sysinfo, 1);
	EXPECT_EQ(sysinfo.CountMessengers(), 0);
}

TEST_F(SysinfoBroadcastTest, ARemoteSampleRebuildsGhostsThatGiveTheLiveValues)
{
	auto sysinfo = std::make_unique<Sysinfo>(10, Sysinfo::Cycles::kManual);
	sysinfo->SetSamplingDelay(1);
	sysinfo->AddMessenger(RemoteMessenger(5));
	test::Cycle(*sysinfo, 6);
	std::vector<BMessage> received = transport->Received();
	ASSERT_EQ(received.size(), 5u) << "a remote send counts as delivered once taken";
	const BMessage& sample = received.back();
	EXPECT_EQ(sample.what, uint32(MSG_SAMPLE));
	const void* data;
	ssize_t size;
	int32 cpus = sysinfo->info.cpu_count;
	ASSERT_EQ(sample.FindData("si:TRCPUTD", B_RAW_TYPE, &data, &size), B_OK);
	EXPECT_EQ(size, 8 * cpus);
	ASSERT_EQ(sample.FindData("sn:RCPUTD", B_RAW_TYPE, &data, &size), B_OK);
	EXPECT_EQ(size, 8 * cpus);
	ASSERT_EQ(sample.FindData("si:Body", B_RAW_TYPE, &data, &size), B_OK);
	EXPECT_EQ(size, 574);
	EXPECT_EQ(memcmp(static_cast<const uint8*>(data) + 24, "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16), 0)
		<< "the sender-private words are zeros";

	Sysinfo ghost(&sample);
	SysinfoNode node(&sample);
	ASSERT_EQ(ghost.InitCheck(), B_OK);
	ASSERT_EQ(node.InitCheck(), B_OK);
	EXPECT_TRUE(ghost.IsGhost());
	EXPECT_EQ(ghost.CountItems(), 0);
	EXPECT_EQ(ghost.NodesToKeep(), 10);
	EXPECT_EQ(ghost.SamplingDelay(), 1);

	std::vector<vptarget_t> targets;
	for (int32 c = 0; c < cpus + 1; c++)
		targets.insert(targets.end(), {VPT_CPU_IDLE + 2 * c, VPT_CPU_LOAD + 2 * c});
	for (vptarget_t t = VPT_ALL_CPUS_IDLE; t <= VPT_ALLOCATED_PORTS; t++)
		targets.push_back(t);
	for (vptarget_t target : targets) {
		for (int32 flags = 0; flags < 4; flags++) {
			ValueProvider live(target, flags), remote(target, flags);
			char liveText[64], remoteText[64];
			for (int call = 0; call < 3; call++) {
				EXPECT_EQ(live.Value(sysinfo.get(), sysinfo->NodeAt(0)), remote.Value(&ghost, &node))
					<< "target " << target << " flags " << flags;
			}
			live.GetValueString(liveText, sizeof(liveText), sysinfo.get(), sysinfo->NodeAt(0));
			remote.GetValueString(remoteText, sizeof(remoteText), &ghost, &node);
			EXPECT_STREQ(liveText, remoteText) << "target " << target << " flags " << flags;
		}
	}

	// The goodbye reaches remote subscribers only, and never waits for room.
	transport->sent.clear();
	transport->timeouts.clear();
	sysinfo.reset();
	received = transport->Received();
	ASSERT_EQ(received.size(), 1u);
	EXPECT_EQ(received[0].what, uint32(MSG_SYSINFO_GONE));
	EXPECT_EQ(transport->timeouts, std::vector<bigtime_t>{0});
}

TEST_F(SysinfoBroadcastTest, DamagedBodiesBuildNoGhost)
{
	struct Case {
		const char* field;
		ssize_t size;
	} cases[] = {{"si:Body", 573}, {"si:Body", 575}, {"sn:Body", 0}, {"sn:Body", 1000}};
	for (const Case& c : cases) {
		BMessage message(MSG_SAMPLE);
		std::vector<uint8> bytes(size_t(std::max<ssize_t>(c.size, 1)), 0xFF);
		if (c.size > 0)
			message.AddData(c.field, B_RAW_TYPE, bytes.data(), c.size);
		Sysinfo ghost(&message);
		SysinfoNode node(&message);
		EXPECT_NE(c.field[1] == 'i' ? ghost.InitCheck() : node.InitCheck(), B_OK)
			<< c.field << " of " << c.size;
		EXPECT_EQ(ghost.perCpuDeltaSums, nullptr);
		// A ghost's setters and subscriptions touch nothing.
		ghost.Sample();
		ghost.SetSamplingDelay(5);
		EXPECT_EQ(ghost.AddMessenger(RemoteMessenger(1)), B_NOT_ALLOWED);
	}
}

TEST_F(SysinfoBroadcastTest, AProcessHoldsAtMostItsShareOfSubscribers)
{
	const team_id peer = getpid() + 100000, other = getpid() + 100001;
	constexpr int32 kShare = Sysinfo::kMaxSubscribersPerTeam;
	Sysinfo sysinfo(10, Sysinfo::Cycles::kManual);
	for (int32 i = 0; i < kShare; i++)
		ASSERT_EQ(sysinfo.AddMessenger(RemoteMessenger(i, peer)), -1) << i;
	EXPECT_EQ(sysinfo.AddMessenger(RemoteMessenger(kShare, peer)), B_BUSY);
	EXPECT_EQ(sysinfo.AddMessenger(RemoteMessenger(0, peer)), 0) << "one already there is fine";
	EXPECT_EQ(sysinfo.AddMessenger(RemoteMessenger(0, other)), -1) << "other processes keep theirs";
	EXPECT_EQ(sysinfo.RemoveMessenger(RemoteMessenger(5, peer)), B_OK);
	EXPECT_EQ(sysinfo.AddMessenger(RemoteMessenger(kShare, peer)), -1) << "a freed place is free";

	// The application's own charts are not limited.
	Recorder recorder;
	auto* looper = new RecordingLooper(recorder);   // never run; locked since construction
	std::vector<std::unique_ptr<BHandler>> charts;
	for (int32 i = 0; i < kShare + 5; i++) {
		charts.push_back(std::make_unique<BHandler>("chart"));
		looper->AddHandler(charts.back().get());
		ASSERT_EQ(sysinfo.AddMessenger(BMessenger(charts.back().get())), -1) << i;
	}
	EXPECT_EQ(sysinfo.CountMessengers(), kShare + 1 + kShare + 5);

	// A target that is already gone takes no place.
	transport->gone = true;
	EXPECT_EQ(sysinfo.AddMessenger(RemoteMessenger(1, other)), B_BAD_PORT_ID);
	for (auto& chart : charts)
		looper->RemoveHandler(chart.get());
	EXPECT_EQ(sysinfo.AddMessenger(BMessenger(charts[0].get(), looper)), B_BAD_PORT_ID);
	looper->Quit();
}
