// The one call, then `delete this` from the thread itself.
#include "sampler/FireAndForgetThread.h"

FireAndForgetThread::FireAndForgetThread(std::unique_ptr<FunctionObject> function,
	const char* name, int32 priority)
	:
	ThreadPrimitive(name, priority),
	function(std::move(function))
{
}

thread_id FireAndForgetThread::Launch(std::unique_ptr<FunctionObject> function,
	const char* name, int32 priority)
{
	auto* thread = new FireAndForgetThread(std::move(function), name, priority);
	thread_id id = thread->Go();
	if (id < 0)
		delete thread;   // no thread runs that could delete it
	return id;
}

void FireAndForgetThread::Run()
{
	(*function)();
	delete this;
}
