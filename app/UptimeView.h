// UptimeView: the text of the main window's "Uptime" page: the time now and of the boot, the
// current, total and average uptime, the number of boots, and the ten longest uptimes. While
// attached it refreshes once a second, from the application's records (KezApp). Runs in its
// window's thread.
#pragma once

#include "kit/interface/TextView.h"

class UptimeView : public BTextView {
public:
	// A view named "Uptime" filling `frame` (its parent's coordinates), following all sides;
	// read-only, in the panel colour. Filled once at once.
	explicit UptimeView(BRect frame);

	void AllAttached() override;
	void Pulse() override;
	void FrameResized(float newWidth, float newHeight) override;

	// Rebuilds the whole text from the records as they are now.
	void Refresh();
};
