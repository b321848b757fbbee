// BMessage::SendReply: answering a message through the reply address in its header. A
// message is answered once; a message without a reply address is answered to the
// application. The reply keeps a copy of the message it answers (Previous()).
#include "kit/app/Application.h"
#include "kit/app/Delivery.h"
#include "kit/app/Looper.h"
#include "kit/app/Message.h"
#include "kit/app/Messenger.h"

namespace {

// Where a reply to `header`'s message goes; unset when nobody can take it.
kit::Address ReplyTarget(const kit::MessageHeader& header)
{
	if (header.replyTo.IsSet())
		return header.replyTo;
	return kit::MessengerPrivate::GetAddress(be_app_messenger);
}

// A copy of `reply` marked as the answer to `original`, with `replyTo` for its own reply.
BMessage MakeReply(const BMessage& original, const BMessage& reply, const kit::Address& replyTo)
{
	BMessage copy(reply);
	kit::MessageHeader& header = kit::MessagePrivate::Header(copy);
	header = kit::MessageHeader();
	header.isReply = true;
	header.replyTo = replyTo;

	auto previous = std::make_shared<BMessage>(original);
	kit::MessageHeader& previousHeader = kit::MessagePrivate::Header(*previous);
	previousHeader = kit::MessagePrivate::Header(original);
	previousHeader.previous.reset();   // one level is enough; chains would only grow
	header.previous = std::move(previous);
	return copy;
}

}  // namespace

status_t BMessage::SendReply(uint32 command, BHandler* replyTo)
{
	BMessage reply(command);
	return SendReply(&reply, replyTo);
}

status_t BMessage::SendReply(BMessage* reply, BHandler* replyTo, bigtime_t timeout)
{
	return SendReply(reply, kit::MessengerPrivate::FromAddress(
		kit::LooperPrivate::AddressOf(replyTo)), timeout);
}

status_t BMessage::SendReply(BMessage* reply, BMessenger replyTo, bigtime_t timeout)
{
	if (reply == nullptr)
		return B_BAD_VALUE;
	if (fHeader.replyDone)
		return B_DUPLICATE_REPLY;
	kit::Address target = ReplyTarget(fHeader);
	if (!target.IsSet())
		return B_BAD_REPLY;
	BMessage answer = MakeReply(*this, *reply, kit::MessengerPrivate::GetAddress(replyTo));
	status_t status = kit::Deliver(target, answer, timeout);
	if (status == B_OK)
		fHeader.replyDone = true;
	return status;
}

status_t BMessage::SendReply(uint32 command, BMessage* replyToReply)
{
	BMessage reply(command);
	return SendReply(&reply, replyToReply);
}

status_t BMessage::SendReply(BMessage* reply, BMessage* replyToReply, bigtime_t sendTimeout,
	bigtime_t replyTimeout)
{
	if (reply == nullptr || replyToReply == nullptr)
		return B_BAD_VALUE;
	if (fHeader.replyDone)
		return B_DUPLICATE_REPLY;
	kit::Address target = ReplyTarget(fHeader);
	if (!target.IsSet())
		return B_BAD_REPLY;
	// The sender may stop waiting once its reply has arrived, so the message counts as
	// answered as soon as the reply is delivered, even if its own answer never comes.
	BMessage answer = MakeReply(*this, *reply, kit::Address());
	fHeader.replyDone = true;
	status_t status = kit::DeliverAndWait(target, answer, replyToReply, sendTimeout,
		replyTimeout);
	if (status == B_BAD_PORT_ID || status == B_BAD_HANDLER || status == B_MESSAGE_TO_SELF)
		fHeader.replyDone = false;
	return status;
}
