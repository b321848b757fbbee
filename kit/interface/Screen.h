// BScreen: one monitor of the display (X: a RandR output); B_MAIN_SCREEN_ID is the primary
// one, SetToNext walks the others. Without monitor information the display is one screen.
// The desktop colour is the display's (X11: the desktop's published background). A BScreen
// is a small value for one thread; its calls are thread-safe.
#pragma once

#include "kit/support/GraphicsDefs.h"
#include "kit/support/Rect.h"
#include "kit/support/SupportDefs.h"

class BWindow;

struct screen_id {
	int32 id;
};

inline constexpr screen_id B_MAIN_SCREEN_ID = {0};

class BScreen {
public:
	explicit BScreen(screen_id id = B_MAIN_SCREEN_ID);
	// The monitor that holds most of the window (the primary one for a window off them all).
	explicit BScreen(BWindow* window);

	// False without a display, or for an id past the last monitor; Frame() is then a default
	// 1024 x 768 screen.
	bool IsValid() const;
	// The next monitor; B_ERROR (and no change) after the last.
	status_t SetToNext();
	screen_id ID() const;

	// The monitor's frame in screen coordinates, inclusive edges: (0, 0, 1919, 1079) for a
	// 1920 x 1080 monitor at the origin. Asked afresh each time: monitors come and go.
	BRect Frame() const;
	color_space ColorSpace() const { return B_RGB32; }
	// The desktop's colour under the window the screen was made from (else at the screen's
	// centre): the solid background a desktop shows, black when it publishes none; while a
	// test colour is set, that colour.
	rgb_color DesktopColor() const;
	rgb_color DesktopColor(uint32 workspace) const;
	// Shows `color` as the desktop's background for a test. `stick` is accepted but never
	// honoured: nothing lasting changes, so a crash mid-test loses nothing the user set.
	// RestoreDesktopColor puts the desktop's own background back.
	void SetDesktopColor(rgb_color color, bool stick = true);
	void SetDesktopColor(rgb_color color, uint32 workspace, bool stick = true);
	void RestoreDesktopColor();
	// The display offers no retrace signal: returns B_OK at once.
	status_t WaitForRetrace();
	status_t WaitForRetrace(bigtime_t timeout);

private:
	void Resolve() const;

	mutable screen_id fID = B_MAIN_SCREEN_ID;
	mutable bool fFromWindow = false;   // fID is still to be found from fWindowFrame
	bool fHasWindow = false;            // made from a window: fWindowFrame is its frame
	BRect fWindowFrame;
};
