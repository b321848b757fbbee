// Spawn then resume: the thread exists (and has its id) before Run() can begin.
#include "sampler/ThreadPrimitive.h"

ThreadPrimitive::ThreadPrimitive(const char* name, int32 priority)
	:
	name(name),
	priority(priority)
{
}

thread_id ThreadPrimitive::Go()
{
	threadId = spawn_thread(&ThreadPrimitive::RunBinder, name != nullptr ? name : "Unnamed",
		priority, this);
	if (threadId < 0)
		return threadId;
	// Read before resuming: once Run() starts the object may delete itself at any time.
	thread_id id = threadId;
	resume_thread(id);
	return id;
}

thread_state ThreadPrimitive::State() const
{
	thread_info info;
	if (threadId < 0 || get_thread_info(threadId, &info) != B_OK)
		return thread_state(0);
	return info.state;
}

int32 ThreadPrimitive::RunBinder(void* data)
{
	static_cast<ThreadPrimitive*>(data)->Run();
	return 0;
}
