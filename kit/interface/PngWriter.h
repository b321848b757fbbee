// PNG files of pixel buffers: screenshots of the headless display and of test drawings.
// Stateless functions, safe from any thread.
#pragma once

#include "kit/display/Display.h"
#include "kit/support/SupportDefs.h"

namespace kit {

// Writes `pixels` (B_RGB32) as an 8-bit RGB PNG; alpha is dropped, since buffers carry
// B_RGB32's undefined alpha. B_BAD_VALUE for an empty buffer, B_ERROR if the file cannot be
// written (a partial file is removed).
[[nodiscard]] status_t WritePng(const char* path, const PixelBuffer& pixels);

}  // namespace kit
