// ReplaceFile: writes a small file whole, so that a reader sees either the old content or the
// new, never a part. The bytes go to "<path>.<pid>.tmp" in the same folder, made anew with
// O_EXCL | O_NOFOLLOW (a link planted at that name is removed, never followed), and that file
// is renamed over `path`. Callable from any thread; two threads of one process must not
// replace the same path at once.
#pragma once

#include <string>
#include <sys/types.h>

#include "kit/support/SupportDefs.h"

namespace kit {

// The temporary name used for `path` by this process.
std::string ReplacementPath(const std::string& path);
// B_OK, or the error of the step that failed; the previous file is then left as it was and
// the temporary one removed.
status_t ReplaceFile(const std::string& path, const void* data, size_t size, mode_t mode);

}  // namespace kit
