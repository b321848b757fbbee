// BWindow: the receiving end of drags (kit::DragSession sends them, from this process or
// another). A drag passing over turns into MouseMoved calls with the drag message and transit
// codes for the view under the pointer; a dropped message goes to the view under its drop
// point, or to the window when no view is there. Window thread, locked.
#include "kit/app/Message.h"
#include "kit/interface/DragSession.h"
#include "kit/interface/View.h"
#include "kit/interface/Window.h"

namespace {

// The deepest view under `where` (window coordinates), not counting the window's own top view.
BView* ViewUnder(BView& top, BPoint where)
{
	BView* view = kit::ViewPrivate::ViewAt(top, where);
	return view == &top ? nullptr : view;
}

}  // namespace

void BWindow::DispatchDrag(BMessage* message)
{
	BPoint screen;
	BMessage drag;
	if (message->FindPoint("screen_where", &screen) != B_OK
		|| message->FindMessage(kit::kDragMessageField, &drag) != B_OK)
		return;
	BPoint where = ConvertFromScreen(screen);
	bool exit = message->GetBool(kit::kDragExitField, false);
	BView* under = exit ? nullptr : ViewUnder(*fTopView, where);
	BView* last = fDragView;
	fDragView = under;
	// The hooks see an ordinary mouse move in CurrentMessage(), "where" in their coordinates.
	message->what = B_MOUSE_MOVED;
	message->RemoveName("where");
	if (last != nullptr && last != under) {
		BPoint local = where - kit::ViewPrivate::HostOffset(*last);
		message->AddPoint("where", local);
		last->MouseMoved(local, B_EXITED_VIEW, &drag);
		message->RemoveName("where");
	}
	// The exit hook may have removed `under`.
	if (fDragView != under || under == nullptr)
		return;
	BPoint local = where - kit::ViewPrivate::HostOffset(*under);
	message->AddPoint("where", local);
	under->MouseMoved(local, last == under ? B_INSIDE_VIEW : B_ENTERED_VIEW, &drag);
}

void BWindow::DispatchDrop(BMessage* message)
{
	// The drop ends the drag here: the view that gets it heard no exit, and needs none.
	fDragView = nullptr;
	BView* view = ViewUnder(*fTopView, ConvertFromScreen(message->DropPoint()));
	BLooper::DispatchMessage(message, view != nullptr ? static_cast<BHandler*>(view) : this);
}
