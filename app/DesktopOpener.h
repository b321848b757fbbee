// Opening a link (a mailto: link, a web address) with the desktop's opener, xdg-open, so that
// the user's own mail program or browser takes it. The opener runs as a program of its own,
// started without a shell; Kez never waits for it. Callable from any thread.
#pragma once

#include <string>

#include "kit/app/Messenger.h"
#include "kit/support/SupportDefs.h"

// Starts the opener on `link`. B_OK once it runs; an error when it cannot be started (none
// installed). When it ends with a failure, `failed` (if valid) is sent `failureWhat`.
status_t OpenWithDesktop(const char* link, const BMessenger& failed = BMessenger(),
	uint32 failureWhat = 0);

// "mailto:<address>?subject=<subject>" with the subject percent-encoded (RFC 6068).
std::string MailtoLink(const char* address, const char* subject);
