// The pending test is the token's reference count: the queued copy holds one reference
// from Deliver until the looper deletes it after dispatch.
#include "kit/app/LatestOnlySender.h"

#include "kit/app/Delivery.h"
#include "kit/app/Message.h"

namespace kit {

LatestOnlySender::LatestOnlySender(const BMessenger& target)
	:
	fTarget(target),
	fToken(std::make_shared<const int>(0))
{
}

bool LatestOnlySender::IsPending() const
{
	return fToken.use_count() > 1;
}

status_t LatestOnlySender::Send(const BMessage& message)
{
	if (IsPending())
		return B_WOULD_BLOCK;
	// The one copy, queued as it is: a sample is sent to every subscriber at every cycle.
	auto outgoing = std::make_unique<BMessage>(message);
	MessageHeader& header = MessagePrivate::Header(*outgoing);
	header = MessageHeader();
	if (fTarget.IsTargetLocal())
		header.deliveryToken = fToken;
	status_t status = Deliver(MessengerPrivate::GetAddress(fTarget), std::move(outgoing), 0);
	return status == B_TIMED_OUT ? B_WOULD_BLOCK : status;
}

}  // namespace kit
