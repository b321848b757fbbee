// PopUpArea: a framed area that opens a pop-up menu where it is clicked, in one of the two
// ways BPopUpMenu::Go offers. Synchronous (secondary button): Go returns the chosen item and
// the area prints "sync-go returned <label>" ("nothing" when dismissed); nothing is sent.
// Asynchronous (primary button): Go returns at once and the chosen item's message comes back
// to the area, which prints "async <label>". Window thread; the asynchronous menu tracks in a
// thread of its own.
#pragma once

#include <memory>

#include "kit/interface/View.h"

class BPopUpMenu;

class PopUpArea : public BView {
public:
	enum class Mode { Sync, Async };

	PopUpArea(BRect frame, const char* name, Mode mode, const char* hint);
	// Deleting the menu closes it if it is still open and waits for its thread.
	~PopUpArea() override;

	void AttachedToWindow() override;
	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void MessageReceived(BMessage* message) override;

private:
	void BuildSyncMenu();
	void BuildAsyncMenu();

	Mode fMode;
	const char* fHint;                  // a string literal
	std::unique_ptr<BPopUpMenu> fMenu;  // owned; never in a window but while open
};
