// TestWindow: the small window Kez shows until its main window exists: a titled "Kez" window
// with a few coloured rectangles and a line of text. Closing it quits the application, as
// closing the main window will. Runs in its own window thread.
#pragma once

#include "kit/interface/Window.h"

class TestWindow : public BWindow {
public:
	// A window at `frame` (content area, screen coordinates) holding one drawing view.
	explicit TestWindow(BRect frame);

	// Asks the application to quit, then lets the window close.
	bool QuitRequested() override;
};
