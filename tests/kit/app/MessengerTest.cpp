// BMessenger: synchronous sends with replies and both time-outs, replies by SendReply,
// validity, locking the target, identity, and the seam to other teams.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "kit/app/Delivery.h"
#include "kit/app/Looper.h"
#include "kit/app/Message.h"
#include "kit/app/Messenger.h"
#include "kit/app/RemoteTransport.h"
#include "tests/kit/app/LooperTestSupport.h"

using namespace kit::test;

namespace {

// A running looper whose handler acts as each test says; quit at the end of the test.
class MessengerTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		looper = new RecordingLooper(recorder, nullptr, 1);
		looper->AddHandler(&handler);
		looper->Run();
	}
	void TearDown() override
	{
		release.Open();
		if (looper->Lock()) {
			looper->RemoveHandler(&handler);
			looper->Quit();
		}
	}

	struct Handler : BHandler {
		std::function<void(BMessage*)> onMessage;
		void MessageReceived(BMessage* message) override
		{
			if (onMessage)
				onMessage(message);
			else
				BHandler::MessageReceived(message);
		}
	};

	Recorder recorder;
	Gate release;
	Handler handler;
	RecordingLooper* looper = nullptr;
};

}  // namespace

TEST_F(MessengerTest, SynchronousSendGetsTheReply)
{
	handler.onMessage = [](BMessage* message) {
		BMessage reply('ansr');
		reply.AddInt32("twice", message->GetInt32("value", 0) * 2);
		EXPECT_TRUE(message->IsSourceWaiting());
		EXPECT_EQ(message->SendReply(&reply), B_OK);
		EXPECT_EQ(message->SendReply('agan'), B_DUPLICATE_REPLY);
		EXPECT_FALSE(message->IsSourceWaiting());
	};
	BMessenger messenger(&handler);
	BMessage request('askk');
	request.AddInt32("value", 21);
	BMessage reply;
	ASSERT_EQ(messenger.SendMessage(&request, &reply), B_OK);
	EXPECT_EQ(reply.what, 'ansr');
	EXPECT_EQ(reply.GetInt32("twice", 0), 42);
	EXPECT_TRUE(reply.IsReply());
	ASSERT_NE(reply.Previous(), nullptr);
	EXPECT_EQ(reply.Previous()->what, 'askk');
}

TEST_F(MessengerTest, UnansweredMessagesGetAStandardReply)
{
	// A handler that ignores the message: B_NO_REPLY. The plain handler at the end of
	// the chain: B_MESSAGE_NOT_UNDERSTOOD.
	handler.onMessage = [](BMessage*) {};
	BMessage reply;
	ASSERT_EQ(BMessenger(&handler).SendMessage('ignr', &reply), B_OK);
	EXPECT_EQ(reply.what, B_NO_REPLY);

	BHandler plain;
	ASSERT_TRUE(looper->Lock());
	looper->AddHandler(&plain);
	plain.SetNextHandler(nullptr);
	looper->Unlock();
	ASSERT_EQ(BMessenger(&plain).SendMessage('what', &reply), B_OK);
	EXPECT_EQ(reply.what, B_MESSAGE_NOT_UNDERSTOOD);
	ASSERT_TRUE(looper->Lock());
	looper->RemoveHandler(&plain);
	looper->Unlock();
}

TEST_F(MessengerTest, EachTimeoutExpires)
{
	Gate inHandler;
	handler.onMessage = [&](BMessage* message) {
		inHandler.Open();
		release.Wait();
		message->SendReply('late');
	};
	BMessenger messenger(&handler);
	BMessage reply;

	// Reply time-out: the handler holds on to the message.
	BMessage slow('slow');
	EXPECT_EQ(messenger.SendMessage(&slow, &reply, B_INFINITE_TIMEOUT, 5000), B_TIMED_OUT);
	ASSERT_TRUE(inHandler.Wait());

	// Delivery time-out: the queue (capacity 1) is full while the handler is busy.
	ASSERT_EQ(messenger.SendMessage('fill'), B_OK);
	BMessage blocked('blok');
	EXPECT_EQ(messenger.SendMessage(&blocked, &reply, 5000, B_INFINITE_TIMEOUT), B_TIMED_OUT);
	EXPECT_EQ(messenger.SendMessage(&blocked, static_cast<BHandler*>(nullptr), 0), B_WOULD_BLOCK);
	EXPECT_EQ(reply.what, 0u);
	release.Open();
	// The late reply went to a reply port that is gone; nothing else breaks.
	handler.onMessage = [](BMessage* message) { message->SendReply('fine'); };
	ASSERT_EQ(messenger.SendMessage('next', &reply), B_OK);
	EXPECT_EQ(reply.what, 'fine');
}

TEST_F(MessengerTest, AsynchronousReplyReachesTheReplyHandler)
{
	RecordingHandler replies(recorder, "replies");
	auto* other = new BLooper("other");
	other->AddHandler(&replies);
	other->Run();
	handler.onMessage = [](BMessage* message) {
		EXPECT_FALSE(message->IsSourceWaiting());
		message->SendReply('back');
	};
	ASSERT_EQ(BMessenger(&handler).SendMessage('ping', &replies), B_OK);
	ASSERT_TRUE(recorder.WaitFor(1));
	EXPECT_EQ(recorder.Deliveries()[0].what, 'back');
	EXPECT_EQ(recorder.Deliveries()[0].handler, &replies);
	ASSERT_TRUE(other->Lock());
	other->RemoveHandler(&replies);
	other->Quit();
}

TEST_F(MessengerTest, TargetAndLocking)
{
	BMessenger messenger(&handler);
	EXPECT_TRUE(messenger.IsValid());
	EXPECT_TRUE(messenger.IsTargetLocal());
	EXPECT_EQ(messenger.Team(), looper->Team());
	BLooper* targetLooper = nullptr;
	EXPECT_EQ(messenger.Target(&targetLooper), &handler);
	EXPECT_EQ(targetLooper, looper);
	EXPECT_EQ(BMessenger(nullptr, looper).Target(&targetLooper), nullptr);   // preferred
	EXPECT_EQ(targetLooper, looper);

	ASSERT_TRUE(messenger.LockTarget());
	EXPECT_TRUE(looper->IsLocked());
	std::atomic<status_t> other{B_OK};
	std::thread([&] { other = messenger.LockTargetWithTimeout(1000); }).join();
	EXPECT_EQ(other, B_TIMED_OUT);
	looper->Unlock();
}

TEST_F(MessengerTest, ConstructionErrors)
{
	status_t result = B_OK;
	BMessenger none(nullptr, nullptr, &result);
	EXPECT_EQ(result, B_BAD_VALUE);
	EXPECT_FALSE(none.IsValid());
	EXPECT_EQ(none.SendMessage('none'), B_BAD_PORT_ID);
	EXPECT_FALSE(none.LockTarget());
	EXPECT_EQ(none.Team(), -1);

	BHandler loose;
	BMessenger(&loose, nullptr, &result);
	EXPECT_EQ(result, B_MISMATCHED_VALUES);
	auto* other = new BLooper("other");
	BMessenger(&handler, other, &result);
	EXPECT_EQ(result, B_MISMATCHED_VALUES);
	other->Quit();

	BMessenger bySignature("application/x-vnd.nobody", -1, &result);
	EXPECT_EQ(result, B_BAD_VALUE);
	EXPECT_FALSE(bySignature.IsValid());
}

TEST_F(MessengerTest, EqualityAndOrderFollowTheTarget)
{
	BHandler second;
	ASSERT_TRUE(looper->Lock());
	looper->AddHandler(&second);
	looper->Unlock();
	BMessenger a(&handler), a2(&handler), b(&second), preferred(nullptr, looper), empty;
	EXPECT_EQ(a, a2);
	EXPECT_NE(a, b);
	EXPECT_NE(a, preferred);
	EXPECT_EQ(empty, BMessenger());
	for (const auto& [x, y] : {std::pair{a, b}, std::pair{a, preferred}, std::pair{b, empty}})
		EXPECT_NE(x < y, y < x);
	EXPECT_FALSE(a < a2);
	std::set<BMessenger> set{a, a2, b, preferred};
	EXPECT_EQ(set.size(), 3u);
	ASSERT_TRUE(looper->Lock());
	looper->RemoveHandler(&second);
	looper->Unlock();
}

TEST_F(MessengerTest, SelfSendIsRefused)
{
	status_t result = B_OK;
	handler.onMessage = [&](BMessage*) {
		BMessage reply;
		result = BMessenger(&handler).SendMessage('self', &reply);
		recorder.Add(BMessage('done'), &handler);
	};
	BMessenger(&handler).SendMessage('go!!');
	ASSERT_TRUE(recorder.WaitFor(1));
	EXPECT_EQ(result, B_MESSAGE_TO_SELF);
}

namespace {

team_id looperTeamOther()
{
	return BLooper::LooperForThread(-1) == nullptr ? kit::CurrentTeam() + 1 : -1;
}

class FakeTransport : public kit::RemoteTransport {
public:
	status_t Send(const kit::Address& target, const BMessage& message, bigtime_t) override
	{
		sentTo = target;
		sentWhat = message.what;
		return B_OK;
	}
	bool IsValid(const kit::Address& target) override { return target.port == 7; }

	kit::Address sentTo;
	uint32 sentWhat = 0;
};

}  // namespace

TEST(RemoteMessengerTest, OtherTeamsGoThroughTheRegisteredTransport)
{
	kit::Address remote{looperTeamOther(), 7, 3};
	BMessenger messenger = kit::MessengerPrivate::FromAddress(remote);
	EXPECT_FALSE(messenger.IsTargetLocal());
	EXPECT_FALSE(messenger.IsValid());
	EXPECT_EQ(messenger.SendMessage('away'), B_BAD_PORT_ID);
	EXPECT_EQ(messenger.Target(nullptr), nullptr);
	EXPECT_FALSE(messenger.LockTarget());

	auto transport = std::make_shared<FakeTransport>();
	kit::SetRemoteTransport(transport);
	EXPECT_TRUE(messenger.IsValid());
	EXPECT_FALSE(kit::MessengerPrivate::FromAddress(kit::Address{remote.team, 8, 3}).IsValid());
	EXPECT_EQ(messenger.SendMessage('away'), B_OK);
	EXPECT_EQ(transport->sentTo, remote);
	EXPECT_EQ(transport->sentWhat, uint32('away'));
	kit::SetRemoteTransport(nullptr);
	EXPECT_FALSE(messenger.IsValid());
}
