// find_directory: the well-known folders of the desktop, from the XDG base-directory rules.
// Environment values are used only when they are absolute paths, as those rules require.
// Callable from any thread (it only reads the environment).
#pragma once

#include <string>

#include "kit/support/SupportDefs.h"

class BPath;

enum directory_which : int32 {
	B_USER_DIRECTORY,              // $HOME
	B_COMMON_SETTINGS_DIRECTORY,   // ${XDG_CONFIG_HOME:-$HOME/.config}
	B_USER_SETTINGS_DIRECTORY,     // the same folder
	B_USER_DATA_DIRECTORY,         // ${XDG_DATA_HOME:-$HOME/.local/share}
	B_SYSTEM_TEMP_DIRECTORY,       // /tmp
	// Sockets and other per-session files: $XDG_RUNTIME_DIR, else the fallback below, which
	// must be a 0700 folder owned by the user (B_PERMISSION_DENIED otherwise).
	B_USER_RUNTIME_DIRECTORY,
};

// Sets `path` to the folder; with `createIt`, a missing folder is made (mode 0700, parents
// too). B_ENTRY_NOT_FOUND when no home folder is known, B_BAD_VALUE for an unknown `which`.
status_t find_directory(directory_which which, BPath* path, bool createIt = false);

namespace kit {
// The runtime folder of a session without a usable $XDG_RUNTIME_DIR:
// ${TMPDIR:-/tmp}/kez-runtime-<uid> (TMPDIR only when absolute).
std::string FallbackRuntimeDirectory();
}  // namespace kit
