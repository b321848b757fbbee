// LaunchMessage: how BRoster::Launch hands the first message to the application it starts:
// an inherited descriptor, named by an environment variable, holding one flattened message.
#pragma once

#include "kit/support/SupportDefs.h"

class BMessage;

namespace kit {

inline constexpr char kLaunchMessageVariable[] = "KIT_LAUNCH_MESSAGE_FD";

// Reads the launch message this process was started with, if any, and closes its descriptor
// and forgets the variable, so that our own children do not see it. False when there is
// none or it does not parse.
bool TakeLaunchMessage(BMessage* message);

}  // namespace kit
