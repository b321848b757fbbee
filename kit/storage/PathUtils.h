// Path strings for the storage classes: making a path absolute, cleaning it lexically, and
// splitting off its leaf. Internal to the kit; pure functions except for the current
// directory and realpath(3), so callable from any thread.
#pragma once

#include <string>
#include <string_view>

#include "kit/support/SupportDefs.h"

namespace kit {

// `path` made absolute against the current directory and cleaned: no "." or ".." components
// ("..", taken lexically as a shell's cd does, stops at the root), no repeated or trailing '/'.
[[nodiscard]] status_t MakeCleanAbsolute(std::string_view path, std::string* out);

// Cleans an absolute path as above; the input must start with '/'.
std::string CleanAbsolute(std::string_view path);

// `directory` followed by `leaf`, cleaned; `leaf` is a relative path (possibly several parts).
std::string JoinPath(std::string_view directory, std::string_view leaf);

// The last component of a clean absolute path ("" for the root) and everything before it
// ("/" for a top-level entry, "" for the root itself).
std::string_view LeafOf(std::string_view cleanPath);
std::string_view DirectoryOf(std::string_view cleanPath);

// realpath(3) of an existing path, with its error as a status code.
[[nodiscard]] status_t RealPath(const std::string& path, std::string* out);

// B_NAME_TOO_LONG when a leaf or a whole path exceeds the kit's limits, else B_OK.
[[nodiscard]] status_t CheckLengths(std::string_view cleanPath);

}   // namespace kit
