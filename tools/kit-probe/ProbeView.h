// ProbeView: a plain view of one colour that reports its mouse, key and frame hooks as
// lines on stdout (ProbeLog), with the "buttons" and "clicks" of the window's current
// message. Runs in the window's thread, like every view hook.
#pragma once

#include "kit/interface/View.h"

class ProbeView : public BView {
public:
	// `flags` add to B_WILL_DRAW | B_FRAME_EVENTS; the view is erased to `colour`.
	ProbeView(BRect frame, const char* name, uint32 resizingMode, uint32 flags,
		rgb_color colour);

	void MouseDown(BPoint where) override;
	void MouseUp(BPoint where) override;
	void KeyDown(const char* bytes, int32 numBytes) override;
	void FrameResized(float newWidth, float newHeight) override;

private:
	void PrintMouse(const char* what, BPoint where, bool withClicks);
};
