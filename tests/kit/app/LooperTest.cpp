// BLooper: delivery order and context, locking from other threads, handlers that go away,
// and the ways a looper quits.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "kit/app/Looper.h"
#include "kit/app/LooperThreads.h"
#include "kit/app/Message.h"
#include "kit/app/Messenger.h"
#include "tests/kit/app/LooperTestSupport.h"

using namespace kit::test;

namespace {

BMessage Indexed(uint32 what, int32 index)
{
	BMessage message(what);
	message.AddInt32("index", index);
	return message;
}

// Sets a flag when the thread that created it ends (thread-local destructors run at exit).
struct ThreadEndFlag {
	std::atomic<bool>* flag = nullptr;
	~ThreadEndFlag()
	{
		if (flag != nullptr)
			*flag = true;
	}
};

}  // namespace

TEST(LooperTest, DeliversInPostingOrderInItsThreadLocked)
{
	Recorder recorder;
	Gate deleted;
	// Room for every message: a full queue refuses posts (tested below).
	auto* looper = new RecordingLooper(recorder, &deleted, 1000);
	EXPECT_TRUE(looper->IsLocked());   // locked by its creator until Run()
	// Posted before Run(): queued, delivered once the loop starts.
	for (int32 i = 0; i < 5; i++) {
		BMessage message = Indexed('tst0', i);
		ASSERT_EQ(looper->PostMessage(&message), B_OK);
	}
	thread_id thread = looper->Run();
	EXPECT_GT(thread, 0);
	EXPECT_EQ(looper->Thread(), thread);
	EXPECT_FALSE(looper->IsLocked());

	// Posts from several threads; each thread's own messages keep their order.
	std::thread other([looper] {
		for (int32 i = 0; i < 200; i++) {
			BMessage message = Indexed('oth0', i);
			looper->PostMessage(&message);
		}
	});
	for (int32 i = 5; i < 200; i++) {
		BMessage message = Indexed('tst0', i);
		ASSERT_EQ(looper->PostMessage(&message), B_OK);
	}
	other.join();
	ASSERT_TRUE(recorder.WaitFor(400));

	int32 nextMine = 0, nextOther = 0;
	for (const Delivery& delivery : recorder.Deliveries()) {
		EXPECT_EQ(delivery.thread, thread);
		EXPECT_TRUE(delivery.locked);
		if (delivery.what == 'tst0')
			EXPECT_EQ(delivery.index, nextMine++);
		else
			EXPECT_EQ(delivery.index, nextOther++);
	}
	EXPECT_EQ(BLooper::LooperForThread(thread), looper);
	EXPECT_EQ(BLooper::LooperForThread(find_thread(nullptr)), nullptr);

	ASSERT_TRUE(looper->Lock());
	looper->Quit();
	EXPECT_TRUE(deleted.Wait());
}

TEST(LooperTest, LockFromAnotherThreadIsRecursiveAndHoldsOffDispatching)
{
	Recorder recorder;
	auto* looper = new RecordingLooper(recorder);
	looper->Run();

	ASSERT_TRUE(looper->LockLooper());
	ASSERT_TRUE(looper->LockLooper());
	EXPECT_EQ(looper->CountLocks(), 2);
	EXPECT_EQ(looper->LockingThread(), find_thread(nullptr));
	std::atomic<status_t> otherTry{B_OK};
	std::thread([&] { otherTry = looper->LockWithTimeout(0); }).join();
	EXPECT_EQ(otherTry, B_WOULD_BLOCK);

	// A message posted now is handled only once the lock is given back.
	looper->PostMessage('hold');
	looper->UnlockLooper();
	looper->UnlockLooper();
	ASSERT_TRUE(recorder.WaitFor(1));
	EXPECT_TRUE(recorder.Deliveries()[0].locked);

	ASSERT_TRUE(looper->Lock());
	looper->Quit();
}

TEST(LooperTest, QuitFromAnotherThreadReturnsAfterTheThreadEnded)
{
	Recorder recorder;
	Gate deleted;
	std::atomic<bool> threadEnded{false};
	auto* looper = new RecordingLooper(recorder, &deleted);
	looper->onMessage = [&](BMessage* message) {
		if (message->what == 'flag') {
			thread_local ThreadEndFlag endFlag;
			endFlag.flag = &threadEnded;
		}
	};
	looper->Run();
	looper->PostMessage('flag');
	for (int32 i = 0; i < 50; i++) {
		BMessage message = Indexed('work', i);
		looper->PostMessage(&message);
	}
	BMessenger messenger(looper);
	EXPECT_TRUE(messenger.IsValid());

	ASSERT_TRUE(looper->Lock());
	looper->Quit();
	// Quit() has returned: the thread is gone, the looper deleted, and every message
	// posted before the quit was still handled.
	EXPECT_TRUE(threadEnded);
	EXPECT_TRUE(deleted.Wait());
	EXPECT_EQ(recorder.Deliveries().size(), 51u);
	EXPECT_FALSE(messenger.IsValid());
	EXPECT_EQ(messenger.SendMessage('late'), B_BAD_PORT_ID);
	EXPECT_FALSE(messenger.LockTarget());
}

TEST(LooperTest, QuitFromItsOwnThreadEndsAfterTheCurrentMessage)
{
	Recorder recorder;
	Gate deleted, go, inQuit;
	auto* looper = new RecordingLooper(recorder, &deleted);
	looper->onMessage = [&](BMessage* message) {
		if (message->what == 'quit') {
			inQuit.Open();
			go.Wait();   // the test queues more behind us first
			message->what = 'done';
			BLooper* self = BLooper::LooperForThread(find_thread(nullptr));
			self->Quit();
			// Still running the current message after Quit().
			EXPECT_EQ(self->CurrentMessage()->what, 'done');
		}
	};
	looper->Run();
	BMessenger messenger(looper);
	looper->PostMessage('quit');
	looper->PostMessage('aftr');
	// A synchronous sender waiting behind the quit hears B_NO_REPLY.
	ASSERT_TRUE(inQuit.Wait());
	BMessage reply;
	std::atomic<status_t> sent{B_ERROR};
	std::thread waiter([&] { sent = messenger.SendMessage('wait', &reply); });
	ASSERT_TRUE(WaitUntil([&] { return kit::LooperPrivate::CountQueued(*looper) == 2; }));
	go.Open();
	waiter.join();
	EXPECT_TRUE(deleted.Wait());
	EXPECT_EQ(recorder.Deliveries().size(), 1u);
	EXPECT_EQ(sent, B_OK);
	EXPECT_EQ(reply.what, B_NO_REPLY);
}

// A looper that quits itself is still deleting itself (a window: its views, its display
// window) after its loop has ended, in a thread nobody joins: a quitting program waits for
// that, bounded, while one quit from another thread was already joined and is not waited for.
TEST(LooperTest, QuittingWaitsForLoopersThatEndedThemselves)
{
	struct SlowToDelete : RecordingLooper {
		SlowToDelete(Recorder& recorder, Gate* deleted, Gate* release)
			: RecordingLooper(recorder, deleted), fRelease(release) {}
		~SlowToDelete() override { fRelease->Wait(); }
		Gate* fRelease;
	};
	Recorder recorder;
	Gate deleted, release, joinedDeleted;
	auto* joined = new RecordingLooper(recorder, &joinedDeleted);
	joined->Run();
	ASSERT_TRUE(joined->Lock());
	joined->Quit();
	EXPECT_TRUE(kit::AwaitSelfEndedLoopers(0));

	auto* looper = new SlowToDelete(recorder, &deleted, &release);
	looper->onMessage = [&](BMessage*) { BLooper::LooperForThread(find_thread(nullptr))->Quit(); };
	BMessenger messenger(looper);
	looper->Run();
	looper->PostMessage('quit');
	// Gone from the registry, so no Quit() can reach it any more, yet still being deleted.
	ASSERT_TRUE(WaitUntil([&] { return !messenger.IsValid(); }));
	EXPECT_FALSE(kit::AwaitSelfEndedLoopers(100000));
	std::thread opener([&] {
		std::this_thread::sleep_for(std::chrono::milliseconds(100));
		release.Open();
	});
	EXPECT_TRUE(kit::AwaitSelfEndedLoopers(5000000));
	opener.join();
	EXPECT_TRUE(deleted.Wait());
}

TEST(LooperTest, QuitRequestedCanRefuse)
{
	Recorder recorder;
	struct Stubborn : RecordingLooper {
		using RecordingLooper::RecordingLooper;
		bool QuitRequested() override { return agree.load(); }
		std::atomic<bool> agree{false};
	};
	Gate deleted;
	auto* looper = new Stubborn(recorder, &deleted);
	looper->Run();
	BMessenger messenger(looper);

	BMessage reply;
	ASSERT_EQ(messenger.SendMessage(B_QUIT_REQUESTED, &reply), B_OK);
	EXPECT_EQ(reply.what, B_REPLY);
	EXPECT_FALSE(reply.GetBool("result", true));
	EXPECT_TRUE(messenger.IsValid());

	looper->agree = true;
	ASSERT_EQ(messenger.SendMessage(B_QUIT_REQUESTED, &reply), B_OK);
	EXPECT_TRUE(reply.GetBool("result", false));
	EXPECT_TRUE(deleted.Wait());
	EXPECT_FALSE(messenger.IsValid());
}

TEST(LooperTest, QuitBeforeRunDeletesAtOnce)
{
	Recorder recorder;
	Gate deleted;
	auto* looper = new RecordingLooper(recorder, &deleted);
	BMessenger messenger(looper);
	looper->PostMessage('lost');
	looper->Quit();
	EXPECT_TRUE(deleted.Wait());
	EXPECT_FALSE(messenger.IsValid());
	EXPECT_TRUE(recorder.Deliveries().empty());
}

// A message already queued for a handler that goes away is dropped, and never reaches the
// preferred handler (or anyone else) instead.
TEST(LooperTest, MessagesForAGoneHandlerAreDropped)
{
	for (bool deleteIt : {false, true}) {
		SCOPED_TRACE(deleteIt ? "deleted" : "removed");
		Recorder recorder;
		auto* looper = new RecordingLooper(recorder);
		auto* gone = new RecordingHandler(recorder, "gone");
		RecordingHandler preferred(recorder, "preferred");
		looper->AddHandler(gone);
		looper->AddHandler(&preferred);
		looper->SetPreferredHandler(&preferred);
		BMessenger toGone(gone);
		looper->Run();

		ASSERT_TRUE(looper->Lock());
		ASSERT_EQ(toGone.SendMessage('drop'), B_OK);
		ASSERT_EQ(looper->PostMessage('drop', gone), B_OK);
		if (deleteIt) {
			delete gone;   // removes itself from its looper
		} else {
			EXPECT_TRUE(looper->RemoveHandler(gone));
			EXPECT_EQ(gone->Looper(), nullptr);
		}
		EXPECT_EQ(looper->IndexOf(gone), -1);
		looper->PostMessage('mark', nullptr);   // to the preferred handler
		looper->Unlock();

		ASSERT_TRUE(recorder.WaitFor(1));
		EXPECT_FALSE(toGone.IsValid());
		EXPECT_EQ(toGone.SendMessage('more'), B_BAD_HANDLER);
		ASSERT_TRUE(looper->Lock());
		std::vector<Delivery> deliveries = recorder.Deliveries();
		ASSERT_EQ(deliveries.size(), 1u);
		EXPECT_EQ(deliveries[0].what, 'mark');
		EXPECT_EQ(deliveries[0].handler, &preferred);
		looper->RemoveHandler(&preferred);
		looper->Quit();
		if (!deleteIt)
			delete gone;
	}
}

TEST(LooperTest, HandlerBookkeeping)
{
	Recorder recorder;
	BLooper* looper = new BLooper("books");
	BLooper* other = new BLooper("other");
	RecordingHandler first(recorder), second(recorder);
	EXPECT_EQ(looper->CountHandlers(), 1);   // the looper itself
	EXPECT_EQ(looper->HandlerAt(0), looper);
	looper->AddHandler(&first);
	looper->AddHandler(&second);
	other->AddHandler(&first);   // already in a looper: ignored
	EXPECT_EQ(first.Looper(), looper);
	EXPECT_EQ(looper->CountHandlers(), 3);
	EXPECT_EQ(looper->IndexOf(&second), 2);
	EXPECT_EQ(looper->HandlerAt(3), nullptr);
	EXPECT_EQ(first.NextHandler(), looper);

	EXPECT_EQ(other->PostMessage('mism', &first), B_MISMATCHED_VALUES);
	other->SetPreferredHandler(&first);
	EXPECT_EQ(other->PreferredHandler(), nullptr);

	second.SetNextHandler(&first);
	looper->SetPreferredHandler(&first);
	EXPECT_TRUE(looper->RemoveHandler(&first));
	EXPECT_FALSE(looper->RemoveHandler(&first));
	EXPECT_FALSE(looper->RemoveHandler(looper));
	EXPECT_EQ(looper->PreferredHandler(), nullptr);
	EXPECT_EQ(second.NextHandler(), looper);   // the chain skips the removed handler
	looper->Quit();
	other->Quit();
	EXPECT_EQ(second.Looper(), nullptr);   // cleared when the looper went away
}

TEST(LooperTest, FullQueueRefusesPostsWithoutBlocking)
{
	Recorder recorder;
	auto* looper = new RecordingLooper(recorder, nullptr, 2);
	EXPECT_EQ(looper->PostMessage('one0'), B_OK);
	EXPECT_EQ(looper->PostMessage('two0'), B_OK);
	EXPECT_EQ(looper->PostMessage('thr0'), B_WOULD_BLOCK);
	looper->Run();
	ASSERT_TRUE(recorder.WaitFor(2));
	ASSERT_TRUE(looper->Lock());
	looper->Quit();
	EXPECT_EQ(recorder.Deliveries().size(), 2u);
}

TEST(LooperTest, DetachedMessageOutlivesItsDispatch)
{
	Recorder recorder;
	auto* looper = new RecordingLooper(recorder);
	std::unique_ptr<BMessage> kept;
	looper->onMessage = [&](BMessage* message) {
		BLooper* self = BLooper::LooperForThread(find_thread(nullptr));
		ASSERT_EQ(self->CurrentMessage(), message);
		kept.reset(self->DetachCurrentMessage());
		EXPECT_EQ(self->CurrentMessage(), nullptr);
	};
	BMessage keep = Indexed('keep', 7);
	looper->PostMessage(&keep);
	looper->Run();
	ASSERT_TRUE(recorder.WaitFor(1));
	ASSERT_TRUE(looper->Lock());
	looper->Quit();
	ASSERT_NE(kept, nullptr);
	EXPECT_EQ(kept->GetInt32("index", 0), 7);
	EXPECT_TRUE(kept->WasDelivered());
}

// A thread waiting in LockLooper() while the looper is deleted gets false and touches
// nothing of it (ASan would catch a use after free).
TEST(LooperTest, LockLooperFailsWhenTheLooperGoesAway)
{
	Recorder recorder;
	Gate deleted;
	auto* looper = new RecordingLooper(recorder, &deleted);
	RecordingHandler handler(recorder);
	looper->AddHandler(&handler);
	looper->Run();

	ASSERT_TRUE(looper->Lock());
	std::atomic<int> result{-1};
	std::thread waiter([&] { result = handler.LockLooper() ? 1 : 0; });
	BMessenger messenger(looper);
	std::atomic<status_t> timed{B_OK};
	std::thread second([&] { timed = messenger.LockTargetWithTimeout(60000000); });
	ASSERT_TRUE(WaitUntil([&] { return looper->CountLockRequests() == 3; }));
	looper->Quit();
	waiter.join();
	second.join();
	EXPECT_TRUE(deleted.Wait());
	EXPECT_EQ(result, 0);
	EXPECT_EQ(timed, B_BAD_VALUE);
	EXPECT_EQ(handler.Looper(), nullptr);
	EXPECT_FALSE(handler.LockLooper());
}
