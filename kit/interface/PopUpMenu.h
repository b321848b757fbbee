// BPopUpMenu: a column menu opened at a point of the screen with Go, on its own (a context menu)
// or from a menu field. Go tracks the pointer until the user chooses an item or dismisses the
// menu (a click outside it, Escape).
//
// Threads: a synchronous Go tracks in the calling thread, which waits until the menu closes;
// called from a window's thread (MouseDown), that window handles no messages meanwhile (it is
// still shown from its backing buffer), while the menu draws in its own window's thread. An
// asynchronous Go returns at once; a thread of the menu tracks, and the chosen item's message
// reaches its target through the target's message loop.
#pragma once

#include <memory>
#include <thread>

#include "kit/interface/Menu.h"

class BPopUpMenu : public BMenu {
public:
	explicit BPopUpMenu(const char* name, bool radioMode = true, bool labelFromMarked = true,
		menu_layout layout = B_ITEMS_IN_COLUMN);
	// Closes the menu if an asynchronous Go still shows it, and waits for its thread.
	~BPopUpMenu() override;

	// Opens the menu with its top-left corner at `where` (screen coordinates; moved to stay on
	// the screen) and tracks it:
	// - `deliversMessage`: the chosen item is invoked (its message sent); otherwise only
	//   returned.
	// - `keepOpen`: the menu stays open until a click; otherwise releasing the button outside
	//   the menu after dragging closes it. A quick click that opened the menu leaves it open
	//   either way, and that first release never chooses an item by itself.
	// - `async`: returns null at once and tracks in a thread of its own; otherwise returns
	//   the chosen item, or null when the menu was dismissed.
	// Null at once for an empty menu, a menu that is a submenu, or without a display. An
	// asynchronous run still open is closed first.
	BMenuItem* Go(BPoint where, bool deliversMessage = false, bool keepOpen = false,
		bool async = false);

private:
	// Ends an asynchronous run that is still tracking, and joins its thread.
	void FinishAsync();

	std::unique_ptr<kit::MenuTracker> fAsyncTracker;
	std::thread fAsyncThread;
};
