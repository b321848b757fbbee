// OwnedPeriodicThread: calls a function object, sleeps a period, and again, until its owner
// asks it to quit (RequestToQuit) or gives it up (Die). Either way the thread deletes its own
// wrapper and function object when it ends; the owner forgets its pointer at the request.
// The sampler ("Sysinfo sampler", priority 90) and a detached chart's connector use it.
#pragma once

#include <memory>

#include "sampler/FunctionObject.h"
#include "sampler/PeriodicThreadControl.h"
#include "sampler/ThreadPrimitive.h"

class OwnedPeriodicThread : private ThreadPrimitive {
public:
	// Starts a thread that calls `function` at once and then after every `period`
	// microseconds (0 or less: back to back). Returns the running wrapper, or null when no
	// thread could be made (the function object is then released).
	static OwnedPeriodicThread* Launch(std::unique_ptr<FunctionObject> function,
		bigtime_t period, const char* name, int32 priority);

	// The thread finishes its current call and the full sleep after it, then ends. Callable
	// from any thread, also from inside the function. The pointer is invalid afterwards.
	void RequestToQuit();

	// Marks the thread dead and returns at once, never waiting for it: no further call
	// begins, a call in progress finishes, then the thread ends without sleeping. The
	// pointer is invalid afterwards.
	void Die();

	// The flags of this thread, valid after the wrapper is gone (for owners that must stop
	// threads they replaced).
	std::shared_ptr<PeriodicThreadControl> Control() const { return control; }

	using ThreadPrimitive::State;
	using ThreadPrimitive::ThreadID;

private:
	OwnedPeriodicThread(std::unique_ptr<FunctionObject> function, bigtime_t period,
		const char* name, int32 priority);
	~OwnedPeriodicThread() override = default;

	void Run() override;

	bigtime_t period;
	std::unique_ptr<FunctionObject> function;
	std::shared_ptr<PeriodicThreadControl> control;
};
