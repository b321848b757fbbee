// ThreadPrimitive: the kernel thread under the thread wrappers. It spawns and starts the
// thread whose body is Run(); it never stops one (a wrapper's thread ends by returning from
// Run, and the wrappers delete themselves from their own thread when it does).
#pragma once

#include "kit/kernel/OS.h"
#include "kit/support/SupportDefs.h"

class ThreadPrimitive {
public:
	// Stores both; `name` is not copied and must outlive the thread (callers pass literals).
	// No thread exists yet.
	ThreadPrimitive(const char* name, int32 priority);
	virtual ~ThreadPrimitive() = default;

	ThreadPrimitive(const ThreadPrimitive&) = delete;
	ThreadPrimitive& operator=(const ThreadPrimitive&) = delete;

	// Spawns the thread (named `name`, or "Unnamed") and starts it in Run(). Returns the
	// thread id, or the negative spawn error, which is also kept in ThreadID().
	thread_id Go();

	// -1 before Go(); then its result.
	thread_id ThreadID() const { return threadId; }
	// The thread's state, or 0 when it has ended or never started.
	thread_state State() const;

protected:
	virtual void Run() = 0;

private:
	static int32 RunBinder(void* data);

	const char* name;
	thread_id threadId = -1;
	int32 priority;
};
