// kit::MenuWindow: the borderless, floating window an open menu is shown in. It holds the menu
// view only while the menu is open (kit::MenuTracker adds it and takes it out again before the
// window quits), never takes the focus, and refuses to be closed by anyone but its tracker.
//
// Threads: created and quit by the tracking thread; drawing and events in its own thread.
#pragma once

#include "kit/interface/Window.h"

class BMenu;

namespace kit {

class MenuWindow : public BWindow {
public:
	// A hidden window of `frame` (screen coordinates) titled after the menu.
	MenuWindow(BRect frame, const char* title);

	// Only the tracker closes a menu window.
	bool QuitRequested() override { return false; }
	// A press or release outside the window (while an open menu holds the pointer, one in
	// another program's window comes here) goes to the menu all the same: it closes menus.
	void DispatchMessage(BMessage* message, BHandler* handler) override;
};

}  // namespace kit
