// HostApp: replicant-host's application. It holds the charts rebuilt before its loop starts
// and, once the loop runs, puts them into one window, stacked top to bottom in the order
// given, with the window sized to them. Attaching a chart subscribes it to Kez (starting
// Kez if need be) exactly as it would on a desktop shelf. Closing the window quits.
#pragma once

#include <memory>
#include <vector>

#include "kit/app/Application.h"

class BView;

class HostApp : public BApplication {
public:
	HostApp();

	// Takes the views (replicants not yet in a window) to show.
	void SetReplicants(std::vector<std::unique_ptr<BView>> views);

	void ReadyToRun() override;

private:
	std::vector<std::unique_ptr<BView>> replicants;
};
