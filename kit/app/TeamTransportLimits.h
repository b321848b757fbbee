// TeamTransportLimits: what one peer, and all of them together, may make a team's transport
// hold. The reasons for each number are in docs/ipc.md.
#pragma once

#include <cstddef>

#include "kit/support/SupportDefs.h"

namespace kit {

// Connections accepted from one process, and from all; a peer beyond them is closed at once.
inline constexpr size_t kMaxConnectionsPerPeer = 4;
inline constexpr size_t kMaxIncomingConnections = 64;
// A connection that has not sent one whole frame (its hello) by then is closed.
inline constexpr bigtime_t kHelloTimeout = 20000000;
// A frame must arrive whole within this time of its first byte.
inline constexpr bigtime_t kFrameTimeout = 10000000;
// Each connection may buffer this much of an unfinished frame; beyond it (frames up to
// kMaxFramePayload) only kMaxLargePartials connections at a time, the others wait.
inline constexpr size_t kSmallPartial = 64 << 10;
inline constexpr size_t kMaxLargePartials = 4;
// Teams whose end the transport remembers; a peer can name any number of teams that do not
// exist (in messengers, reply addresses), and each would otherwise be kept for good.
inline constexpr size_t kMaxKnownTeams = 1024;

}  // namespace kit
