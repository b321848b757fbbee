// BScrollView: placing the target and the bars inside the border, drawing the border, and
// routing the wheel. Runs in the window's thread (or with the window locked).
#include "kit/interface/ScrollView.h"

#include "kit/app/Message.h"
#include "kit/interface/ScrollBar.h"

namespace {

float WidthOfBorder(border_style border)
{
	switch (border) {
		case B_FANCY_BORDER:
			return 2;
		case B_PLAIN_BORDER:
			return 1;
		default:
			return 0;
	}
}

// The target's frame grown by the border on every side and by the bars on theirs.
BRect FrameAround(const BView* target, bool horizontal, bool vertical, border_style border)
{
	if (target == nullptr)
		return BRect(0, 0, 0, 0);
	float b = WidthOfBorder(border);
	BRect frame = target->Frame().InsetByCopy(-b, -b);
	if (vertical)
		frame.right += B_V_SCROLL_BAR_WIDTH;
	if (horizontal)
		frame.bottom += B_H_SCROLL_BAR_HEIGHT;
	return frame;
}

}  // namespace

BScrollView::BScrollView(const char* name, BView* target, uint32 resizingMode, uint32 flags,
	bool horizontal, bool vertical, border_style border)
	: BView(FrameAround(target, horizontal, vertical, border), name, resizingMode,
		  flags | B_WILL_DRAW | B_FRAME_EVENTS),
	  fTarget(target != nullptr && target->Parent() == nullptr && target->Window() == nullptr
			  ? target
			  : nullptr),
	  fBorder(border)
{
	SetViewColor(kit::ControlLook::PanelColor());
	if (fTarget != nullptr) {
		fTarget->SetResizingMode(B_FOLLOW_ALL);
		AddChild(fTarget);
	}
	BRect small(0, 0, 1, 1);
	if (vertical) {
		fVertical = new BScrollBar(small, "_VSB_", fTarget, 0, 0, B_VERTICAL);
		AddChild(fVertical);
	}
	if (horizontal) {
		fHorizontal = new BScrollBar(small, "_HSB_", fTarget, 0, 0, B_HORIZONTAL);
		AddChild(fHorizontal);
	}
	Layout();
}

BScrollView::~BScrollView()
{
}

float BScrollView::BorderWidth() const
{
	return WidthOfBorder(fBorder);
}

void BScrollView::Layout()
{
	BRect bounds = Bounds();
	float b = BorderWidth();
	BRect inside(bounds.left + b, bounds.top + b, bounds.right - b, bounds.bottom - b);
	if (fVertical != nullptr)
		inside.right -= B_V_SCROLL_BAR_WIDTH;
	if (fHorizontal != nullptr)
		inside.bottom -= B_H_SCROLL_BAR_HEIGHT;
	if (fTarget != nullptr) {
		fTarget->MoveTo(inside.LeftTop());
		fTarget->ResizeTo(inside.Width(), inside.Height());
	}
	if (fVertical != nullptr) {
		fVertical->MoveTo(inside.right + 1, inside.top);
		fVertical->ResizeTo(B_V_SCROLL_BAR_WIDTH - 1, inside.Height());
	}
	if (fHorizontal != nullptr) {
		fHorizontal->MoveTo(inside.left, inside.bottom + 1);
		fHorizontal->ResizeTo(inside.Width(), B_H_SCROLL_BAR_HEIGHT - 1);
	}
}

void BScrollView::Draw(BRect)
{
	BRect frame = Bounds();
	if (fHighlighted && fBorder != B_NO_BORDER) {
		kit::ControlLook::DrawFrame(this, frame, kit::ControlLook::FocusColor());
		if (fBorder == B_FANCY_BORDER)
			kit::ControlLook::DrawFrame(this, frame, kit::ControlLook::FocusColor());
		return;
	}
	kit::ControlLook::DrawBorder(this, frame, fBorder, kit::ControlLook::PanelColor());
}

// The target passes unhandled messages to its parent, so the wheel over the target ends here.
void BScrollView::MessageReceived(BMessage* message)
{
	if (message->what == B_MOUSE_WHEEL_CHANGED) {
		BScrollBar* bar = fVertical != nullptr ? fVertical : fHorizontal;
		if (bar != nullptr && bar->ScrollByWheel(message))
			return;
	}
	BView::MessageReceived(message);
}

BScrollBar* BScrollView::ScrollBar(orientation direction) const
{
	return direction == B_VERTICAL ? fVertical : fHorizontal;
}

void BScrollView::SetBorder(border_style border)
{
	if (border == fBorder)
		return;
	fBorder = border;
	Layout();
	Invalidate();
}

void BScrollView::SetBorderHighlighted(bool highlighted)
{
	if (highlighted == fHighlighted)
		return;
	fHighlighted = highlighted;
	Invalidate();
}
