// Definitions of the program's globals (see Globals.h).
#include "app/Globals.h"

const char* const signature = "application/x-vnd.ovu-Kez";
Preferences* prefs_common = nullptr;
Preferences* prefs_user = nullptr;
