// The view of the main window's "Uptime" page.
#pragma once

#include "kit/support/Rect.h"

class BView;

// A new view named "Uptime" at `frame` (the tab view's container coordinates), following
// all sides; the caller takes ownership.
BView* NewUptimePage(BRect frame);
