// The lock that every public setter of a chart (as SetterLock, below), and the holder's calls
// that change its charts, hold for all of their work. Settings windows call setters from their
// own threads, so an attached chart (or holder) is changed only with its looper locked; when
// the lock cannot be had (the looper is quitting, the view is going away) the caller must do
// nothing at all. A view in no looper yet (being built, restored, or in a test) has no other
// thread to fear and is changed unlocked.
#pragma once

#include "charts/ChartView.h"

class AttachedLock {
public:
	explicit AttachedLock(BHandler* handler) : fHandler(handler)
	{
		if (handler->Looper() == nullptr) {
			fMayWork = true;
			return;
		}
		fLocked = handler->LockLooper();
		fMayWork = fLocked;
	}
	~AttachedLock()
	{
		if (fLocked)
			fHandler->UnlockLooper();
	}
	AttachedLock(const AttachedLock&) = delete;
	AttachedLock& operator=(const AttachedLock&) = delete;

	// False: the caller returns at once.
	explicit operator bool() const { return fMayWork; }

private:
	BHandler* fHandler;
	bool fLocked = false;
	bool fMayWork = false;
};

// A setter's lock also tells the chart's observer, once the outermost setter is done, that
// the settings may have changed (still locked, so the notice follows the change).
class ChartView::SetterLock : public AttachedLock {
public:
	explicit SetterLock(ChartView* chart) : AttachedLock(chart), fChart(chart)
	{
		if (*this)
			fChart->settersAtWork++;
	}
	~SetterLock()
	{
		if (!*this)
			return;
		fChart->settersAtWork--;
		fChart->SettingsChanged();
	}

private:
	ChartView* fChart;
};
