// ProbeWindow: building the views and printing the window's hooks. The paint thread starts
// with the window and is stopped before the window (and so the view it paints) is gone.
#include "tools/kit-probe/ProbeWindow.h"

#include <cmath>

#include "kit/app/Application.h"
#include "tools/kit-probe/PaintThread.h"
#include "tools/kit-probe/ProbeLog.h"
#include "tools/kit-probe/ProbeView.h"

ProbeWindow::ProbeWindow(BRect frame, bool paint)
	:
	BWindow(frame, "kit-probe", B_TITLED_WINDOW, 0)
{
	BRect bounds = Bounds();
	// The window owns "all", which owns the other two.
	auto* all = new ProbeView(bounds, "all", B_FOLLOW_ALL, 0, kAllColour);
	AddChild(all);
	auto* fixed = new ProbeView(BRect(10, 10, 129, 99), "fixed", B_FOLLOW_LEFT | B_FOLLOW_TOP,
		B_NAVIGABLE, kFixedColour);
	all->AddChild(fixed);
	all->AddChild(new ProbeView(BRect(bounds.right - 99, bounds.bottom - 79, bounds.right - 10,
		bounds.bottom - 10), "corner", B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, 0, kCornerColour));
	fixed->MakeFocus();
	if (paint)
		fPainter = std::make_unique<PaintThread>(fixed, BRect(0, 0, 39, 29));
}

ProbeWindow::~ProbeWindow()
{
	fPainter.reset();
}

void ProbeWindow::FrameResized(float newWidth, float newHeight)
{
	ProbeLinef("FrameResized %ld %ld", std::lround(newWidth), std::lround(newHeight));
	for (int32 i = 0; i < CountChildren(); i++)
		PrintFrames(ChildAt(i));
}

void ProbeWindow::PrintFrames(BView* view)
{
	BRect frame = view->Frame();
	ProbeLinef("Frame view=%s %ld,%ld,%ld,%ld", view->Name(), std::lround(frame.left),
		std::lround(frame.top), std::lround(frame.right), std::lround(frame.bottom));
	for (int32 i = 0; i < view->CountChildren(); i++)
		PrintFrames(view->ChildAt(i));
}

void ProbeWindow::WindowActivated(bool active)
{
	ProbeLinef("WindowActivated %d", active ? 1 : 0);
}

bool ProbeWindow::QuitRequested()
{
	ProbeLine("QuitRequested");
	fPainter.reset();
	be_app->PostMessage(B_QUIT_REQUESTED);
	return true;
}
