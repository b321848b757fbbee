// The threads of loopers that quit themselves: nobody joins them, yet they still delete their
// looper (a window: its views and its display window) after their loop has ended. A program
// that quits waits for them before it takes the display or anything else they use away.
#pragma once

#include "kit/kernel/OS.h"

namespace kit {

// Waits until every looper thread that ended its own loop has deleted its looper, or until
// `timeout` has passed; true when none is left. Threads that another one quits are joined
// by that one's Quit() and never counted here.
bool AwaitSelfEndedLoopers(bigtime_t timeout);

}  // namespace kit
