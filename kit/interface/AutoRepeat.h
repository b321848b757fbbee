// kit::AutoRepeat: the timing of a control that repeats while its button is held (a scroll
// bar's arrow or trough): the press acts once, then after a short delay the action repeats at
// a steady rate, as desktop users expect. Pure arithmetic on times passed in, so callers poll
// it from a timer and tests drive it with their own clock.
#pragma once

#include <algorithm>

#include "kit/support/SupportDefs.h"

namespace kit {

class AutoRepeat {
public:
	// The first repeat `delay` after the press, then one every `interval`.
	static constexpr bigtime_t kDelay = 300000;
	static constexpr bigtime_t kInterval = 50000;
	// A looper busy for a while catches up by this many steps at most, not with a leap.
	static constexpr int32 kMaxBurst = 2;

	explicit AutoRepeat(bigtime_t delay = kDelay, bigtime_t interval = kInterval)
		: fDelay(delay), fInterval(std::max<bigtime_t>(interval, 1)) {}

	// The button went down at `now` (its own step is the caller's).
	void Start(bigtime_t now)
	{
		fStart = now;
		fTaken = 0;
		fRunning = true;
	}
	void Stop() { fRunning = false; }
	bool IsRunning() const { return fRunning; }

	// The repeats that came due by `now` and were not taken yet.
	int32 Take(bigtime_t now)
	{
		if (!fRunning || now < fStart + fDelay)
			return 0;
		int64 due = 1 + (now - fStart - fDelay) / fInterval;
		int64 fresh = due - fTaken;
		fTaken = due;
		return int32(std::clamp<int64>(fresh, 0, kMaxBurst));
	}

private:
	bigtime_t fDelay;
	bigtime_t fInterval;
	bigtime_t fStart = 0;
	int64 fTaken = 0;
	bool fRunning = false;
};

}  // namespace kit
