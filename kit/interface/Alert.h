// BAlert: a small modal window that shows a message with an icon and asks the user to press
// one of up to three buttons. Go() shows it and waits for the answer, returning the button's
// index; Go(invoker) shows it and returns at once, and the answer is sent later. The last
// button is the default (Enter, unless a shortcut takes that key); a button labelled "Cancel"
// answers Escape. The alert centres itself on the screen and quits itself once answered.
//
// Threads: the alert is a window with its own looper thread. Go() may be called from any
// thread that does not hold the alert's lock, also from main() before the application runs:
// the caller waits on a condition, and a window thread that waits keeps its own updates
// going. AlertView.cpp lays out and draws the text and icon.
#pragma once

#include <memory>
#include <string>

#include "kit/interface/Window.h"

class BButton;
class BInvoker;

namespace kit {
class AlertView;
struct AlertAnswer;
}

enum alert_type {
	B_EMPTY_ALERT = 0,
	B_INFO_ALERT,
	B_IDEA_ALERT,
	B_WARNING_ALERT,
	B_STOP_ALERT,
};

// Even spacing groups the buttons on the right; offset spacing sets the first button (a
// "Quit" or "Cancel") apart on the left.
enum button_spacing {
	B_EVEN_SPACING = 0,
	B_OFFSET_SPACING,
};

class BAlert : public BWindow {
public:
	// Buttons after the first may be null; those after a null are ignored.
	BAlert(const char* title, const char* text, const char* button0,
		const char* button1 = nullptr, const char* button2 = nullptr,
		button_width width = B_WIDTH_AS_USUAL, alert_type type = B_INFO_ALERT);
	BAlert(const char* title, const char* text, const char* button0, const char* button1,
		const char* button2, button_width width, button_spacing spacing,
		alert_type type = B_INFO_ALERT);
	// Answers a waiting Go() with -1 if the alert goes without an answer.
	~BAlert() override;

	void MessageReceived(BMessage* message) override;
	void DispatchMessage(BMessage* message, BHandler* handler) override;
	// The close box answers like Escape when a button has that shortcut, else it is refused.
	bool QuitRequested() override;

	// Shows the alert and waits: the index of the pressed button, or -1 if the alert could
	// not be shown or went away unanswered. A quit signal (SIGTERM, SIGINT, SIGHUP caught by
	// the application) while it waits takes the alert away unanswered. The alert is
	// quitting by then: do not touch it.
	int32 Go();
	// Shows the alert and returns B_OK at once. Takes ownership of `invoker` (may be null):
	// when a button is pressed, a copy of its message with "which" (int32, the index) is sent.
	status_t Go(BInvoker* invoker);

	// `key` (a character or B_ESCAPE / B_ENTER) presses button `index`; 0 removes it.
	void SetShortcut(int32 index, char key);
	char Shortcut(int32 index) const;
	BButton* ButtonAt(int32 index) const;   // owned by the window; null for a bad index
	int32 CountButtons() const { return fButtonCount; }
	alert_type Type() const { return fType; }
	const char* Text() const;

private:
	void Init(const char* text, const char* const labels[3], button_width width,
		button_spacing spacing, alert_type type);
	void Layout(button_width width, button_spacing spacing);
	void Answer(int32 index);
	int32 ButtonForKey(char key) const;

	kit::AlertView* fView = nullptr;         // a child
	BButton* fButtons[3] = {};               // children
	char fShortcuts[3] = {};
	int32 fButtonCount = 0;
	alert_type fType = B_INFO_ALERT;
	std::shared_ptr<kit::AlertAnswer> fAnswer;   // shared with a waiting Go()
	std::unique_ptr<BInvoker> fInvoker;
	bool fAnswered = false;
};
