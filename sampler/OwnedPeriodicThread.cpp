// The loop runs in the wrapper's own thread; `delete this` at its end is the only place a
// running wrapper is destroyed, so owners never race the thread for the object.
#include "sampler/OwnedPeriodicThread.h"

#include <algorithm>

OwnedPeriodicThread::OwnedPeriodicThread(std::unique_ptr<FunctionObject> function,
	bigtime_t period, const char* name, int32 priority)
	:
	ThreadPrimitive(name, priority),
	period(std::max<bigtime_t>(period, 0)),
	function(std::move(function)),
	control(std::make_shared<PeriodicThreadControl>())
{
}

OwnedPeriodicThread* OwnedPeriodicThread::Launch(std::unique_ptr<FunctionObject> function,
	bigtime_t period, const char* name, int32 priority)
{
	auto* thread = new OwnedPeriodicThread(std::move(function), period, name, priority);
	if (thread->Go() < 0) {
		// No thread runs, so nobody else will ever delete it.
		delete thread;
		return nullptr;
	}
	return thread;
}

void OwnedPeriodicThread::RequestToQuit()
{
	// A local copy: once the flag is set the thread may delete this wrapper at any moment.
	std::shared_ptr<PeriodicThreadControl> flags = control;
	flags->RequestToQuit();
}

void OwnedPeriodicThread::Die()
{
	std::shared_ptr<PeriodicThreadControl> flags = control;
	flags->Die();
}

void OwnedPeriodicThread::Run()
{
	while (control->BeginCall()) {
		(*function)();
		if (period > 0 && !control->Sleep(period))
			break;
	}
	control->MarkEnded();
	delete this;
}
