// ChartTab: the tab of the main window's "Charts" page. Each page keeps its own window size:
// the tab remembers the window's frame with the charts shown and without them, and swaps the
// window between the two when it is selected and deselected. Runs in the main window's
// thread (or with the window locked).
#pragma once

#include "kit/interface/Tab.h"
#include "kit/support/Rect.h"

class BWindow;

class ChartTab : public BTab {
public:
	// `view` is not used: the tab view hands the tab its view (the chart holder) when the tab
	// is added. `frameWithCharts` is the window's frame for the Charts page; the frame for
	// the other pages starts as the window's current one.
	ChartTab(BWindow* window, BView* view, BRect frameWithCharts);

	// Remembers the window's frame for the page left, shows the holder, resizes the window to
	// the Charts size and places the holder 3 pixels inside the area below the tabs.
	void Select(BView* owner) override;
	// Remembers the Charts frame and gives the window the other pages' size back.
	void Deselect() override;

	// Only their sizes are used when switching; MainWindow keeps them current on resizes.
	BRect frameWithCharts;
	BRect frameWithoutCharts;
	BWindow* window;   // not owned: the window the tab resizes

	// Where a page goes inside the tab view's container, for a tab view of `tabViewBounds`
	// with tabs `tabHeight` high: `inset` pixels inside the area below the tabs.
	static BRect PageFrame(BRect tabViewBounds, float tabHeight, float inset);
};
