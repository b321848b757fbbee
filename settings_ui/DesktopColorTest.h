// DesktopColorTest: "Test on Desktop" of the colours pages, for the whole process, with a count
// of the tests running. The first test to start notes the desktop colour the user had (what
// "Pick Desktop" takes meanwhile); every test shows its colour on the desktop for the test only
// (never made lasting, so a crash during a test leaves the user's own colour in place); the
// last test to end gives the desktop its own background back. Two pages testing at once
// therefore never lose it. Any thread.
#pragma once

#include "kit/support/GraphicsDefs.h"

namespace desktop_test {

// Starts one test showing `color`.
void Begin(rgb_color color);
// Shows `color` while at least one test runs; nothing otherwise.
void Show(rgb_color color);
// Ends one test; the last one restores the kept colour.
void End();
// The user's desktop colour: the kept one while a test runs.
rgb_color UserColor();
// Tests running now.
int ActiveCount();

}  // namespace desktop_test
