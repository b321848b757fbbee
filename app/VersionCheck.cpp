// The version decision of start-up (see VersionCheck.h). The alert's texts are the program's
// own and are kept exactly as they have always read, spelling included.
#include "app/VersionCheck.h"

#include <cstring>

#include "app/Globals.h"
#include "kit/app/Message.h"
#include "kit/interface/Alert.h"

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

// Runs before the application loop: Go() waits on its own. Without a screen, or when a quit
// signal comes while it waits, it answers -1, which ends the program without writing anything.
int32 AskVersionQuestion()
{
	auto* alert = new BAlert(kVersionAlertTitle, kVersionAlertText, kVersionAlertButtons[0],
		kVersionAlertButtons[1], kVersionAlertButtons[2], B_WIDTH_FROM_LABEL, B_OFFSET_SPACING,
		B_STOP_ALERT);
	return alert->Go();   // the alert deletes itself
}
