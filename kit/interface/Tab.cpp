// BTab: the page's view going in and out of the tab view, and the tab's own drawing. Runs in
// the tab view's window thread (or with that window locked).
#include "kit/interface/Tab.h"

#include <cmath>

#include "kit/interface/ControlLook.h"
#include "kit/interface/TabView.h"

namespace {

// The label's baseline start and width, centred in the tab's frame.
BPoint LabelOrigin(BView* owner, const char* label, BRect frame, float* width)
{
	*width = owner->StringWidth(label);
	float x = std::floor(frame.left + (frame.Width() + 1 - *width) / 2);
	return BPoint(x, kit::ControlLook::CenteredBaseline(owner, frame));
}

}  // namespace

BTab::BTab(BView* contents)
	: fView(contents)
{
}

BTab::~BTab()
{
	if (fView == nullptr)
		return;
	fView->RemoveSelf();
	delete fView;
}

const char* BTab::Label() const
{
	if (fHasLabel)
		return fLabel.c_str();
	if (fView != nullptr && fView->Name() != nullptr)
		return fView->Name();
	return "";
}

void BTab::SetLabel(const char* label)
{
	fHasLabel = label != nullptr;
	fLabel = label != nullptr ? label : "";
}

void BTab::Select(BView* owner)
{
	fSelected = true;
	auto* tabView = dynamic_cast<BTabView*>(owner);
	fHolder = tabView != nullptr ? tabView->ContainerView() : owner;
	if (fView != nullptr && fHolder != nullptr)
		fHolder->AddChild(fView);
}

void BTab::Deselect()
{
	fSelected = false;
	fHolder = nullptr;
	if (fView != nullptr)
		fView->RemoveSelf();
}

void BTab::SetEnabled(bool enabled)
{
	fEnabled = enabled;
}

void BTab::SetView(BView* view)
{
	if (view == fView)
		return;
	if (fView != nullptr) {
		fView->RemoveSelf();
		delete fView;
	}
	fView = view;
	if (fView != nullptr && fSelected && fHolder != nullptr)
		fHolder->AddChild(fView);
}

// Drawing

void BTab::DrawFocusMark(BView* owner, BRect frame)
{
	float width = 0;
	BPoint origin = LabelOrigin(owner, Label(), frame, &width);
	kit::ControlLook::DrawFocusUnderline(owner, origin, width);
}

void BTab::DrawLabel(BView* owner, BRect frame)
{
	float width = 0;
	BPoint origin = LabelOrigin(owner, Label(), frame, &width);
	rgb_color background = kit::ControlLook::PanelColor();
	if (!fSelected)
		background = tint_color(background, B_DARKEN_1_TINT);
	kit::ControlLook::DrawLabel(owner, Label(), origin, fEnabled, background);
}

// The tab's shape: a face with light left and top edges, a dark right edge and cut top corners.
// Tabs behind the selected one are lower and a shade darker; the selected one stands on the
// box's top line, which the tab view leaves open under it.
void BTab::DrawTab(BView* owner, BRect frame, tab_position position, bool full)
{
	(void)full;
	bool front = position == B_TAB_FRONT;
	rgb_color panel = kit::ControlLook::PanelColor();
	rgb_color face = front ? panel : tint_color(panel, B_DARKEN_1_TINT);
	BRect shape = frame;
	if (!front) {
		shape.top += 2;
		shape.bottom -= 1;
	}
	owner->SetHighColor(face);
	owner->FillRect(BRect(shape.left + 1, shape.top + 1, shape.right - 1, shape.bottom));
	owner->SetHighColor(kit::ControlLook::ShineColor(panel));
	owner->StrokeLine(BPoint(shape.left, shape.bottom), BPoint(shape.left, shape.top + 2));
	owner->StrokeLine(BPoint(shape.left + 1, shape.top + 1), BPoint(shape.left + 1, shape.top + 1));
	owner->StrokeLine(BPoint(shape.left + 2, shape.top), BPoint(shape.right - 2, shape.top));
	owner->SetHighColor(kit::ControlLook::ShadowColor(panel));
	owner->StrokeLine(BPoint(shape.right - 1, shape.top + 1), BPoint(shape.right - 1, shape.top + 1));
	owner->StrokeLine(BPoint(shape.right, shape.top + 2), BPoint(shape.right, shape.bottom));

	BRect labelFrame = shape;
	if (!front)
		labelFrame.top -= 1;
	DrawLabel(owner, labelFrame);
	if (fFocus && owner->IsFocus())
		DrawFocusMark(owner, labelFrame);
}
