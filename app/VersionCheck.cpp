// The version decision of start-up (see VersionCheck.h). The alert's texts are the program's
// own and are kept exactly as they have always read, spelling included.
#include "app/VersionCheck.h"

#include <cstring>

#include "app/Globals.h"
#include "kit/app/Message.h"

const char* const kVersionAlertTitle = "Kez";
const char* const kVersionAlertText =
	"Kez:\n\nThe version of the saved preferences is older then the executable ! You may try "
	"to load it or use the defaults (but then the old settings will be overwritten at exit !)\n"
	"(Loading the old prefs should not cause any harm, but if you get empty charts or similar I "
	"recommend loading the defaults !)\nFOR VERSION 0.3.0: Use the defaults, the prefs format "
	"changed !!! Or read the readme for info on how to migrate your settings...";
const char* const kVersionAlertButtons[3] = {"Quit", "Use defaults", "Load"};

bool VersionAlertNeeded(const BMessage& userSettings)
{
	const char* version = nullptr;
	if (userSettings.FindString("Version", &version) != B_OK)
		return false;
	return strcmp(version, kKezVersion) != 0;
}

bool ApplyVersionAnswer(int32 answer, BMessage* userSettings)
{
	switch (answer) {
		case VERSION_ANSWER_USE_DEFAULTS:
			// Emptied settings are refilled from the defaults by the next start-up step.
			userSettings->MakeEmpty();
			return true;
		case VERSION_ANSWER_LOAD:
			return true;
		default:
			return false;
	}
}

int32 AskVersionQuestion()
{
	// FIXME: show the three-button stop alert once the kit has alert windows. Until then the
	// old settings are loaded, the answer that loses nothing.
	return VERSION_ANSWER_LOAD;
}
