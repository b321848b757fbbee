// ChartView::SetterLock: what every public setter of a chart holds for all of its work.
// Settings windows call setters from their own threads, so an attached chart is changed only
// with its looper locked; when the lock cannot be had (the looper is quitting, the chart is
// going away) the setter must do nothing at all. A chart in no looper yet (being built,
// restored, or in a test) has no other thread to fear and is changed unlocked.
#pragma once

#include "charts/ChartView.h"

class ChartView::SetterLock {
public:
	explicit SetterLock(ChartView* chart) : fChart(chart)
	{
		if (chart->Looper() == nullptr) {
			fMayWork = true;
			return;
		}
		fLocked = chart->LockLooper();
		fMayWork = fLocked;
	}
	~SetterLock()
	{
		if (fLocked)
			fChart->UnlockLooper();
	}
	SetterLock(const SetterLock&) = delete;
	SetterLock& operator=(const SetterLock&) = delete;

	// False: the setter returns at once.
	explicit operator bool() const { return fMayWork; }

private:
	ChartView* fChart;
	bool fLocked = false;
	bool fMayWork = false;
};
