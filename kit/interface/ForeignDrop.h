// The message a kit window gets when another program (not the kit's) drops data on it: the
// same a kit drag of that data delivers, so views need no second path. Text is a B_MIME_TYPE
// message with "text/plain" (B_MIME_TYPE data, no terminating NUL); a colour is a B_PASTE
// message with "RGBColor" (B_RGB_COLOR_TYPE, four bytes red, green, blue, alpha). Both are
// marked dropped at `screenWhere`, with no reply address.
#pragma once

#include <string>

#include "kit/app/Message.h"
#include "kit/display/Display.h"

namespace kit {

// Whatever `bytes` holds; the display bounds it before. A colour needs exactly four bytes
// (otherwise the message carries no colour).
BMessage ForeignDropMessage(DroppedData kind, const std::string& bytes, BPoint screenWhere);

}  // namespace kit
