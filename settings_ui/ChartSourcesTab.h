// ChartSourcesTab: the "Sources" page of a chart's settings window: the source list, from
// which sources are dragged onto this chart or any other. The page edits nothing itself;
// Revert gives the chart back the sources it had when the window opened, and the page's tab
// dragged onto another chart gives it this chart's current sources. Settings window's thread.
#pragma once

#include "settings_ui/ChartPage.h"

class BScrollView;
class SourceListView;

class ChartSourcesTab : public ChartPage {
public:
	explicit ChartSourcesTab(ChartView* chart);
	~ChartSourcesTab() override;

	void AllAttached() override;
	void Rerender() override;
	// Nothing of the page mirrors the chart.
	void GetState() override;

	SourceListView* SourceList() const { return sourceList; }
	BScrollView* ScrollView() const { return scrollView; }

private:
	SourceListView* sourceList;   // owned by scrollView
	BScrollView* scrollView;      // a child
};
