// BHandler: something that receives messages in a looper's thread. Each handler has a
// token, unique in the team and never reused, by which messengers and queued messages
// name it; once a handler is removed from its looper or deleted, messages for its token
// are dropped and messengers to it are invalid.
//
// A handler belongs to at most one looper (AddHandler). Its methods run in that looper's
// thread with the looper locked; other threads lock it first (LockLooper).
#pragma once

#include <atomic>
#include <string>

#include "kit/support/Archivable.h"
#include "kit/support/SupportDefs.h"

class BLooper;
class BMessage;

namespace kit {
class HandlerPrivate;
}

class BHandler : public BArchivable {
public:
	explicit BHandler(const char* name = nullptr);
	// Rebuilds a handler from an archive: its name is "_name".
	explicit BHandler(BMessage* archive);
	// A handler still in a looper is removed from it first (the looper must be locked).
	~BHandler() override;

	BHandler(const BHandler&) = delete;
	BHandler& operator=(const BHandler&) = delete;

	status_t Archive(BMessage* into, bool deep = true) const override;
	static BArchivable* Instantiate(BMessage* archive);

	// The default passes the message to the next handler; at the end of the chain a
	// message whose sender waits is answered B_MESSAGE_NOT_UNDERSTOOD.
	virtual void MessageReceived(BMessage* message);

	// The looper this handler belongs to, or null. Read it only with that looper locked.
	BLooper* Looper() const { return fLooper.load(std::memory_order_acquire); }

	void SetName(const char* name);
	const char* Name() const;   // null when unnamed

	// The next handler in the chain (set to the looper by AddHandler); it must belong to
	// the same looper.
	virtual void SetNextHandler(BHandler* handler);
	BHandler* NextHandler() const { return fNextHandler; }

	// Locks the handler's looper from any thread, recursively. Safe against the looper
	// being deleted or the handler removed meanwhile: the call then fails (false,
	// B_BAD_VALUE) and the caller must not touch the handler's looper.
	bool LockLooper();
	status_t LockLooperWithTimeout(bigtime_t timeout);
	void UnlockLooper();

private:
	friend class kit::HandlerPrivate;

	void Init(const char* name);

	int32 fToken = -1;
	std::string fName;
	bool fHasName = false;
	std::atomic<BLooper*> fLooper{nullptr};   // not owned; set by the looper, lock held
	BHandler* fNextHandler = nullptr;         // not owned
};

namespace kit {
// The looper's access to a handler's token and looper link.
class HandlerPrivate {
public:
	static int32 Token(const BHandler& handler) { return handler.fToken; }
	static void SetLooper(BHandler& handler, BLooper* looper);
};
}  // namespace kit
