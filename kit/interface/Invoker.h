// BInvoker: a message and a target to send it to, for anything the user can "invoke" (controls,
// menu items). Invoke sends a copy, so the model message stays with the invoker. Runs in the
// thread of whoever calls it (normally a window thread); the target may be in any looper.
#pragma once

#include <memory>

#include "kit/app/Messenger.h"
#include "kit/support/SupportDefs.h"

class BHandler;
class BLooper;
class BMessage;

// Kinds of invocation a control reports (InvokeNotify, the "be:kind" field is not added).
enum : uint32 {
	B_CONTROL_INVOKED = 'CIVK',
	B_CONTROL_MODIFIED = 'CMOD',
};

class BInvoker {
public:
	BInvoker();
	// Takes ownership of `message` (may be null); the target as SetTarget takes it.
	BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper = nullptr);
	BInvoker(BMessage* message, BMessenger target);
	virtual ~BInvoker();

	BInvoker(const BInvoker&) = delete;
	BInvoker& operator=(const BInvoker&) = delete;

	// Takes ownership of `message` and deletes the previous one; null removes it.
	virtual status_t SetMessage(BMessage* message);
	BMessage* Message() const { return fMessage.get(); }   // owned by the invoker
	uint32 Command() const;                               // 0 without a message

	// `handler` must belong to a looper (else B_BAD_VALUE and the target is cleared); null
	// with a looper targets the looper's preferred handler; both null clear the target.
	virtual status_t SetTarget(const BHandler* handler, const BLooper* looper = nullptr);
	virtual status_t SetTarget(BMessenger messenger);
	bool IsTargetLocal() const { return fMessenger.IsTargetLocal(); }
	// The local target or null; like BMessenger::Target, only safe with its looper locked.
	BHandler* Target(BLooper** looper = nullptr) const;
	BMessenger Messenger() const { return fMessenger; }

	// Sends a copy of `message`, or of Message() when null. B_BAD_VALUE without a message,
	// B_BAD_PORT_ID without a valid target.
	virtual status_t Invoke(BMessage* message = nullptr);
	// The same, for a kind of invocation; the base ignores `kind`.
	status_t InvokeNotify(BMessage* message, uint32 kind = B_CONTROL_INVOKED);
	uint32 InvokeKind() const { return fKind; }

private:
	std::unique_ptr<BMessage> fMessage;
	BMessenger fMessenger;
	uint32 fKind = B_CONTROL_INVOKED;
};
