// ProbeWindow: kit-probe's window, "kit-probe", at the frame it was given. Its views, by name:
// "all" fills the window and follows all its sides; inside it "fixed" (left-top, 120 x 90 at
// 10,10, the focus view) and "corner" (right-bottom, 90 x 70, 10 pixels from the right and
// bottom edges). Frame changes and closing are printed; with painting on, a PaintThread
// fills the left-top 40 x 30 of "fixed" from its own thread.
#pragma once

#include <memory>

#include "kit/interface/Window.h"

class PaintThread;

// The views' colours, for tests that read the screen.
inline constexpr rgb_color kAllColour = {40, 80, 160, 255};
inline constexpr rgb_color kFixedColour = {200, 40, 40, 255};
inline constexpr rgb_color kCornerColour = {40, 160, 60, 255};

class ProbeWindow : public BWindow {
public:
	ProbeWindow(BRect frame, bool paint);
	~ProbeWindow() override;

	void FrameResized(float newWidth, float newHeight) override;
	void WindowActivated(bool active) override;
	bool QuitRequested() override;

private:
	void PrintFrames(BView* view);

	std::unique_ptr<PaintThread> fPainter;
};
