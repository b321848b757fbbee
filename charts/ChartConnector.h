// ChartConnector: the connector thread's function object, for a replicant chart whose Kez went
// away. Each call (at once, then every second) asks the running Kez, never starting one, to
// subscribe the chart; once Kez accepts, it tells the chart with kMsgConnected ("team": the
// Kez that accepted) and does nothing more, so the chart can stop the thread at its leisure.
//
// It holds a messenger to the chart and the chart's "gone" flag, never the chart itself: the
// chart may be destroyed while an attempt is under way, and the attempt then finishes
// without touching it. After an attempt it reaches the chart only through the messenger's
// LockTarget() and only while the flag is clear; a subscription it made for a chart that is
// going away, or that it can no longer reach, it takes back, so no subscriber is left behind.
// Runs in the connector thread only.
#pragma once

#include <atomic>
#include <memory>

#include "kit/app/Messenger.h"
#include "sampler/FunctionObject.h"

class ChartConnector : public FunctionObject {
public:
	static constexpr uint32 kMsgConnected = 'CVcn';

	ChartConnector(const BMessenger& chart, std::shared_ptr<const std::atomic<bool>> chartGone);

	void operator()() override;

private:
	// True once the chart has been told, or the subscription taken back.
	bool Report();

	const BMessenger chart;
	const std::shared_ptr<const std::atomic<bool>> chartGone;
	BMessenger kez;        // the Kez that accepted, once one did
	team_id kezTeam = -1;
	bool finished = false;
};
