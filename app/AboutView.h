// AboutView: the About window's content: the program's name and version on a dark band, who
// made it, and the makers' e-mail address and home page, which are live: a click starts a
// drag that carries the address as plain text, a double click makes the mail (or bookmark)
// file and opens the address with the desktop's opener. Runs in the About window's thread.
#pragma once

#include "kit/interface/View.h"

class BButton;
class BWindow;
class TemporaryFiles;

class AboutView : public BView {
public:
	// Sent to the view by the opener's watcher when the opener failed: the view beeps.
	static constexpr uint32 kOpenerFailed = 'KAof';

	// A view filling `frame` with its "Allright" button, which closes `window`. The mail and
	// bookmark files go into `files` (not owned; null: none are made).
	AboutView(BRect frame, BWindow* window, TemporaryFiles* files = nullptr);

	void AllAttached() override;
	void Draw(BRect update) override;
	void MouseDown(BPoint where) override;
	void MessageReceived(BMessage* message) override;

	// Where the addresses were last drawn (view coordinates); empty before the first drawing.
	BRect EmailRect() const { return fEmailRect; }
	BRect HomePageRect() const { return fHomePageRect; }

private:
	void DrawBand(float width, float height, float band);
	void DrawLower(float width, float height, float band);
	// Draws `text` centred at `baseline` and returns its left end.
	float DrawCentred(const char* text, float width, float baseline);
	void StartDrag(const char* address, BRect outline);
	void OpenMail();
	void OpenHomePage();
	void Open(const char* link);

	const char* fEmail;
	const char* fHomePage;
	BButton* fButton;                 // a child: owned by the view tree
	BRect fEmailRect{0, 0, -1, -1};
	BRect fHomePageRect{0, 0, -1, -1};
	TemporaryFiles* fFiles;           // not owned
};
