// The registry is a map under one mutex; lookups are rare (spawning, naming, tests).
#include "kit/kernel/ThreadRegistry.h"

namespace kit {

ThreadRegistry& ThreadRegistry::Default()
{
	// Never destroyed: detached threads may still end after static destruction began.
	static ThreadRegistry* registry = new ThreadRegistry;
	return *registry;
}

void ThreadRegistry::Add(const std::shared_ptr<ThreadRecord>& record)
{
	std::lock_guard<std::mutex> guard(fMutex);
	std::lock_guard<std::mutex> recordGuard(record->mutex);
	fThreads[record->id] = record;
}

void ThreadRegistry::Remove(thread_id id)
{
	std::lock_guard<std::mutex> guard(fMutex);
	fThreads.erase(id);
}

std::shared_ptr<ThreadRecord> ThreadRegistry::Find(thread_id id) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	auto found = fThreads.find(id);
	return found != fThreads.end() ? found->second : nullptr;
}

thread_id ThreadRegistry::FindByName(const char* name) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	for (const auto& [id, record] : fThreads) {
		if (record->name == name)
			return id;
	}
	return -1;
}

}  // namespace kit
