// SignatureRegistry: which executable runs a signature, so that BRoster::Launch can start an
// application that is not running. Every kit application records itself at start in
// ${XDG_DATA_HOME}/kez/applications/<signature, percent-encoded>, a file holding the
// executable's absolute path. Callable from any thread.
#pragma once

#include <string>

#include "kit/support/SupportDefs.h"

namespace kit {

// Records `executable` for `signature` (case is folded); rewrites only on a change.
status_t RecordSignature(const char* signature, const std::string& executable);
// The executable recorded for `signature`, if it is still a runnable regular file.
// B_LAUNCH_FAILED_APP_NOT_FOUND otherwise.
status_t FindSignatureExecutable(const char* signature, std::string* executable);

}  // namespace kit
