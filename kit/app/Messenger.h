// BMessenger: a copyable address of a handler (in a looper) of this team or of another
// team. Sending through it posts to the target looper's queue; it never blocks on the
// target, except in the synchronous forms, which wait for the reply with time-outs.
//
// Validity is checked at each use: once the target looper has quit or the handler was
// removed or deleted, IsValid() is false and sends fail with B_BAD_PORT_ID or
// B_BAD_HANDLER. Messengers to other teams go through the kit's inter-process transport
// (kit::RemoteTransport); a messenger can travel inside a message.
#pragma once

#include "kit/app/AppDefs.h"   // B_NO_REPLY
#include "kit/app/MessageAddress.h"
#include "kit/support/SupportDefs.h"

class BHandler;
class BLooper;
class BMessage;

namespace kit {
class MessengerPrivate;
}

class BMessenger {
public:
	BMessenger();
	// Targets `handler` (which must belong to a looper), or `looper`'s preferred handler
	// when handler is null. *result is B_OK, or B_BAD_VALUE / B_MISMATCHED_VALUES.
	BMessenger(const BHandler* handler, const BLooper* looper = nullptr,
		status_t* result = nullptr);
	// Targets the application of `signature` (or of `team` when it is not -1); found
	// through the roster.
	BMessenger(const char* signature, team_id team = -1, status_t* result = nullptr);
	BMessenger(const BMessenger& other) = default;
	BMessenger& operator=(const BMessenger& other) = default;
	~BMessenger() = default;

	bool IsTargetLocal() const;
	// The local target, or null (remote or gone). The pointer is only safe to use while
	// the looper is locked: prefer LockTarget().
	BHandler* Target(BLooper** looper) const;
	// Locks the target's looper if it still exists; false when it is gone or remote.
	bool LockTarget() const;
	status_t LockTargetWithTimeout(bigtime_t timeout) const;

	// Asynchronous sends: the message is copied and queued. Replies go to `replyTo`
	// (or the application, when none is given).
	status_t SendMessage(uint32 command, BHandler* replyTo = nullptr) const;
	status_t SendMessage(BMessage* message, BHandler* replyTo = nullptr,
		bigtime_t timeout = B_INFINITE_TIMEOUT) const;
	status_t SendMessage(BMessage* message, BMessenger replyTo,
		bigtime_t timeout = B_INFINITE_TIMEOUT) const;
	// Synchronous sends: wait for the reply. B_TIMED_OUT when a time-out passes,
	// B_BAD_PORT_ID when the target is gone; when the target drops the message or ends
	// without answering, `reply` gets what B_NO_REPLY and the call returns B_OK.
	status_t SendMessage(uint32 command, BMessage* reply) const;
	status_t SendMessage(BMessage* message, BMessage* reply,
		bigtime_t deliveryTimeout = B_INFINITE_TIMEOUT,
		bigtime_t replyTimeout = B_INFINITE_TIMEOUT) const;

	bool IsValid() const;
	team_id Team() const;

	bool operator==(const BMessenger& other) const;
	bool operator!=(const BMessenger& other) const { return !(*this == other); }
	bool operator<(const BMessenger& other) const;

private:
	friend class kit::MessengerPrivate;

	kit::Address fAddress;
};

namespace kit {
class MessengerPrivate {
public:
	static const Address& GetAddress(const BMessenger& messenger) { return messenger.fAddress; }
	static BMessenger FromAddress(const Address& address)
	{
		BMessenger messenger;
		messenger.fAddress = address;
		return messenger;
	}
};
}  // namespace kit
