// BWindow::Listener: the window's ear on the display. It runs on the display's thread, turns
// each DisplayEvent into the platform's message and posts it to the window (never blocking,
// never locking the window), and keeps the newest pointer state for GetMouse.
#pragma once

#include <mutex>

#include "kit/display/Display.h"
#include "kit/interface/Window.h"

// Kit-internal message codes between the listener and the window thread.
enum : uint32 {
	kMsgWindowUpdate = '_KUP',        // run the pending update
	kMsgDisplayLost = '_KDL',         // the display is gone: the application quits
};

class BWindow::Listener : public kit::DisplayListener {
public:
	explicit Listener(BWindow* window) : fWindow(window) {}

	void DisplayEventArrived(const kit::DisplayEvent& event) override;

	// False until the first pointer event: the caller then asks the display.
	bool PointerState(BPoint* screen, uint32* buttons);

private:
	void Post(BMessage* message);

	BWindow* const fWindow;   // not owned; outlives the listener's registration
	std::mutex fMutex;
	BPoint fScreenWhere;      // guarded by fMutex
	uint32 fButtons = 0;      // guarded by fMutex
	bool fKnown = false;      // guarded by fMutex
};
