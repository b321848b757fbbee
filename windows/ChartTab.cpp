// ChartTab: the window-size swap of the Charts page.
#include "windows/ChartTab.h"

#include "charts/ChartViewHolder.h"
#include "kit/interface/TabView.h"
#include "kit/interface/Window.h"

namespace {

constexpr float kPageInset = 3;

}  // namespace

ChartTab::ChartTab(BWindow* window, BView*, BRect frameWithCharts)
	:
	BTab(nullptr),
	frameWithCharts(frameWithCharts),
	frameWithoutCharts(window->Frame()),
	window(window)
{
}

BRect ChartTab::PageFrame(BRect tabViewBounds, float tabHeight, float inset)
{
	// The container starts one pixel in from the tab view's left edge and right below the
	// tabs; the page is `inset` inside the area below the tabs, in the container's terms.
	BRect area(tabViewBounds.left, tabViewBounds.top + tabHeight, tabViewBounds.right,
		tabViewBounds.bottom);
	area.InsetBy(inset, inset);
	return area.OffsetByCopy(-(tabViewBounds.left + 1), -(tabViewBounds.top + tabHeight));
}

void ChartTab::Select(BView* owner)
{
	auto* holder = dynamic_cast<ChartViewHolder*>(View());
	frameWithoutCharts = window->Frame();
	if (holder != nullptr)
		holder->SetResizingMode(B_FOLLOW_NONE);
	BTab::Select(owner);
	// The window's new size reaches the tab view and its container before the holder is
	// placed: the holder follows nothing meanwhile, so only this placement sizes it.
	window->ResizeTo(frameWithCharts.Width(), frameWithCharts.Height());
	auto* tabView = dynamic_cast<BTabView*>(owner);
	if (holder == nullptr || tabView == nullptr)
		return;
	BRect page = PageFrame(tabView->Bounds(), tabView->TabHeight(), kPageInset);
	holder->MoveTo(page.LeftTop());
	holder->ResizeTo(page.Width(), page.Height());
	holder->SetResizingMode(B_FOLLOW_ALL);
}

void ChartTab::Deselect()
{
	frameWithCharts = window->Frame();
	BTab::Deselect();
	window->ResizeTo(frameWithoutCharts.Width(), frameWithoutCharts.Height());
}
