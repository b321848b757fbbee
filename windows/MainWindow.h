// MainWindow: Kez's one main window: a "File" menu and two pages, "Uptime" (the uptime
// statistics) and "Charts" (the chart holder). Each page keeps its own window size (ChartTab
// swaps them). The window archives itself with both sizes, the selected page and every chart;
// closing it quits the application, which stores that archive.
//
// Runs in its own window thread; construction happens in the application thread before the
// window runs, and the application archives it at quit with the window locked.
#pragma once

#include "windows/SmartWindow.h"

class BMenuBar;
class BTabView;
class ChartTab;
class ChartViewHolder;

class MainWindow : public SmartWindow {
public:
	// Default content at `frame`: three default charts, the Uptime page selected. `owner`
	// is the application's pointer to the window (its "Container").
	MainWindow(BRect frame, MainWindow** owner);
	// Restored from an archive (see Archive), whatever it holds: missing or damaged entries
	// fall back to defaults, and the window opens on a connected monitor.
	MainWindow(BMessage* archive, MainWindow** owner);

	// Builds the Charts page from "ChartViewHolder" and "WindowFrameWithCharts" (defaults:
	// three charts, 300 x 150) and selects the Uptime page. Called once, by the archive
	// constructor. Always B_OK.
	status_t LoadPrefsFrom(BMessage* archive);

	// The SmartWindow archive (never deep) plus "ChartViewHolder" (the holder's archive),
	// "WindowFrameWithCharts", "WindowFrame" (the two pages' frames) and "Selection" (0
	// Uptime, 1 Charts).
	status_t Archive(BMessage* data, bool deep) const override;
	bool QuitRequested() override;
	// Remembers the new frame as the current page's.
	void FrameResized(float width, float height) override;

	BTabView* Tabs() const { return tabView; }
	ChartTab* Charts() const { return chartTab; }
	ChartViewHolder* Holder() const;

	static constexpr int32 kUptimePage = 0;
	static constexpr int32 kChartsPage = 1;

private:
	void initialise();
	void PlaceOnScreen();
	void AddChartsPage(ChartViewHolder* holder, BRect frameWithCharts);

	BMenuBar* menuBar = nullptr;     // owned by the window (a child)
	BTabView* tabView = nullptr;     // owned by the window (a child)
	ChartTab* chartTab = nullptr;    // owned by tabView
};
