// BTabView: the tabs, selection (which moves page views in and out of the container), the
// geometry of the strip, and the pointer and keys. Runs in the window's thread (or with the
// window locked).
#include "kit/interface/TabView.h"

#include <algorithm>
#include <cmath>

#include "kit/interface/ControlLook.h"

namespace {

constexpr float kStripInset = 6;      // the first tab's distance from the left edge
constexpr float kLabelPadding = 20;   // label width to tab width
constexpr float kUsualTabWidth = 100;

float DefaultTabHeight()
{
	font_height height;
	be_plain_font->GetHeight(&height);
	return std::ceil(height.ascent) + std::ceil(height.descent) + 8;
}

}  // namespace

BTabView::BTabView(BRect frame, const char* name, button_width width, uint32 resizingMode,
	uint32 flags)
	: BView(frame, name, resizingMode, flags | B_WILL_DRAW),
	  fTabWidth(width),
	  fTabHeight(DefaultTabHeight())
{
	SetViewColor(kit::ControlLook::PanelColor());
	fContainer = new BView(BRect(0, 0, 0, 0), "view container", B_FOLLOW_ALL, 0);
	fContainer->SetViewColor(kit::ControlLook::PanelColor());
	AddChild(fContainer);
	LayoutContainer();
}

BTabView::~BTabView()
{
	for (BTab* tab : fTabs)
		delete tab;
}

void BTabView::AttachedToWindow()
{
	LayoutContainer();
}

// Tabs

void BTabView::AddTab(BView* target, BTab* tab)
{
	if (tab == nullptr)
		tab = new BTab();
	if (target != nullptr)
		tab->SetView(target);
	fTabs.push_back(tab);
	if (fSelection < 0)
		Select(0);
	Invalidate(BRect(Bounds().left, Bounds().top, Bounds().right, Bounds().top + fTabHeight));
}

BTab* BTabView::RemoveTab(int32 index)
{
	BTab* tab = TabAt(index);
	if (tab == nullptr)
		return nullptr;
	if (index == fSelection) {
		tab->Deselect();
		fSelection = -1;
	} else if (index < fSelection) {
		fSelection--;
	}
	fTabs.erase(fTabs.begin() + index);
	if (fFocusTab >= CountTabs())
		fFocusTab = CountTabs() - 1;
	if (fSelection < 0 && CountTabs() > 0)
		Select(std::min(index, CountTabs() - 1));
	Invalidate();
	return tab;
}

BTab* BTabView::TabAt(int32 index) const
{
	if (index < 0 || index >= CountTabs())
		return nullptr;
	return fTabs[size_t(index)];
}

BView* BTabView::ViewForTab(int32 index) const
{
	BTab* tab = TabAt(index);
	return tab != nullptr ? tab->View() : nullptr;
}

void BTabView::Select(int32 index)
{
	BTab* tab = TabAt(index);
	if (tab == nullptr || index == fSelection)
		return;
	if (BTab* old = TabAt(fSelection))
		old->Deselect();
	fSelection = index;
	SetFocusTab(index, true);
	tab->Select(this);
	Invalidate();
}

void BTabView::SetFocusTab(int32 index, bool focus)
{
	if (TabAt(index) == nullptr)
		return;
	if (focus)
		fFocusTab = index;
	else if (fFocusTab == index)
		fFocusTab = -1;
	for (int32 i = 0; i < CountTabs(); i++)
		fTabs[size_t(i)]->MakeFocus(i == fFocusTab);
	Invalidate(BRect(Bounds().left, Bounds().top, Bounds().right, Bounds().top + fTabHeight));
}

// Geometry

float BTabView::LabelWidth(int32 index) const
{
	return std::ceil(StringWidth(fTabs[size_t(index)]->Label())) + kLabelPadding;
}

BRect BTabView::TabFrame(int32 index) const
{
	if (TabAt(index) == nullptr)
		return BRect();
	float widest = 0;
	if (fTabWidth == B_WIDTH_FROM_WIDEST) {
		for (int32 i = 0; i < CountTabs(); i++)
			widest = std::max(widest, LabelWidth(i));
	}
	float left = Bounds().left + kStripInset;
	float width = 0;
	for (int32 i = 0; i <= index; i++) {
		left += width;
		switch (fTabWidth) {
			case B_WIDTH_FROM_WIDEST:
				width = widest;
				break;
			case B_WIDTH_FROM_LABEL:
				width = LabelWidth(i);
				break;
			default:
				width = std::max(kUsualTabWidth, LabelWidth(i));
				break;
		}
	}
	float top = Bounds().top;
	return BRect(left, top, left + width - 1, top + fTabHeight - 1);
}

void BTabView::SetTabWidth(button_width width)
{
	if (width == fTabWidth)
		return;
	fTabWidth = width;
	Invalidate();
}

void BTabView::SetTabHeight(float height)
{
	if (!std::isfinite(height))
		return;
	height = std::clamp(std::round(height), 4.0f, 256.0f);
	if (height == fTabHeight)
		return;
	fTabHeight = height;
	LayoutContainer();
	Invalidate();
}

// The container fills the box below the strip, inside its one-pixel frame.
void BTabView::LayoutContainer()
{
	BRect bounds = Bounds();
	float width = std::max(0.0f, bounds.Width() - 2);
	float height = std::max(0.0f, bounds.Height() - fTabHeight - 1);
	fContainer->MoveTo(bounds.left + 1, bounds.top + fTabHeight);
	fContainer->ResizeTo(width, height);
}

void BTabView::FrameResized(float, float)
{
	// The box's right and bottom edges moved.
	Invalidate();
}

// Events

int32 BTabView::TabIndexAt(BPoint where) const
{
	for (int32 i = 0; i < CountTabs(); i++) {
		if (TabFrame(i).Contains(where))
			return i;
	}
	return -1;
}

void BTabView::MouseDown(BPoint where)
{
	int32 index = TabIndexAt(where);
	if (index >= 0 && fTabs[size_t(index)]->IsEnabled())
		Select(index);
	if ((Flags() & B_NAVIGABLE) != 0)
		MakeFocus(true);
}

void BTabView::SelectNeighbour(int32 step)
{
	for (int32 i = fSelection + step; i >= 0 && i < CountTabs(); i += step) {
		if (fTabs[size_t(i)]->IsEnabled()) {
			Select(i);
			return;
		}
	}
}

void BTabView::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes == 1 && bytes[0] == B_LEFT_ARROW) {
		SelectNeighbour(-1);
		return;
	}
	if (numBytes == 1 && bytes[0] == B_RIGHT_ARROW) {
		SelectNeighbour(1);
		return;
	}
	BView::KeyDown(bytes, numBytes);
}

void BTabView::MakeFocus(bool focus)
{
	BView::MakeFocus(focus);
	Invalidate(BRect(Bounds().left, Bounds().top, Bounds().right, Bounds().top + fTabHeight));
}
