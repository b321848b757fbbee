// BScreen: the screen a window is on. The kit knows one screen, the display's. The desktop
// colour is kept by the kit (the display backend holds it and paints the root window's
// background with it). A BScreen is a small value for one thread; its calls are thread-safe.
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
	explicit BScreen(BWindow* window);

	// False without a display; Frame() is then a default 1024 x 768 screen.
	bool IsValid() const;
	status_t SetToNext() { return B_ERROR; }   // one screen only
	screen_id ID() const { return B_MAIN_SCREEN_ID; }

	// The whole screen, inclusive edges: (0, 0, 1919, 1079) for 1920 x 1080 pixels.
	BRect Frame() const;
	color_space ColorSpace() const { return B_RGB32; }
	rgb_color DesktopColor() const;
	rgb_color DesktopColor(uint32 workspace) const;
	// `stick` is accepted; the colour lasts as long as the display keeps it.
	void SetDesktopColor(rgb_color color, bool stick = true);
	void SetDesktopColor(rgb_color color, uint32 workspace, bool stick = true);
	// The display offers no retrace signal: returns B_OK at once.
	status_t WaitForRetrace();
	status_t WaitForRetrace(bigtime_t timeout);
};
