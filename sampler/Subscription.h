// Subscribing to Kez's sampler from another process: finding (or starting) Kez, and the
// synchronous subscription request it answers. A detached chart and kezwatch speak it; a
// chart inside Kez posts its request to the application instead and awaits no answer.
//
// The request is MSG_ADD_MESSENGER or MSG_REMOVE_MESSENGER with "Messenger", the subscriber;
// Kez's reply has `what` 0 for success and anything else for a refusal. Both calls block the
// calling thread: FindKez up to the roster's launch time when it starts Kez, the request up to
// kSubscriptionTimeout for delivery and as long again for the reply.
#pragma once

#include "kit/support/SupportDefs.h"

class BMessenger;

inline constexpr bigtime_t kSubscriptionTimeout = 5000000;

// Kez's application object: the running Kez, or, when none runs and `launch` allows it, one
// started minimized (MSG_START_MINIMIZED). B_OK with *kez and *team set; B_NAME_NOT_FOUND
// when Kez does not run and may not be started; the roster's error when starting it failed.
status_t FindKez(bool launch, BMessenger* kez, team_id* team);

// Asks `kez` to add (`subscribe`) or remove `subscriber`. B_OK when Kez answered 0; the send's
// error (B_TIMED_OUT, B_BAD_PORT_ID, ...); B_ERROR when Kez refused or dropped the request.
status_t RequestSubscription(const BMessenger& kez, const BMessenger& subscriber, bool subscribe);
