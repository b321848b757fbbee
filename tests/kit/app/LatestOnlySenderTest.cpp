// LatestOnlySender: one message pending at most, never a wait for room.
#include <gtest/gtest.h>

#include "kit/app/LatestOnlySender.h"
#include "tests/kit/app/LooperTestSupport.h"

using namespace kit::test;

TEST(LatestOnlySenderTest, SkipsWhileTheLastMessageIsQueuedOrBeingHandled)
{
	Recorder recorder;
	Gate release, inHandler;
	auto* looper = new RecordingLooper(recorder);
	looper->onMessage = [&](BMessage*) {
		inHandler.Open();
		release.Wait();
	};
	looper->Run();
	kit::LatestOnlySender sender{BMessenger(looper)};

	BMessage sample('smpl');
	EXPECT_FALSE(sender.IsPending());
	ASSERT_EQ(sender.Send(sample), B_OK);
	ASSERT_TRUE(inHandler.Wait());
	// Being handled still counts: the reader has not finished with it.
	EXPECT_TRUE(sender.IsPending());
	EXPECT_EQ(sender.Send(sample), B_WOULD_BLOCK);
	release.Open();
	ASSERT_TRUE(WaitUntil([&] { return !sender.IsPending(); }));
	ASSERT_EQ(sender.Send(sample), B_OK);
	ASSERT_TRUE(recorder.WaitFor(2));
	EXPECT_EQ(recorder.Deliveries().size(), 2u);

	ASSERT_TRUE(looper->Lock());
	looper->Quit();
	EXPECT_EQ(sender.Send(sample), B_BAD_PORT_ID);
}

TEST(LatestOnlySenderTest, AFullQueueIsNotWaitedFor)
{
	Recorder recorder;
	Gate release, inHandler;
	auto* looper = new RecordingLooper(recorder, nullptr, 1);
	looper->onMessage = [&](BMessage*) {
		inHandler.Open();
		release.Wait();
	};
	looper->Run();
	looper->PostMessage('busy');
	ASSERT_TRUE(inHandler.Wait());
	looper->PostMessage('fill');   // the one place of the queue

	kit::LatestOnlySender sender{BMessenger(looper)};
	BMessage sample('smpl');
	EXPECT_EQ(sender.Send(sample), B_WOULD_BLOCK);
	EXPECT_FALSE(sender.IsPending()) << "a refused message is not pending";
	release.Open();
	ASSERT_TRUE(recorder.WaitFor(2));
	ASSERT_TRUE(looper->Lock());
	looper->Quit();
}
