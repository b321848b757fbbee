// The desktop shelf: the application that hosts replicants on the desktop. A replicant
// archive (what a BDragger drags) released over the bare desktop is handed to it, and it is
// started for that when it does not run. The shelf registers this signature.
#pragma once

#include "kit/app/Message.h"

namespace kit {

inline constexpr const char* kDesktopShelfSignature = "application/x-vnd.ovu-KezShelf";

// What the shelf receives for a drop on the desktop: "archive" (the replicant archive),
// "where" (the drop point, screen coordinates) and "offset" (the pointer's place in the
// dragged outline, so that where - offset is the replicant's left-top). Fields, not a drop
// header: the message may be the shelf's launch message, which arrives as a plain post.
enum : uint32 {
	kMsgDesktopDrop = '_KDD',
};

// Whether `message` is a replicant archive: B_ARCHIVED_OBJECT naming its "class".
bool IsReplicantArchive(const BMessage& message);

// Hands `drop` (a replicant archive marked dropped) to the shelf as a kMsgDesktopDrop,
// launching the shelf if need be.
// Returns at once: the launch and the delivery run in a thread of their own, so a caller on
// the display thread never waits for a program to start. A shelf that cannot be started
// makes the drop go nowhere, like a drop on any place that takes none.
void HandToDesktopShelf(const BMessage& drop);

}  // namespace kit
