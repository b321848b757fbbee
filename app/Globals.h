// The program's few globals: the application signature and the two settings stores, which
// main() creates before the message loop runs and destroys after it ends.
#pragma once

#include "app/ProgramInfo.h"   // kKezVersion

class Preferences;

// "application/x-vnd.ovu-Kez": names the application and its settings files.
extern const char* const signature;

// Machine-wide settings (uptime records). Owned by main() for the whole run.
extern Preferences* prefs_common;
// Everything else the user arranges (windows, charts, sampler). Owned by main().
extern Preferences* prefs_user;
