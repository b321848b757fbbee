// FireAndForgetThread: runs a function object once in a thread of its own; the thread then
// releases the function object and its wrapper. Nobody keeps either. Used for the chart
// resizer ("Chart Resizer", priority 5).
#pragma once

#include <memory>

#include "sampler/FunctionObject.h"
#include "sampler/ThreadPrimitive.h"

class FireAndForgetThread : public ThreadPrimitive {
public:
	// Starts the thread. Returns its id, or the negative spawn error (the function object is
	// then released).
	static thread_id Launch(std::unique_ptr<FunctionObject> function, const char* name,
		int32 priority);

private:
	FireAndForgetThread(std::unique_ptr<FunctionObject> function, const char* name,
		int32 priority);

	void Run() override;

	std::unique_ptr<FunctionObject> function;
};
