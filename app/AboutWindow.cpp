// AboutWindow (see AboutWindow.h).
#include "app/AboutWindow.h"

#include "app/AboutView.h"
#include "kit/app/Application.h"
#include "kit/app/Message.h"

AboutWindow::AboutWindow(BRect frame, TemporaryFiles* files)
	:
	BWindow(frame, "About Kez", B_MODAL_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, B_NOT_RESIZABLE)
{
	fView = new AboutView(BRect(0, 0, frame.Width(), frame.Height()), this, files);
	Lock();
	AddChild(fView);   // owned by the window from here on
	Unlock();
}

bool AboutWindow::QuitRequested()
{
	if (!BWindow::QuitRequested())
		return false;
	// The application's link to this window lives in the application's thread: it is cleared
	// there, by message, never from here.
	BMessage closed(kClosed);
	closed.AddMessenger("Window", BMessenger(this));
	be_app_messenger.SendMessage(&closed);
	return true;
}
