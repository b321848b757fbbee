// ShelfWindow: the desktop window around a replicant.
#include "shelf/ShelfWindow.h"

#include "app/Globals.h"
#include "kit/app/AppDefs.h"
#include "kit/app/Application.h"
#include "kit/app/Message.h"
#include "kit/app/Messenger.h"
#include "kit/interface/Dragger.h"
#include "kit/interface/View.h"

namespace {

constexpr uint32 kWindowFlags = B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE
	| B_WILL_ACCEPT_FIRST_CLICK | B_SEE_THROUGH_WINDOW;

BDragger* HandleOf(BView* replicant)
{
	for (int32 i = 0; i < replicant->CountChildren(); i++) {
		if (auto* dragger = dynamic_cast<BDragger*>(replicant->ChildAt(i)))
			return dragger;
	}
	return nullptr;
}

}  // namespace

ShelfWindow::ShelfWindow(BView* replicant, BRect frame, int32 id)
	:
	BWindow(frame, "Kez desktop chart", B_NO_BORDER_WINDOW_LOOK, B_DESKTOP_WINDOW_FEEL,
		kWindowFlags, B_ALL_WORKSPACES),
	fReplicant(replicant),
	fId(id)
{
	fReplicant->MoveTo(0, 0);
	AddChild(fReplicant);   // owned by the window from here on
	// The handle asks this window to remove its replicant.
	if (BDragger* handle = HandleOf(fReplicant))
		kit::DraggerPrivate::SetShelf(*handle, BMessenger(this));
}

status_t ShelfWindow::Snapshot(BMessage* archive, BRect* frame) const
{
	*frame = Frame();
	return fReplicant->Archive(archive, true);
}

BMessage ShelfWindow::ChangedNotice(int32 id)
{
	BMessage notice(kMsgReplicantChanged);
	notice.AddInt32("id", id);
	return notice;
}

void ShelfWindow::FrameMoved(BPoint)
{
	TellChanged();
}

void ShelfWindow::FrameResized(float, float)
{
	TellChanged();
}

void ShelfWindow::TellChanged()
{
	BMessage notice = ChangedNotice(fId);
	be_app->PostMessage(&notice);
}

void ShelfWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
	BWindow::DispatchMessage(message, handler);
	// The chart's resizer resizes the chart alone; its window follows after each message
	// (the pointer's moves arrive here while the button is held).
	FollowReplicantSize();
}

void ShelfWindow::FollowReplicantSize()
{
	BRect bounds = fReplicant->Bounds();
	BRect own = Bounds();
	if (bounds.Width() != own.Width() || bounds.Height() != own.Height())
		ResizeTo(bounds.Width(), bounds.Height());
}

void ShelfWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kit::kMsgRemoveReplicant: {
			// The handle's menu, in this process; another process has no say.
			if (message->IsSourceRemote())
				break;
			BMessage removed(kMsgReplicantRemoved);
			removed.AddInt32("id", fId);
			be_app->PostMessage(&removed);
			break;
		}
		case B_ABOUT_REQUESTED:
			// A replicant that does not show the About window itself: Kez's is the one.
			(void)BMessenger(signature).SendMessage(B_ABOUT_REQUESTED);
			break;
		default:
			BWindow::MessageReceived(message);
			break;
	}
}

bool ShelfWindow::QuitRequested()
{
	// Only the application closes a replicant's window (a removal, or the shelf quitting).
	return false;
}
