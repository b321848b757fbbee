// kit::DragSession: moves and the drop, sent to the addresses the display reads off the
// windows under the pointer. A window hears an exit whenever the drag leaves it without
// dropping there, so its views never keep a drag highlight.
#include "kit/interface/DragSession.h"

#include "kit/app/Delivery.h"
#include "kit/interface/DesktopShelf.h"

namespace kit {

namespace {

// Moves may be lost (the next one says the same); an exit or the drop waits a little for
// room, but never long on the display thread.
constexpr bigtime_t kMoveTimeout = 0;
constexpr bigtime_t kDropTimeout = 100000;

Address AddressOf(const DisplayWindowOwner& owner)
{
	return Address{team_id(owner.team), port_id(owner.port), owner.token};
}

}  // namespace

DragSession::DragSession(const BMessage& message, const Address& replyTo, BPoint offset)
	:
	fMessage(message),
	fReplyTo(replyTo),
	fOffset(offset)
{
	MessagePrivate::Header(fMessage) = MessageHeader();
}

void DragSession::DragMoved(const DragPosition& position)
{
	if (fOver.IsSet() && !(fOver == position.over))
		SendMove(fOver, position, true);
	fOver = position.over;
	if (fOver.IsSet())
		SendMove(fOver, position, false);
}

void DragSession::DragEnded(const DragPosition& position, bool dropped)
{
	bool drops = dropped && position.over.IsSet();
	if (fOver.IsSet() && (!drops || !(fOver == position.over)))
		SendMove(fOver, position, true);
	fOver = DisplayWindowOwner();
	if (dropped && !drops && position.overDesktop && IsReplicantArchive(fMessage)) {
		HandToDesktopShelf(DropMessage(position.screenWhere));
		return;
	}
	if (!drops)
		return;
	// A target gone in the meantime just means the drop goes nowhere.
	(void)Deliver(AddressOf(position.over), DropMessage(position.screenWhere), kDropTimeout);
}

BMessage DragSession::DropMessage(BPoint screenWhere) const
{
	BMessage drop(fMessage);
	MessageHeader& header = MessagePrivate::Header(drop);
	header = MessageHeader();
	header.replyTo = fReplyTo;
	header.wasDropped = true;
	header.dropPoint = screenWhere;
	header.dropOffset = fOffset;
	return drop;
}

void DragSession::SendMove(const DisplayWindowOwner& to, const DragPosition& position,
	bool exit)
{
	BMessage move(kMsgDragMoved);
	move.AddPoint("screen_where", position.screenWhere);
	move.AddInt32("buttons", int32(position.buttons));
	move.AddInt32("modifiers", int32(position.modifiers));
	move.AddMessage(kDragMessageField, &fMessage);
	if (exit)
		move.AddBool(kDragExitField, true);
	(void)Deliver(AddressOf(to), move, exit ? kDropTimeout : kMoveTimeout);
}

}  // namespace kit
