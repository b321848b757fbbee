// GalleryWindow: the gallery's one window: a menu bar (File, Edit) over a tab view with a page
// each for controls, colours, menus and lists. It prints every message its controls and menu
// items send (PrintMessage), and closing it quits the application. Window thread.
#pragma once

#include "kit/interface/Window.h"

class BMenuBar;
class BTabView;

class GalleryWindow : public BWindow {
public:
	explicit GalleryWindow(BRect frame);

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;

	// Prints the frames of the window, the menu titles and the tabs on the screen. Call with
	// the window locked, once it is shown.
	void PrintFrames();

private:
	void EditFocus(const BMessage* message);
	BMenuBar* BuildMenuBar();
	void BuildTabs(BRect frame);

	BMenuBar* fMenuBar;   // a child
	BTabView* fTabView;   // a child
};
