// BWindow::Shortcut: one keyboard shortcut of a window: Ctrl plus a key and optional shift or
// option, sending a message the window owns to a handler (null: the window).
#pragma once

#include <memory>

#include "kit/app/Message.h"
#include "kit/interface/Window.h"

struct BWindow::Shortcut {
	uint32 key = 0;              // lower case
	uint32 modifiers = 0;        // only B_SHIFT_KEY and B_OPTION_KEY are compared
	std::unique_ptr<BMessage> message;
	BHandler* target = nullptr;  // not owned; null means the window
};
