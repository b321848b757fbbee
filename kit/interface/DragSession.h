// kit::DragSession: the kit's side of one drag, owned by the display from StartDrag until the
// drag ends. It tells the kit window under the pointer where the drag is (a kMsgDragMoved
// message carrying the drag message, so its views see MouseMoved with transit codes) and, on
// release, delivers the drag message itself, marked dropped at the pointer, to that window:
// in this process through its port, in another through the team transport. The window finds
// the view under the drop point (WindowDrag.cpp).
//
// Threads: created by BView::DragMessage in a window thread; then called on the display's
// thread only. It never blocks for long: moves are dropped when a window's queue is full.
#pragma once

#include "kit/app/Message.h"
#include "kit/app/MessageAddress.h"
#include "kit/display/Display.h"

namespace kit {

// Kit-internal code of the moves a drag sends to the window under the pointer. Fields:
// "screen_where" (point), "buttons", "modifiers" (int32), kDragMessageField (the drag
// message) and, when the drag left the window or ended elsewhere, kDragExitField (bool).
enum : uint32 {
	kMsgDragMoved = '_KDM',
};
inline constexpr const char* kDragMessageField = "_kit:drag";
inline constexpr const char* kDragExitField = "_kit:exit";

class DragSession final : public DragListener {
public:
	// `message` is copied; replies to the drop go to `replyTo`. `offset` is the pointer's
	// place in the dragged outline or image (DropPoint's offset).
	DragSession(const BMessage& message, const Address& replyTo, BPoint offset);

	void DragMoved(const DragPosition& position) override;
	void DragEnded(const DragPosition& position, bool dropped) override;

	// The drop as the target window receives it (also for tests).
	BMessage DropMessage(BPoint screenWhere) const;

private:
	void SendMove(const DisplayWindowOwner& to, const DragPosition& position, bool exit);

	BMessage fMessage;          // its header cleared: the drag is not a delivery
	const Address fReplyTo;
	const BPoint fOffset;
	DisplayWindowOwner fOver;   // the window that heard the last move; unset: none
};

}  // namespace kit
