// Delivery: how a message reaches an Address, shared by BMessenger, BMessage::SendReply
// and the inter-process transport. Local targets go through the TargetRegistry's ports;
// targets in other teams through the registered RemoteTransport. Thread-safe.
#pragma once

#include <memory>

#include "kit/app/MessageAddress.h"
#include "kit/support/SupportDefs.h"

class BMessage;

namespace kit {

// This process's team id.
team_id CurrentTeam();

// Queues a copy of `message` for `target`, waiting at most `timeout` for room. The copy
// keeps the header's reply address, waiting flag and reply state as the caller set them.
// B_OK; B_BAD_PORT_ID (looper or team gone), B_BAD_HANDLER (handler gone), B_WOULD_BLOCK
// or B_TIMED_OUT (queue full).
status_t Deliver(const Address& target, const BMessage& message, bigtime_t timeout);
// The same with a message the caller gives up, queued as it is (its header included, the
// target token set) for a target in this team: no copy is made. Another team gets a copy
// of it through the transport.
status_t Deliver(const Address& target, std::unique_ptr<BMessage> message, bigtime_t timeout);

// Sends a copy of `message` with a fresh reply port as its reply address and waits for
// the answer: first up to `deliveryTimeout` for room in the target's queue, then up to
// `replyTimeout` for the reply, which is copied into *reply. A target that ends or drops
// the message without answering replies B_NO_REPLY. B_MESSAGE_TO_SELF when the caller is
// the target looper's own thread (it could never answer).
status_t DeliverAndWait(const Address& target, const BMessage& message, BMessage* reply,
	bigtime_t deliveryTimeout, bigtime_t replyTimeout);

// Whether `target` still exists (a looper port and, unless preferred, its handler).
bool IsAddressValid(const Address& target);

}  // namespace kit
