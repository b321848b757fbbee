// SamplerShared: what a sampler shares with every thread it launched: its lock, a flag set
// when it is destroyed, and the sampler itself. Threads hold the block through their
// function objects, so a thread that wakes after the sampler is gone still finds the lock
// and the flag, and leaves without touching the sampler.
#pragma once

#include "kit/support/Locker.h"

class Sysinfo;

struct SamplerShared {
	explicit SamplerShared(Sysinfo* owner) : sampler(owner) {}

	BLocker lock{"Sysinfo BLocker"};   // guards the sampler for a whole cycle
	bool dead = false;                 // guarded by lock; set by the sampler's destructor
	Sysinfo* const sampler;            // not owned; only used while !dead under lock
};
