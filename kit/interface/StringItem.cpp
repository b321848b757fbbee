// BStringItem: drawing and sizing a text row. Runs in the list's window thread.
#include "kit/interface/StringItem.h"

#include <cmath>

#include "kit/interface/ControlLook.h"
#include "kit/interface/Font.h"
#include "kit/interface/View.h"

namespace {

constexpr float kTextInset = 4;

}  // namespace

BStringItem::BStringItem(const char* text, uint32 outlineLevel, bool expanded)
	: BListItem(outlineLevel, expanded), fText(text != nullptr ? text : "")
{
}

BStringItem::~BStringItem()
{
}

void BStringItem::SetText(const char* text)
{
	fText = text != nullptr ? text : "";
}

void BStringItem::Update(BView* owner, const BFont* font)
{
	BListItem::Update(owner, font);
	font_height height{};
	if (font != nullptr)
		font->GetHeight(&height);
	fBaselineOffset = 2 + std::ceil(height.ascent);
}

void BStringItem::DrawItem(BView* owner, BRect frame, bool complete)
{
	rgb_color background = owner->ViewColor();
	if (IsSelected())
		background = kit::ControlLook::SelectionColor();
	if (IsSelected() || complete) {
		owner->SetHighColor(background);
		owner->FillRect(frame);
	}
	rgb_color text = kit::ControlLook::DocumentTextColor(IsEnabled());
	if (IsSelected() && IsEnabled())
		text = kit::ControlLook::DocumentColor();
	owner->SetHighColor(text);
	owner->SetLowColor(background);
	owner->DrawString(fText.c_str(),
		BPoint(std::floor(frame.left + kTextInset), std::floor(frame.top + fBaselineOffset)));
}
