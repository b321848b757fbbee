// Time in the kit's unit, for the tests that build moments and durations by hand.
#pragma once

#include "kit/support/SupportDefs.h"

inline constexpr bigtime_t kSecond = 1000000;
