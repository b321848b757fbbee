// The readable form of a message, shared by BMessage::PrintToStream and the kezdump tool:
//
//     BMessage('pref')
//       "Version" CSTR "0.3.0"
//       "ChartColor"[0] RAWT 4 bytes: ff 00 00 ff
//       "MainWindow" MSGG BMessage(0x3f6212a6)
//         "_frame" RECT BRect(l:10, t:20, r:300, b:400)
//
// One line per item: the quoted name (with the index when the field has several items), the
// type code and the value; a nested message's fields follow its line, indented two more
// spaces.
#pragma once

#include <string>

#include "kit/support/SupportDefs.h"

class BMessage;

namespace kit {

// Appends the readable form of `message` to `out`, each line indented by `indent` spaces.
void FormatMessage(const BMessage& message, std::string* out, int indent = 0);

// A type or `what` code as LONG (or 'LONG' when `quoted`) when its four bytes are printable,
// else as 0x0000abcd.
std::string FormatTypeCode(uint32 code, bool quoted = false);

}  // namespace kit
