// BHandler: the handler chain, tokens that never come back, archiving, and LockLooper for
// handlers outside any looper.
#include <gtest/gtest.h>

#include <memory>

#include "kit/app/Handler.h"
#include "kit/app/Looper.h"
#include "kit/app/Message.h"
#include "kit/app/Messenger.h"
#include "tests/kit/app/LooperTestSupport.h"

using namespace kit::test;

TEST(HandlerTest, DefaultMessageReceivedPassesAlongTheChain)
{
	Recorder recorder;
	auto* looper = new BLooper("chain");
	BHandler first("first");
	RecordingHandler last(recorder, "last");
	looper->AddHandler(&first);
	looper->AddHandler(&last);
	first.SetNextHandler(&last);

	BLooper* elsewhere = new BLooper("elsewhere");
	BHandler stranger;
	elsewhere->AddHandler(&stranger);
	first.SetNextHandler(&stranger);   // another looper's handler: refused
	EXPECT_EQ(first.NextHandler(), &last);

	looper->Run();
	ASSERT_EQ(BMessenger(&first).SendMessage('pass'), B_OK);
	ASSERT_TRUE(recorder.WaitFor(1));
	EXPECT_EQ(recorder.Deliveries()[0].handler, &last);
	EXPECT_EQ(recorder.Deliveries()[0].what, uint32('pass'));

	ASSERT_TRUE(looper->Lock());
	looper->Quit();
	elsewhere->Quit();
}

TEST(HandlerTest, AStaleAddressNeverReachesANewerHandler)
{
	auto* looper = new BLooper("tokens");
	auto gone = std::make_unique<BHandler>("gone");
	looper->AddHandler(gone.get());
	BMessenger stale(gone.get());
	ASSERT_TRUE(stale.IsValid());
	gone.reset();

	std::vector<std::unique_ptr<BHandler>> newer;
	for (int i = 0; i < 100; i++) {
		newer.push_back(std::make_unique<BHandler>());
		looper->AddHandler(newer.back().get());
		EXPECT_NE(BMessenger(newer.back().get()), stale);
	}
	EXPECT_FALSE(stale.IsValid());
	EXPECT_EQ(stale.SendMessage('stal'), B_BAD_HANDLER);
	looper->Quit();
}

TEST(HandlerTest, ArchiveKeepsTheName)
{
	BHandler named("sampler");
	BMessage archive;
	ASSERT_EQ(named.Archive(&archive), B_OK);
	std::unique_ptr<BArchivable> object(instantiate_object(&archive));
	auto* rebuilt = dynamic_cast<BHandler*>(object.get());
	ASSERT_NE(rebuilt, nullptr);
	EXPECT_STREQ(rebuilt->Name(), "sampler");

	BHandler unnamed;
	BMessage bare;
	ASSERT_EQ(unnamed.Archive(&bare), B_OK);
	EXPECT_FALSE(bare.HasString("_name"));
	EXPECT_EQ(BHandler(&bare).Name(), nullptr);

	BMessage foreign;
	foreign.AddString("class", "SomethingElse");
	EXPECT_EQ(BHandler::Instantiate(&foreign), nullptr);
}

TEST(HandlerTest, LockLooperWithoutALooperFails)
{
	BHandler loose;
	EXPECT_FALSE(loose.LockLooper());
	EXPECT_EQ(loose.LockLooperWithTimeout(1000), B_BAD_VALUE);
	loose.UnlockLooper();   // harmless without a looper

	auto* looper = new BLooper("lock");
	looper->AddHandler(&loose);
	looper->Run();
	ASSERT_TRUE(loose.LockLooper());
	EXPECT_TRUE(looper->IsLocked());
	looper->RemoveHandler(&loose);
	loose.UnlockLooper();   // no looper any more: does nothing
	EXPECT_TRUE(looper->IsLocked());
	looper->Quit();
}
