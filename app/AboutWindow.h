// AboutWindow: the fixed-size "About Kez" window that shows an AboutView. The application
// keeps at most one, reaching it through a messenger (KezApp::AboutRequested); when the window
// agrees to close it tells the application so, by message, and the application forgets it.
// Runs in its own window thread.
#pragma once

#include "kit/interface/Window.h"

class AboutView;
class TemporaryFiles;

class AboutWindow : public BWindow {
public:
	// Posted to the application when the window closes; "Window" is the window's messenger.
	static constexpr uint32 kClosed = 'KAcl';

	// A window of `frame` (screen coordinates) holding a view of its whole size. Its mail and
	// bookmark files go into `files` (not owned; null: none are made).
	explicit AboutWindow(BRect frame, TemporaryFiles* files = nullptr);

	bool QuitRequested() override;

	AboutView* View() const { return fView; }

private:
	AboutView* fView;   // a child: owned by the window's view tree
};
