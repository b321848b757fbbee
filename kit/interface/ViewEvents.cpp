// BView: the default hooks, focus and the pointer query. The hooks run in the window's
// thread; the defaults do nothing, except MessageReceived, which passes the message on.
#include "kit/interface/View.h"

#include "kit/app/Message.h"
#include "kit/interface/ViewHost.h"
#include "kit/interface/Window.h"

void BView::AttachedToWindow()
{
}

void BView::AllAttached()
{
}

void BView::DetachedFromWindow()
{
}

void BView::AllDetached()
{
}

void BView::Draw(BRect)
{
}

void BView::DrawAfterChildren(BRect)
{
}

void BView::MouseDown(BPoint)
{
}

void BView::MouseUp(BPoint)
{
}

void BView::MouseMoved(BPoint, uint32, const BMessage*)
{
}

void BView::KeyDown(const char*, int32)
{
}

void BView::KeyUp(const char*, int32)
{
}

void BView::FrameResized(float, float)
{
}

void BView::FrameMoved(BPoint)
{
}

void BView::Pulse()
{
}

void BView::WindowActivated(bool)
{
}

void BView::MessageReceived(BMessage* message)
{
	BHandler::MessageReceived(message);
}

void BView::MakeFocus(bool focus)
{
	BWindow* window = Window();
	if (window == nullptr)
		return;
	if (focus) {
		// The window only records the new focus; tell the old one so it drops its mark
		// (lists, tab views and text fields draw one, not only controls).
		BView* previous = window->CurrentFocus();
		if (previous != nullptr && previous != this)
			previous->MakeFocus(false);
		kit::WindowPrivate::SetFocus(*window, this);
	} else if (window->CurrentFocus() == this)
		kit::WindowPrivate::SetFocus(*window, nullptr);
}

bool BView::IsFocus() const
{
	BWindow* window = Window();
	return window != nullptr && window->CurrentFocus() == this;
}

void BView::GetMouse(BPoint* location, uint32* buttons, bool checkMessageQueue)
{
	(void)checkMessageQueue;   // the pointer state already includes queued events
	BPoint screen;
	uint32 pressed = 0;
	if (BWindow* window = Window())
		kit::WindowPrivate::PointerState(*window, &screen, &pressed);
	if (location != nullptr)
		*location = ConvertFromScreen(screen);
	if (buttons != nullptr)
		*buttons = pressed;
}
