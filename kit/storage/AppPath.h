// Where the running executable lives, from /proc/self/exe. The application finds files that
// ship beside it (the "defaults" settings) by these absolute paths, never by the current
// folder. Callable from any thread.
#pragma once

#include "kit/support/SupportDefs.h"

class BPath;

// The executable's absolute path (links resolved by the kernel).
status_t get_executable_path(BPath* path);
// The folder that holds the executable.
status_t get_executable_directory(BPath* path);
