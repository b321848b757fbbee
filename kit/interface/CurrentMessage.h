// kit::CurrentInt32: a field of the message a view's window is handling now ("buttons",
// "clicks", "modifiers" of a mouse or key message), for hooks that get only a point or bytes.
// Window thread.
#pragma once

#include "kit/support/SupportDefs.h"

class BView;

namespace kit {

// 0 when the view has no window, the window handles no message, or the field is missing.
int32 CurrentInt32(const BView* view, const char* name);

}  // namespace kit
