// ChartView: subscribing to the sampler's samples, inside Kez by posting to the application,
// and for a detached chart across processes with a connector that waits for Kez to return.
#include "charts/ChartView.h"
#include "charts/ChartViewLock.h"

// FIXME: subscribing and unsubscribing come with the connection; until then nothing is
// subscribed and there is nothing to undo.
bool ChartView::Connect(bool subscribe, bool launch)
{
	(void)subscribe;
	(void)launch;
	return false;
}

void ChartView::Pause(bool pause)
{
	SetterLock lock(this);
	if (!lock)
		return;
	paused = pause;
	Connect(!pause, !pause);
}

// FIXME: subscribes (and reports a detached chart that cannot) with the connection.
void ChartView::AllAttached()
{
	BView::AllAttached();
}
