// Port: the message queue of a looper, or the short-lived reply queue of a synchronous
// send. Any thread may push; one thread (the looper's, or the waiting sender) pops. An
// eventfd turns readable whenever a message arrives or Wake() is called, so the looper's
// thread waits in poll() on it together with its other descriptors.
//
// Ports are found through the TargetRegistry by id; holders keep a shared_ptr, so a port
// closed and dropped from the registry stays valid memory for threads still using it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "kit/app/Message.h"
#include "kit/storage/FileDescriptor.h"
#include "kit/support/SupportDefs.h"

class BLooper;

namespace kit {

class LockState;

// Always owned by a shared_ptr: a held wake (HeldWakes.h) keeps the port it will wake.
class Port : public std::enable_shared_from_this<Port> {
public:
	// `looper` (not owned) and its lock are null for a reply port.
	Port(int32 capacity, BLooper* looper, std::shared_ptr<LockState> looperLock);
	~Port();

	Port(const Port&) = delete;
	Port& operator=(const Port&) = delete;

	// Queues `message`. Waits up to `timeout` microseconds for room when the queue is full:
	// B_WOULD_BLOCK (timeout 0) or B_TIMED_OUT then; B_BAD_PORT_ID once closed. `force`
	// ignores the capacity (the kit's own control messages must never be refused). With a
	// time-out of 0, a HeldWakes on the calling thread holds the wake back until it ends.
	status_t Push(std::unique_ptr<BMessage> message, bigtime_t timeout, bool force = false);
	// The oldest message, or null when empty. Never blocks.
	std::unique_ptr<BMessage> Pop();
	// Waits up to `timeout` for a message: B_OK with *message set, B_TIMED_OUT,
	// B_WOULD_BLOCK (timeout 0), or B_BAD_PORT_ID when closed and empty.
	status_t PopWait(bigtime_t timeout, std::unique_ptr<BMessage>* message);
	bool IsEmpty() const;
	int32 Count() const;

	// Readable while the queue has been pushed to or woken since the last ClearWake().
	int WakeFd() const { return fWake.Get(); }
	void Wake();
	void ClearWake();

	// Refuses further pushes, wakes every waiter and hands back what was still queued.
	std::vector<std::unique_ptr<BMessage>> Close();
	bool IsClosed() const;
	// Set once the looper was told to quit: other threads may no longer lock it through a
	// messenger or handler, though its thread still handles what was queued before.
	void SetQuitting() { fQuitting.store(true); }
	bool IsQuitting() const { return fQuitting.load(); }
	// Whether a thread that just took this looper's lock must give it back: the looper is
	// closed, or quitting and the thread is not the looper's own.
	bool RefusesLocker(BLooper* callersLooper) const
	{
		return IsClosed() || (IsQuitting() && callersLooper != fLooper);
	}

	void SetId(port_id id) { fId = id; }
	port_id Id() const { return fId; }
	BLooper* Looper() const { return fLooper; }
	const std::shared_ptr<LockState>& LooperLock() const { return fLooperLock; }

private:
	const int32 fCapacity;
	BLooper* const fLooper;                       // not owned
	const std::shared_ptr<LockState> fLooperLock;
	port_id fId = -1;                             // set once, before the port is shared
	FileDescriptor fWake;                         // eventfd

	mutable std::mutex fMutex;
	std::condition_variable fChanged;             // a push, a pop or the close
	std::deque<std::unique_ptr<BMessage>> fQueue; // guarded by fMutex
	bool fClosed = false;                         // guarded by fMutex
	std::atomic<bool> fQuitting{false};
};

}  // namespace kit
