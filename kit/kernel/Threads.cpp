// spawn_thread and friends on std::thread. A spawned thread registers itself, names itself
// and then waits at its start gate until resume_thread opens it, so a thread id exists before
// the function runs, as the platform promises. Threads are detached: they end by returning.
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <system_error>
#include <thread>

#include "kit/kernel/OS.h"
#include "kit/kernel/ThreadRegistry.h"
#include "kit/kernel/ThreadSetup.h"
#include "kit/storage/FileDescriptor.h"

namespace {

using kit::ThreadRecord;
using kit::ThreadRegistry;

void RunSpawned(std::shared_ptr<ThreadRecord> record, thread_func func, void* data)
{
	thread_id self = find_thread(nullptr);
	kit::SetUpCurrentThread(record->name.c_str(), record->priority);
	{
		std::unique_lock<std::mutex> guard(record->mutex);
		record->id = self;
	}
	ThreadRegistry::Default().Add(record);
	{
		std::unique_lock<std::mutex> guard(record->mutex);
		record->changed.notify_all();
		record->changed.wait(guard, [&] { return record->resumed; });
	}
	func(data);
	ThreadRegistry::Default().Remove(self);
}

// The kernel's view of a thread of this process: its state letter and short name.
bool ReadKernelThread(thread_id thread, char* state, char* name, size_t nameSize)
{
	char path[64];
	snprintf(path, sizeof(path), "/proc/self/task/%d/stat", int(thread));
	kit::FileDescriptor file(open(path, O_RDONLY | O_CLOEXEC));
	if (!file)
		return false;
	char text[512];
	ssize_t got = pread(file.Get(), text, sizeof(text) - 1, 0);
	if (got <= 0)
		return false;
	text[got] = '\0';
	// "tid (name) S ...": the name may hold blanks and parentheses, so take the last ')'.
	char* open = strchr(text, '(');
	char* close = strrchr(text, ')');
	if (open == nullptr || close == nullptr || close < open || close[1] == '\0')
		return false;
	*state = close[2];
	size_t length = std::min(size_t(close - open - 1), nameSize - 1);
	memcpy(name, open + 1, length);
	name[length] = '\0';
	return true;
}

thread_state StateForLetter(char letter)
{
	switch (letter) {
		case 'R':
			return B_THREAD_RUNNING;
		case 'T':
		case 't':
			return B_THREAD_SUSPENDED;
		default:
			return B_THREAD_WAITING;
	}
}

}  // namespace

thread_id find_thread(const char* name)
{
	if (name == nullptr) {
		// gettid is a system call; a thread's id never changes, so ask once.
		thread_local const thread_id self = thread_id(syscall(SYS_gettid));
		return self;
	}
	thread_id found = ThreadRegistry::Default().FindByName(name);
	return found >= 0 ? found : B_NAME_NOT_FOUND;
}

thread_id spawn_thread(thread_func func, const char* name, int32 priority, void* data)
{
	if (func == nullptr)
		return B_BAD_VALUE;
	auto record = std::make_shared<ThreadRecord>();
	record->name = name != nullptr ? name : "Unnamed";
	record->priority = priority;
	try {
		std::thread(RunSpawned, record, func, data).detach();
	} catch (const std::system_error&) {
		return B_NO_MORE_THREADS;
	}
	std::unique_lock<std::mutex> guard(record->mutex);
	record->changed.wait(guard, [&] { return record->id >= 0; });
	return record->id;
}

status_t resume_thread(thread_id thread)
{
	std::shared_ptr<ThreadRecord> record = ThreadRegistry::Default().Find(thread);
	if (record == nullptr)
		return B_BAD_THREAD_ID;
	std::lock_guard<std::mutex> guard(record->mutex);
	if (record->resumed)
		return B_BAD_THREAD_STATE;
	record->resumed = true;
	record->changed.notify_all();
	return B_OK;
}

status_t get_thread_info(thread_id thread, thread_info* info)
{
	if (info == nullptr)
		return B_BAD_VALUE;
	char letter = 0;
	thread_info read{};
	if (thread <= 0 || !ReadKernelThread(thread, &letter, read.name, sizeof(read.name)))
		return B_BAD_THREAD_ID;
	*info = read;
	info->thread = thread;
	info->team = getpid();
	info->state = StateForLetter(letter);
	info->priority = B_NORMAL_PRIORITY;

	std::shared_ptr<ThreadRecord> record = ThreadRegistry::Default().Find(thread);
	if (record != nullptr) {
		std::lock_guard<std::mutex> guard(record->mutex);
		info->priority = record->priority;
		strncpy(info->name, record->name.c_str(), sizeof(info->name) - 1);
		if (!record->resumed)
			info->state = B_THREAD_SUSPENDED;
	}
	return B_OK;
}
