// FunctionObject: a callable that a thread wrapper owns and calls (Sysinfo's sampler, a
// chart's connector and resizer). Which thread calls it is the wrapper's business.
#pragma once

class FunctionObject {
public:
	virtual ~FunctionObject() = default;
	// Runs the callable; callers ignore what it does beyond its effects.
	virtual void operator()() = 0;
};
