// The connector's attempt. Why the order of "subscribe, then read the flag" leaves nobody
// subscribed for a destroyed chart: the chart's destructor sets the flag before it sends its
// own unsubscription. If the connector reads the flag clear, that unsubscription comes after
// the connector's subscription was accepted and removes it; if it reads it set, the connector
// removes its subscription itself.
#include "charts/ChartConnector.h"

#include "kit/app/Looper.h"
#include "kit/app/Message.h"
#include "sampler/Subscription.h"

ChartConnector::ChartConnector(const BMessenger& chart,
	std::shared_ptr<const std::atomic<bool>> chartGone)
	:
	chart(chart),
	chartGone(std::move(chartGone))
{
}

void ChartConnector::operator()()
{
	if (finished)
		return;
	if (kezTeam < 0) {
		BMessenger found;
		team_id team = -1;
		if (FindKez(false, &found, &team) != B_OK
			|| RequestSubscription(found, chart, true) != B_OK)
			return;
		kez = found;
		kezTeam = team;
	}
	finished = Report();
}

bool ChartConnector::Report()
{
	bool told = false;
	bool reachable = chart.LockTarget();
	if (reachable) {
		if (!chartGone->load()) {
			BMessage connected(kMsgConnected);
			connected.AddInt32("team", kezTeam);
			// Never waiting with the chart's looper locked: a full queue is tried again in a
			// second, without subscribing again.
			status_t status = chart.SendMessage(&connected, static_cast<BHandler*>(nullptr), 0);
			told = status == B_OK;
			reachable = status == B_OK || status == B_WOULD_BLOCK || status == B_TIMED_OUT;
		}
		BLooper* looper = nullptr;
		chart.Target(&looper);
		if (looper != nullptr)
			looper->Unlock();
	}
	if (told)
		return true;
	if (reachable && !chartGone->load())
		return false;
	(void)RequestSubscription(kez, chart, false);
	return true;
}
