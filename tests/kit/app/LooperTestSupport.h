// Test helpers for loopers: a Recorder that handlers write into from their threads and
// that tests wait on with a deadline, a Gate that holds a handler until the test opens it,
// and handlers that record what they receive.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "kit/app/Handler.h"
#include "kit/app/Looper.h"
#include "kit/app/Message.h"
#include "kit/kernel/OS.h"

namespace kit::test {

inline constexpr auto kDeadline = std::chrono::seconds(10);

struct Delivery {
	uint32 what;
	int32 index;
	thread_id thread;
	bool locked;
	const BHandler* handler;
};

class Recorder {
public:
	void Add(const BMessage& message, const BHandler* handler)
	{
		const BLooper* looper = handler->Looper();
		std::lock_guard<std::mutex> guard(fMutex);
		fDeliveries.push_back(Delivery{message.what, message.GetInt32("index", -1),
			find_thread(nullptr), looper != nullptr && looper->IsLocked(), handler});
		fChanged.notify_all();
	}
	// Waits (with a deadline) until at least `count` deliveries were recorded.
	bool WaitFor(size_t count)
	{
		std::unique_lock<std::mutex> guard(fMutex);
		return fChanged.wait_for(guard, kDeadline, [&] { return fDeliveries.size() >= count; });
	}
	std::vector<Delivery> Deliveries()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		return fDeliveries;
	}

private:
	std::mutex fMutex;
	std::condition_variable fChanged;
	std::vector<Delivery> fDeliveries;
};

// A one-shot latch: Wait() blocks (with a deadline) until Open().
class Gate {
public:
	void Open()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fOpen = true;
		fChanged.notify_all();
	}
	bool Wait()
	{
		std::unique_lock<std::mutex> guard(fMutex);
		return fChanged.wait_for(guard, kDeadline, [&] { return fOpen; });
	}

private:
	std::mutex fMutex;
	std::condition_variable fChanged;
	bool fOpen = false;
};

// Waits, with the deadline, until `condition` holds (checked every millisecond).
inline bool WaitUntil(const std::function<bool()>& condition)
{
	auto end = std::chrono::steady_clock::now() + kDeadline;
	while (!condition()) {
		if (std::chrono::steady_clock::now() > end)
			return false;
		snooze(1000);
	}
	return true;
}

class RecordingHandler : public BHandler {
public:
	RecordingHandler(Recorder& recorder, const char* name = nullptr)
		: BHandler(name), fRecorder(recorder) {}
	void MessageReceived(BMessage* message) override { fRecorder.Add(*message, this); }

private:
	Recorder& fRecorder;
};

// A looper that records its own messages and signals its deletion.
class RecordingLooper : public BLooper {
public:
	RecordingLooper(Recorder& recorder, Gate* deleted = nullptr, int32 capacity = 200)
		: BLooper("recording", B_NORMAL_PRIORITY, capacity), fRecorder(recorder), fDeleted(deleted) {}
	~RecordingLooper() override
	{
		if (fDeleted != nullptr)
			fDeleted->Open();
	}
	void MessageReceived(BMessage* message) override
	{
		fRecorder.Add(*message, this);
		if (onMessage)
			onMessage(message);
	}

	std::function<void(BMessage*)> onMessage;   // runs in the looper's thread

private:
	Recorder& fRecorder;
	Gate* fDeleted;
};

}  // namespace kit::test
