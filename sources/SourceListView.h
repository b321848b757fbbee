// SourceListView: the outline list of every quantity a chart can show, on a chart settings
// window's "Sources" page. Dragging a row drags that source (MSG_DRAG_SOURCE with one
// "ValueProvider" archive), dragging a group row all the sources under it; the chart the
// drag ends on adds them (the drop is the chart's). Window thread.
#pragma once

#include "kit/interface/OutlineListView.h"

class BMessage;

class SourceListView : public BOutlineListView {
public:
	// Per-processor targets stop where the whole-machine ones start: 2c + 2 (busy) and 2c + 1
	// (idle) must stay at most VPT_LAST_CPU_TARGET, so busy rows exist for the first 1024
	// processors and idle rows for the first 1025.
	static constexpr int32 kMaxBusyRows = 1024;
	static constexpr int32 kMaxIdleRows = 1025;

	// The rows for the processors the machine has now.
	SourceListView();
	// The rows for `cpuCount` processors.
	explicit SourceListView(int32 cpuCount);
	~SourceListView() override;

	bool InitiateDrag(BPoint where, int32 index, bool wasSelected) override;
	// The MSG_DRAG_SOURCE of visible row `index`; false when there is no such row.
	bool MakeDragMessage(int32 index, BMessage* message) const;

private:
	void BuildRows(int32 cpuCount);
};
