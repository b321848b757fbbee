// LoopSources: what a looper's thread waits on besides its queue: file descriptors (the
// application's signal pipe, later sockets and the display connection) and periodic
// timers (the pulse). The loop polls them together with the queue's wake descriptor;
// callbacks run in the looper's thread with the looper locked.
//
// Adding, changing and removing sources is thread-safe and wakes the loop, so a new timer
// period takes effect at once.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include <poll.h>

#include "kit/support/SupportDefs.h"

namespace kit {

class LoopSources {
public:
	using Callback = std::function<void()>;

	// `wake` makes the owning loop re-evaluate its sources (it wakes its poll).
	explicit LoopSources(std::function<void()> wake) : fWake(std::move(wake)) {}

	// Calls `onReadable` whenever `fd` (not owned) is readable. Returns the source's id.
	int32 AddFd(int fd, Callback onReadable);
	// Calls `onFire` every `period` microseconds; 0 pauses the timer. Returns its id.
	int32 AddTimer(bigtime_t period, Callback onFire);
	// Restarts the timer: its next call comes one new period from now.
	void SetTimerPeriod(int32 id, bigtime_t period);
	bigtime_t TimerPeriod(int32 id) const;
	void Remove(int32 id);

	// Loop side. Appends the descriptors to watch; returns the poll time-out in
	// microseconds until the next timer (-1: none).
	bigtime_t Prepare(std::vector<pollfd>* fds, bigtime_t now) const;
	// The callbacks due after a poll: readable descriptors among `fds` (as filled by
	// Prepare, from index `first`) and timers whose time came. Timers are rescheduled.
	std::vector<Callback> TakeDue(const std::vector<pollfd>& fds, size_t first, bigtime_t now);

private:
	struct Source {
		int32 id;
		int fd;               // -1 for a timer
		bigtime_t period;     // timers: 0 = paused
		bigtime_t next;       // timers: system_time() of the next call
		Callback callback;
	};

	std::function<void()> fWake;
	mutable std::mutex fMutex;
	int32 fNextId = 1;               // guarded by fMutex
	std::vector<Source> fSources;    // guarded by fMutex
};

}  // namespace kit
