// Fills empty user settings from the built-in defaults: the executable's 'ANYT' resource
// "Defaults", or else the settings file "defaults" beside the executable.
#pragma once

#include <cstddef>

#include "kit/support/SupportDefs.h"

class Preferences;

// Replaces the content of `settings` by the defaults. Returns B_OK, or the error of the last
// source tried; on error `settings` keeps its content.
status_t LoadDefaultSettings(Preferences* settings);

// The same from the given sources: `resource` (`size` bytes of a flattened message; null when
// there is none) and, when it is missing or damaged, the settings file at `fallbackPath`.
status_t LoadDefaultSettings(Preferences* settings, const void* resource, size_t size,
	const char* fallbackPath);
