// kit::MenuWindow: the window's kind, and presses outside it handed to the menu; all other
// behaviour is the tracker's and the menu's.
#include "kit/interface/MenuWindow.h"

#include "kit/app/Message.h"
#include "kit/interface/View.h"

namespace kit {

MenuWindow::MenuWindow(BRect frame, const char* title)
	: BWindow(frame, title, B_NO_BORDER_WINDOW_LOOK, B_FLOATING_ALL_WINDOW_FEEL,
		  B_NOT_MOVABLE | B_NOT_CLOSABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE | B_NOT_RESIZABLE
			  | B_AVOID_FOCUS | B_WILL_ACCEPT_FIRST_CLICK)
{
	SetPopUp(true);
}

void MenuWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
	BPoint where;
	const bool press = message->what == B_MOUSE_DOWN;
	if ((press || message->what == B_MOUSE_UP) && message->FindPoint("where", &where) == B_OK
		&& !Bounds().Contains(where) && CountChildren() > 0) {
		BView* menu = ChildAt(0);
		BPoint local = where - menu->Frame().LeftTop();
		if (press)
			menu->MouseDown(local);
		else
			menu->MouseUp(local);
		return;
	}
	BWindow::DispatchMessage(message, handler);
}

}  // namespace kit
