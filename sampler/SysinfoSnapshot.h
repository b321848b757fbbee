// SysinfoSnapshot: a reader's private copy of the sampler's numbers and its newest node,
// taken under the sampler's lock (Sysinfo::TakeSnapshot) and read after unlocking, so a
// chart computes from one consistent cycle while the next one runs, and the sampler never
// waits behind drawing. Made once per reader; taking one allocates nothing. Belongs to the
// reader's thread.
#pragma once

#include "sampler/Sysinfo.h"
#include "sampler/SysinfoNode.h"

class SysinfoSnapshot {
public:
	// Sized for `source`'s processors.
	explicit SysinfoSnapshot(const Sysinfo& source);

	// The pair to hand to ValueProvider; both are ghosts.
	Sysinfo* Sampler() { return &sampler; }
	SysinfoNode* Node() { return &node; }

private:
	friend class Sysinfo;

	Sysinfo sampler;
	SysinfoNode node;
};
