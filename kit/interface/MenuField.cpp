// BMenuField: the label, the divider and the button's place. The button (kit::MenuFieldBar)
// does the rest.
#include "kit/interface/MenuField.h"

#include <algorithm>
#include <cmath>

#include "kit/interface/ControlLook.h"
#include "kit/interface/MenuFieldBar.h"
#include "kit/interface/MenuItem.h"
#include "kit/interface/PopUpMenu.h"

namespace {

constexpr float kLabelGap = 6;

}  // namespace

BMenuField::BMenuField(BRect frame, const char* name, const char* label, BMenu* menu,
	uint32 resizingMode, uint32 flags)
	: BView(frame, name, resizingMode, flags), fLabel(label != nullptr ? label : "")
{
	SetViewColor(kit::ControlLook::PanelColor());
	SetLowColor(kit::ControlLook::PanelColor());
	// A field always has a menu to open, if only an empty one.
	fMenu = menu != nullptr ? menu : new BPopUpMenu("");
	fDivider = fLabel.empty() ? 0 : std::ceil(StringWidth(fLabel.c_str())) + kLabelGap;
	fBar = new kit::MenuFieldBar(BRect(0, 0, 10, 10), fMenu);   // owns the menu
	AddChild(fBar);   // owned as a child
	// The field is as tall as its button needs, so the button is never cut.
	float height = 0;
	fBar->GetPreferredSize(nullptr, &height);
	ResizeTo(Bounds().Width(), height);
	LayoutBar();
}

BMenuField::~BMenuField() = default;

BMenuBar* BMenuField::MenuBar() const
{
	return fBar;
}

BMenuItem* BMenuField::MenuItem() const
{
	return fBar->ItemAt(0);
}

void BMenuField::SetLabel(const char* label)
{
	std::string text = label != nullptr ? label : "";
	if (text == fLabel)
		return;
	fLabel = std::move(text);
	Invalidate();
}

void BMenuField::SetEnabled(bool enabled)
{
	if (enabled == fMenu->IsEnabled())
		return;
	fMenu->SetEnabled(enabled);
	fBar->Invalidate();
	Invalidate();
}

bool BMenuField::IsEnabled() const
{
	return fMenu->IsEnabled();
}

void BMenuField::SetDivider(float divider)
{
	if (!std::isfinite(divider))
		return;
	divider = std::max(0.0f, std::floor(divider));
	if (divider == fDivider)
		return;
	fDivider = divider;
	LayoutBar();
	Invalidate();
}

void BMenuField::LayoutBar()
{
	BRect bounds = Bounds();
	fBar->MoveTo(std::min(fDivider, bounds.right), 0);
	fBar->ResizeTo(std::max(0.0f, bounds.right - fDivider), bounds.Height());
}

void BMenuField::GetPreferredSize(float* width, float* height)
{
	float barWidth = 0;
	float barHeight = 0;
	fBar->GetPreferredSize(&barWidth, &barHeight);
	if (width != nullptr)
		*width = fDivider + barWidth;
	if (height != nullptr)
		*height = barHeight;
}

void BMenuField::ResizeToPreferred()
{
	float width = 0;
	float height = 0;
	GetPreferredSize(&width, &height);
	ResizeTo(width, height);
	LayoutBar();
}

void BMenuField::AttachedToWindow()
{
	// The label sits on whatever it is placed on (a box, a tab page).
	if (BView* parent = Parent()) {
		SetViewColor(parent->ViewColor());
		SetLowColor(parent->ViewColor());
	}
}

void BMenuField::Draw(BRect)
{
	if (fLabel.empty())
		return;
	float baseline = kit::ControlLook::CenteredBaseline(this, Bounds());
	kit::ControlLook::DrawLabel(this, fLabel.c_str(), BPoint(0, baseline), IsEnabled(),
		ViewColor());
}
