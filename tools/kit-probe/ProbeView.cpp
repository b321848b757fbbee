// ProbeView: the hooks print what they got; positions are whole pixels in view coordinates.
#include "tools/kit-probe/ProbeView.h"

#include <cmath>
#include <cstdio>

#include "kit/app/Message.h"
#include "kit/interface/Window.h"
#include "tools/kit-probe/ProbeLog.h"

ProbeView::ProbeView(BRect frame, const char* name, uint32 resizingMode, uint32 flags,
	rgb_color colour)
	:
	BView(frame, name, resizingMode, B_WILL_DRAW | B_FRAME_EVENTS | flags)
{
	SetViewColor(colour);
}

// "clicks" only comes with a mouse down; -1 tells a test that a field was missing.
void ProbeView::PrintMouse(const char* what, BPoint where, bool withClicks)
{
	int32 buttons = -1;
	int32 clicks = -1;
	if (BMessage* message = Window() != nullptr ? Window()->CurrentMessage() : nullptr) {
		message->FindInt32("buttons", &buttons);
		message->FindInt32("clicks", &clicks);
	}
	char tail[32] = "";
	if (withClicks)
		snprintf(tail, sizeof(tail), " clicks=%d", int(clicks));
	ProbeLinef("%s view=%s where=%ld,%ld buttons=%d%s", what, Name(), std::lround(where.x),
		std::lround(where.y), int(buttons), tail);
}

void ProbeView::MouseDown(BPoint where)
{
	PrintMouse("MouseDown", where, true);
}

void ProbeView::MouseUp(BPoint where)
{
	PrintMouse("MouseUp", where, false);
}

void ProbeView::KeyDown(const char* bytes, int32 numBytes)
{
	ProbeLinef("KeyDown bytes=%s view=%s", EscapedBytes(bytes, numBytes).c_str(), Name());
}

void ProbeView::FrameResized(float newWidth, float newHeight)
{
	ProbeLinef("ViewResized view=%s %ld %ld", Name(), std::lround(newWidth),
		std::lround(newHeight));
}
