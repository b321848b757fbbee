// ChartLink: what a chart's settings window holds of the chart. The window, its pages and
// their messages live in the settings window's thread; the chart lives in another window and
// may be deleted at any moment ("Delete this chart", a quit). Pages therefore never keep a
// ChartView*: they keep a shared link and reach the chart through ChartLink::Access, which
// locks the chart's window first and then finds the chart still there, or finds nothing.
//
// The chart's destructor calls Clear() while its own window is locked, so no Access can be
// in progress then; and it never locks the settings window (it posts it a quit), so the
// only lock order is "settings window, then chart window".
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "kit/app/Messenger.h"

class BLooper;
class ChartView;

class ChartLink {
public:
	// Called in the chart's thread (or before the chart is in any window).
	explicit ChartLink(ChartView* chart);

	ChartLink(const ChartLink&) = delete;
	ChartLink& operator=(const ChartLink&) = delete;

	// The chart is going: every later Access finds nothing. The chart's destructor calls it.
	void Clear();
	// Whether Clear() was called. Any thread.
	bool IsCleared() const { return cleared.load(); }

	// While an Access lives the chart's window is locked (when the chart was in one) and the
	// chart cannot go away. False when the chart is gone or its window cannot be locked.
	class Access {
	public:
		explicit Access(const std::shared_ptr<ChartLink>& link);
		~Access();
		Access(const Access&) = delete;
		Access& operator=(const Access&) = delete;

		explicit operator bool() const { return fChart != nullptr; }
		ChartView* operator->() const { return fChart; }
		ChartView* Chart() const { return fChart; }

	private:
		ChartLink* fLink = nullptr;
		ChartView* fChart = nullptr;
		BLooper* fLooper = nullptr;   // locked by this Access; not owned
		bool fMutexLocked = false;
	};

private:
	// Guards `chart` against a destructor that runs without a window lock (a chart in no
	// window); recursive, as a page may call another while it holds an Access.
	std::recursive_mutex mutex;
	ChartView* chart;        // not owned; null once the chart is gone
	std::atomic<bool> cleared{false};
	BMessenger window;       // the chart, for locking its window; empty when it had none
	bool inWindow;
};
