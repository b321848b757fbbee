// ApplicationLaunch: what a BApplication does with the rest of the session when it starts:
// it starts the team's transport (so other teams can reach its loopers), posts the launch
// message it was started with, applies its launch mode and registers with the roster. A
// single-launch application that finds another instance of its executable running (an
// exclusive one: of its signature) hands its launch (arguments or launch message) to that
// instance, activates it and ends the process with status 0.
//
// Owned by the BApplication, from its constructor (main thread) to its destructor, which
// unregisters and stops the transport.
#pragma once

#include <memory>
#include <string>

#include "kit/app/RosterEntry.h"
#include "kit/support/SupportDefs.h"

class BApplication;

namespace kit {

class TeamTransport;

class ApplicationLaunch {
public:
	// Never null. Does not return when the launch was handed over (status 0), nor when a
	// single or exclusive launch application has no runtime folder or socket (status 1: it
	// could not see another instance). Others then run, unreachable and unregistered. What
	// is refused is said on stderr.
	static std::unique_ptr<ApplicationLaunch> Start(BApplication& app, uint32 launchFlags);
	~ApplicationLaunch();

	// Called once ReadyToRun has run: the roster entry says so, which is what BRoster::Launch
	// waits for before it returns (so the launcher's first request finds a working app).
	void MarkReady();

	ApplicationLaunch(const ApplicationLaunch&) = delete;
	ApplicationLaunch& operator=(const ApplicationLaunch&) = delete;

private:
	ApplicationLaunch() = default;

	std::shared_ptr<TeamTransport> fTransport;
	std::string fFolder;     // set while registered
	RosterEntry fEntry;
};

}  // namespace kit
