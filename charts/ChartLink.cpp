// ChartLink: locking the chart's window before looking at the chart, and the chart clearing
// the link as it goes.
#include "charts/ChartLink.h"

#include "charts/ChartView.h"
#include "kit/app/Looper.h"

ChartLink::ChartLink(ChartView* chart)
	:
	chart(chart),
	inWindow(chart != nullptr && chart->Looper() != nullptr)
{
	if (inWindow)
		window = BMessenger(chart);
}

void ChartLink::Clear()
{
	std::lock_guard<std::recursive_mutex> guard(mutex);
	chart = nullptr;
	cleared = true;
}

ChartLink::Access::Access(const std::shared_ptr<ChartLink>& link)
{
	if (link == nullptr)
		return;
	fLink = link.get();
	// The messenger fails once the chart or its window is gone, without touching either.
	if (fLink->inWindow) {
		if (!fLink->window.LockTarget())
			return;
		// Taken while locked: the looper cannot go before we let go of it.
		fLink->window.Target(&fLooper);
		if (fLooper == nullptr)
			return;
	}
	fLink->mutex.lock();
	fMutexLocked = true;
	fChart = fLink->chart;
}

ChartLink::Access::~Access()
{
	if (fMutexLocked)
		fLink->mutex.unlock();
	if (fLooper != nullptr)
		fLooper->Unlock();
}
