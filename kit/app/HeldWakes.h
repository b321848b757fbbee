// HeldWakes: while one lives on a thread, the messages that thread queues without waiting
// (a time-out of 0) wake their loopers only when it ends, once per looper. A sender of several
// messages under a lock its readers also take (the sampler's broadcast) thus wakes each reader
// once, after it let go of the lock, instead of once per message into a wait on that lock.
// Not copyable; one per thread at a time (an inner one leaves the outer in charge).
#pragma once

#include <array>
#include <memory>

namespace kit {

class Port;

class HeldWakes {
public:
	HeldWakes();
	~HeldWakes();
	HeldWakes(const HeldWakes&) = delete;
	HeldWakes& operator=(const HeldWakes&) = delete;

	// Called by Port::Push: true when the wake of `port` is held for this thread's
	// HeldWakes; false (wake now) when there is none, or no room to keep one more port.
	static bool Hold(const std::shared_ptr<Port>& port);

private:
	bool fOuter;
	size_t fCount = 0;
	// Fixed, so that holding allocates nothing: a broadcast reaches few loopers.
	std::array<std::shared_ptr<Port>, 16> fPorts;
};

}  // namespace kit
