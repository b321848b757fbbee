// BTabView: drawing the strip of tabs and the box round the selected page. Runs in the
// window's thread with the window locked.
#include "kit/interface/ControlLook.h"
#include "kit/interface/TabView.h"

void BTabView::Draw(BRect)
{
	DrawBox(DrawTabs());
}

// The selected tab is drawn last so that it overlaps its neighbours' edges.
BRect BTabView::DrawTabs()
{
	for (int32 i = 0; i < CountTabs(); i++) {
		if (i == fSelection)
			continue;
		tab_position position = i == 0 ? B_TAB_FIRST : B_TAB_ANY;
		fTabs[size_t(i)]->DrawTab(this, TabFrame(i), position, i + 1 != fSelection);
	}
	BRect selected = TabFrame(fSelection);
	if (BTab* tab = TabAt(fSelection))
		tab->DrawTab(this, selected, B_TAB_FRONT, true);
	return selected;
}

void BTabView::DrawBox(BRect selectedTabRect)
{
	BRect bounds = Bounds();
	float top = bounds.top + fTabHeight - 1;
	rgb_color panel = kit::ControlLook::PanelColor();
	SetHighColor(kit::ControlLook::ShineColor(panel));
	StrokeLine(BPoint(bounds.left, bounds.bottom), BPoint(bounds.left, top));
	if (selectedTabRect.IsValid()) {
		if (selectedTabRect.left > bounds.left)
			StrokeLine(BPoint(bounds.left, top), BPoint(selectedTabRect.left, top));
		if (selectedTabRect.right < bounds.right - 1)
			StrokeLine(BPoint(selectedTabRect.right + 1, top), BPoint(bounds.right - 1, top));
	} else {
		StrokeLine(BPoint(bounds.left, top), BPoint(bounds.right - 1, top));
	}
	SetHighColor(kit::ControlLook::ShadowColor(panel));
	StrokeLine(BPoint(bounds.right, top), BPoint(bounds.right, bounds.bottom));
	StrokeLine(BPoint(bounds.right, bounds.bottom), BPoint(bounds.left + 1, bounds.bottom));
}
