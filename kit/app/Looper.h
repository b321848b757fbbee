// BLooper: a thread with a message queue. Messages posted to it (PostMessage, or a
// BMessenger from any thread or team) reach their target handler's MessageReceived in
// posting order, in the looper's thread, with the looper locked. Posting never blocks.
//
// A looper is locked by the thread that constructs it; Run() starts its thread and gives
// that lock back. The lock is recursive per thread; other threads take it (Lock, or a
// handler's LockLooper, or BMessenger::LockTarget) before touching the looper's objects.
// Quit() ends the loop and deletes the looper. Start reading at Loop() in Looper.cpp.
#pragma once

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "kit/app/AppDefs.h"
#include "kit/app/Handler.h"
#include "kit/app/MessageAddress.h"
#include "kit/app/LoopSources.h"
#include "kit/kernel/OS.h"
#include "kit/support/Locker.h"

class BApplication;
class BMessage;

namespace kit {
class LooperPrivate;
class Port;
}

class BLooper : public BHandler {
public:
	// `portCapacity` bounds the queue: once full, PostMessage fails with B_WOULD_BLOCK and
	// timed sends wait for room.
	explicit BLooper(const char* name = nullptr, int32 priority = B_NORMAL_PRIORITY,
		int32 portCapacity = B_LOOPER_PORT_DEFAULT_CAPACITY);
	// Only for a looper that never ran; a running one is deleted by Quit().
	~BLooper() override;

	// Posting copies the message and never blocks. Without a handler argument the message
	// goes to the looper itself; with a null handler, to the preferred handler (the looper
	// when none is set). The handler must belong to this looper (B_MISMATCHED_VALUES).
	// Replies go to `replyTo`, or to the application when it is null.
	status_t PostMessage(uint32 command);
	status_t PostMessage(BMessage* message);
	status_t PostMessage(uint32 command, BHandler* handler, BHandler* replyTo = nullptr);
	status_t PostMessage(BMessage* message, BHandler* handler, BHandler* replyTo = nullptr);

	// Called for each message in the looper's thread with the looper locked. The default
	// answers B_QUIT_REQUESTED sent to the looper (QuitRequested(), then Quit()) and passes
	// every other message to handler->MessageReceived().
	virtual void DispatchMessage(BMessage* message, BHandler* handler);

	// The message being dispatched, or null outside dispatching. Detaching hands it to the
	// caller (who then owns it, and must answer it if its sender waits).
	BMessage* CurrentMessage() const { return fCurrentMessage; }
	BMessage* DetachCurrentMessage();

	// Handlers, with the looper locked. The looper does not own its handlers (it is handler
	// 0 itself). A removed handler's messages still queued are dropped.
	void AddHandler(BHandler* handler);
	bool RemoveHandler(BHandler* handler);
	int32 CountHandlers() const { return int32(fHandlers.size()); }
	BHandler* HandlerAt(int32 index) const;
	int32 IndexOf(BHandler* handler) const;
	BHandler* PreferredHandler() const { return fPreferred; }
	void SetPreferredHandler(BHandler* handler);

	// Starts the looper's thread and returns its id. Call it once.
	virtual thread_id Run();
	// Ends the loop and deletes the looper; call it with the looper locked. From another
	// thread it returns once the looper's thread has ended (the lock is gone with the
	// looper); from the looper's own thread the loop ends after the current message.
	// Before Run() it deletes the looper at once.
	virtual void Quit();
	// Asked before quitting on B_QUIT_REQUESTED; the default agrees.
	virtual bool QuitRequested();

	bool Lock();
	status_t LockWithTimeout(bigtime_t timeout);
	void Unlock();
	bool IsLocked() const { return fLock.IsLocked(); }   // by the calling thread
	thread_id LockingThread() const { return fLock.LockingThread(); }
	int32 CountLocks() const { return fLock.CountLocks(); }
	int32 CountLockRequests() const { return fLock.CountLockRequests(); }   // held + waiting

	thread_id Thread() const { return fThread.load(); }   // -1 before Run()
	team_id Team() const;

	// The looper whose thread `thread` is, or null.
	static BLooper* LooperForThread(thread_id thread);

protected:
	// What the loop waits on besides the queue; for the kit's own subclasses.
	kit::LoopSources& Sources() { return fSources; }
	// Called by Unlock() when the calling thread is about to give up its last hold of the
	// lock (still held while it runs): a window sends its collected damage to the screen.
	virtual void LastUnlocking() {}
	// On the looper's thread, while it dispatches (or unlocks after) a message that others
	// were queued behind, for at most kBatchTime from the dispatch's start: a window then
	// leaves its damage for the last of them to present (six charts' samples, one present).
	// A handler that runs longer, or waits in a nested loop, presents as before.
	bool MoreQueued() const;
	static constexpr bigtime_t kBatchTime = 2000;

private:
	friend class BApplication;
	friend class kit::LooperPrivate;

	status_t Post(BMessage* message, int32 token, BHandler* replyTo);
	void ThreadMain(void* started);
	void Loop();
	void WaitForWork(std::vector<pollfd>* fds);
	void RunDueSources(const std::vector<pollfd>& fds);
	void DispatchQueued(std::unique_ptr<BMessage> message);
	BHandler* ResolveTarget(int32 token);
	void AnswerQuitRequested(BMessage* message);
	void PostQuitLoop();
	void EndLoop();

	BLocker fLock;
	std::shared_ptr<kit::Port> fPort;
	kit::LoopSources fSources;
	const int32 fPriority;

	// Guarded by fLock.
	std::vector<BHandler*> fHandlers;        // not owned; [0] is this looper
	BHandler* fPreferred = nullptr;          // not owned
	std::unique_ptr<BMessage> fCurrent;      // the message being dispatched, unless detached
	BMessage* fCurrentMessage = nullptr;
	bool fRunCalled = false;
	bool fMoreQueued = false;                // by the loop, for the message it dispatches
	bigtime_t fDispatchStart = 0;
	std::thread fThreadHandle;               // joined by Quit() from another thread

	std::atomic<thread_id> fThread{-1};
	std::atomic<bool> fQuitting{false};      // the loop ends after the current message
};

namespace kit {
// The messenger's access to a looper's port.
class LooperPrivate {
public:
	static port_id PortId(const BLooper& looper);
	// Messages waiting in the looper's queue (not counting the one being dispatched).
	static int32 CountQueued(const BLooper& looper);
	// The address of `handler` in its looper; unset when it has none.
	static Address AddressOf(const BHandler* handler);
};
}  // namespace kit
