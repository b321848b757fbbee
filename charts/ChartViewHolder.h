// ChartViewHolder: the view of the main window's "Charts" page that holds Kez's own charts.
// It stacks them top to bottom over its whole width, each with an equal share of the height,
// keeps that layout as it is resized and charts come and go, saves the list of charts into
// the main window's archive, subscribes its charts while it is attached to a window and
// relays one chart's MSG_SYNC_OTHERS to all the others. Where no chart covers it (an empty
// holder) a right click offers "Add new chart".
//
// Threads: the holder runs in its window's thread. AddChartView, RemoveChartView, Rerender
// and the destructor may also be called before it is attached or from a thread without the
// window's lock: they lock the window while there is one.
#pragma once

#include <memory>

#include "kit/interface/View.h"
#include "kit/support/List.h"

class BMenuItem;
class BPopUpMenu;
class ChartView;

class ChartViewHolder : public BView {
public:
	// A settings file may name more charts than this; the rest are not loaded, so that a
	// damaged file cannot make Kez build charts without end. No more are added by hand
	// either, or the charts past it would be saved and then lost at the next start.
	static constexpr int32 kMaxLoadedCharts = 128;
	// The largest side a restored holder takes from its archive.
	static constexpr int32 kMaxRestoredSide = 4096;

	// Three new default charts, laid out over `frame`.
	explicit ChartViewHolder(BRect frame);
	// Restored from Archive's message: the size in "Rect" (default 100 x 100; at most
	// kMaxRestoredSide a side) and one chart per "Chart" item.
	explicit ChartViewHolder(BMessage* archive);
	// Deletes the charts.
	~ChartViewHolder() override;

	// "Rect" (the bounds) and one "Chart" item per chart, in display order; neither the
	// class nor the view itself is archived. Archiving stops at the first chart that cannot
	// be archived, keeping the ones before it. Always B_OK.
	status_t Archive(BMessage* data, bool deep = true) const override;
	// MSG_SYNC_OTHERS: "Msg" is posted to every other chart in a window. MSG_ADD_CHART
	// (the context menu's item): a new default chart.
	void MessageReceived(BMessage* message) override;
	// Subscribes every chart, then lays them out.
	void AllAttached() override;
	// Unsubscribes every chart.
	void AllDetached() override;
	// Reached only where no chart lies: the context menu, which delivers its choice later.
	void MouseDown(BPoint where) override;
	void FrameResized(float width, float height) override;
	// Fills what no chart covers; the holder has no view colour of its own, so nothing is
	// ever erased under the charts.
	void Draw(BRect update) override;

	// Resizes and lays out, unless the size is the current one: the main window calls this
	// each time its Charts page is shown.
	virtual void ResizeTo(float width, float height);

	// Takes ownership of `chart` and appends it; the caller lays out (Rerender). A holder of
	// kMaxLoadedCharts deletes it and beeps.
	void AddChartView(ChartView* chart);
	// Hands `chart` back to the caller, unsubscribed, and lays out the others. A chart not
	// held is ignored.
	void RemoveChartView(ChartView* chart);
	// Stacks the charts: each takes ceil(H / n) rows of the holder, the last what is left.
	void Rerender();
	void Pause(bool paused);
	// Appends one chart per "Chart" item (at most kMaxLoadedCharts in all), then lays out.
	// Always B_OK.
	status_t LoadPrefsFrom(BMessage* archive);

	int32 CountCharts() const { return charts.CountItems(); }
	ChartView* ChartAt(int32 index) const;

	// Where the layout puts chart `index` of `count` in a holder of `bounds`. Every chart
	// lies inside the holder, also when there are more charts than rows (those get a height
	// of 0 and draw nothing).
	static BRect ChartFrame(int32 index, int32 count, BRect bounds);

private:
	void BuildMenu();
	void AddChartFromMenu(BMessage* message);

	std::unique_ptr<BPopUpMenu> popUpMenu;
	BMenuItem* addChartItem = nullptr;   // owned by popUpMenu
	BList charts{8};                     // ChartView*, owned, top first; also our children
};
