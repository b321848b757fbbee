// ThreadRegistry: the threads this process made with spawn_thread, by id, with their whole
// names, priorities and start gates. Entries live from spawn until the thread's function
// returns. Thread-safe; one per process (Default()).
#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "kit/support/SupportDefs.h"

namespace kit {

// One spawned thread. `id` is set by the new thread itself before spawn_thread returns.
struct ThreadRecord {
	std::string name;
	int32 priority = 0;

	std::mutex mutex;
	std::condition_variable changed;
	thread_id id = -1;       // guarded by mutex
	bool resumed = false;    // guarded by mutex
};

class ThreadRegistry {
public:
	static ThreadRegistry& Default();

	void Add(const std::shared_ptr<ThreadRecord>& record);
	void Remove(thread_id id);
	std::shared_ptr<ThreadRecord> Find(thread_id id) const;
	// The live thread of lowest id named exactly `name`, or -1.
	thread_id FindByName(const char* name) const;

private:
	mutable std::mutex fMutex;
	std::map<thread_id, std::shared_ptr<ThreadRecord>> fThreads;   // guarded by fMutex
};

}  // namespace kit
