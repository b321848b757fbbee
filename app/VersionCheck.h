// The guard against user settings of another release: when the stored "Version" differs
// from ours, the user chooses between quitting, the defaults and loading the old settings.
// The decision is kept apart from the alert that asks for it, so it can be tested alone.
#pragma once

#include "kit/support/SupportDefs.h"

class BMessage;

// The alert's buttons, by index.
enum version_answer : int32 {
	VERSION_ANSWER_QUIT = 0,
	VERSION_ANSWER_USE_DEFAULTS = 1,
	VERSION_ANSWER_LOAD = 2,
};

extern const char* const kVersionAlertTitle;
extern const char* const kVersionAlertText;
extern const char* const kVersionAlertButtons[3];

// True when `userSettings` holds a "Version" string other than ours. A missing "Version"
// counts as current.
bool VersionAlertNeeded(const BMessage& userSettings);

// Applies the user's answer. Returns false when the program must end at once, writing
// nothing (the answer "Quit", or an index no button has).
bool ApplyVersionAnswer(int32 answer, BMessage* userSettings);

// Asks the user with the version alert and returns the index of the pressed button.
int32 AskVersionQuestion();
