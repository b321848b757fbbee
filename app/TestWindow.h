// TestWindow: the window Kez shows until its main window exists: a titled "Kez" window
// holding a chart holder with its three new charts, each given one source so that it draws
// from the first sample on. Closing it quits the application, as closing the main window
// will. Runs in its own window thread.
#pragma once

#include "kit/interface/Window.h"

class TestWindow : public BWindow {
public:
	// A window at `frame` (content area, screen coordinates) filled by the holder.
	explicit TestWindow(BRect frame);

	// Asks the application to quit, then lets the window close.
	bool QuitRequested() override;
};
