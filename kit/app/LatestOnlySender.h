// LatestOnlySender: sends snapshots (samples, states) to one target so that at most one is
// pending there: while the previous message still sits in the target's queue or is being
// handled, a new one is skipped, so a stalled reader never makes a queue grow. The sender
// never waits for room. Not thread-safe: one owner thread at a time (the owner's lock).
#pragma once

#include <memory>

#include "kit/app/Messenger.h"
#include "kit/support/SupportDefs.h"

class BMessage;

namespace kit {

class LatestOnlySender {
public:
	explicit LatestOnlySender(const BMessenger& target);

	const BMessenger& Target() const { return fTarget; }

	// True while the last message sent to a target in this team has not been handled and
	// deleted yet. A message to another team counts as delivered once its transport took
	// it (the peer's queue is bounded by the transport).
	bool IsPending() const;

	// Sends `message` without a reply address unless one is pending (B_WOULD_BLOCK, nothing
	// sent). A queue that has no room at once also gives B_WOULD_BLOCK; a gone target its
	// error (B_BAD_PORT_ID, B_BAD_HANDLER). Allocates only when it sends.
	status_t Send(const BMessage& message);

private:
	BMessenger fTarget;
	std::shared_ptr<const int> fToken;
};

}  // namespace kit
