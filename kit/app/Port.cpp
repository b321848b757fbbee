// Port: a deque under a mutex; the eventfd only signals, the deque holds the messages.
#include "kit/app/Port.h"

#include <chrono>
#include <sys/eventfd.h>
#include <unistd.h>

#include "kit/app/HeldWakes.h"
#include "kit/support/LockState.h"

namespace kit {

namespace {

// Waits on `cv` until `ready` holds or the time-out passes; false on time-out.
template<typename Predicate>
bool WaitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& guard,
	bigtime_t timeout, Predicate ready)
{
	if (ready())
		return true;
	if (timeout <= 0)
		return false;
	// Time-outs past a year are "forever"; adding them to the clock would overflow.
	constexpr bigtime_t kForever = 365LL * 24 * 3600 * 1000000;
	if (timeout >= kForever) {
		cv.wait(guard, ready);
		return true;
	}
	return cv.wait_for(guard, std::chrono::microseconds(timeout), ready);
}

}  // namespace

Port::Port(int32 capacity, BLooper* looper, std::shared_ptr<LockState> looperLock)
	:
	fCapacity(capacity > 0 ? capacity : 1),
	fLooper(looper),
	fLooperLock(std::move(looperLock)),
	fWake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

Port::~Port() = default;

status_t Port::Push(std::unique_ptr<BMessage> message, bigtime_t timeout, bool force)
{
	{
		std::unique_lock<std::mutex> guard(fMutex);
		auto hasRoom = [&] { return fClosed || force || int32(fQueue.size()) < fCapacity; };
		if (!WaitFor(fChanged, guard, timeout, hasRoom))
			return timeout <= 0 ? B_WOULD_BLOCK : B_TIMED_OUT;
		if (fClosed)
			return B_BAD_PORT_ID;
		fQueue.push_back(std::move(message));
		fChanged.notify_all();
	}
	// Only a sender that never waits may hold the wake: one that waits for room must not
	// sit on the wake of the reader that would make it.
	if (timeout > 0 || !HeldWakes::Hold(weak_from_this().lock()))
		Wake();
	return B_OK;
}

std::unique_ptr<BMessage> Port::Pop()
{
	std::lock_guard<std::mutex> guard(fMutex);
	if (fQueue.empty())
		return nullptr;
	std::unique_ptr<BMessage> message = std::move(fQueue.front());
	fQueue.pop_front();
	fChanged.notify_all();
	return message;
}

status_t Port::PopWait(bigtime_t timeout, std::unique_ptr<BMessage>* message)
{
	std::unique_lock<std::mutex> guard(fMutex);
	auto ready = [&] { return fClosed || !fQueue.empty(); };
	if (!WaitFor(fChanged, guard, timeout, ready))
		return timeout <= 0 ? B_WOULD_BLOCK : B_TIMED_OUT;
	if (fQueue.empty())
		return B_BAD_PORT_ID;
	*message = std::move(fQueue.front());
	fQueue.pop_front();
	fChanged.notify_all();
	return B_OK;
}

bool Port::IsEmpty() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fQueue.empty();
}

int32 Port::Count() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return int32(fQueue.size());
}

void Port::Wake()
{
	uint64_t one = 1;
	// A full counter (never reached in practice) still leaves the descriptor readable.
	[[maybe_unused]] ssize_t written = write(fWake.Get(), &one, sizeof(one));
}

void Port::ClearWake()
{
	uint64_t count = 0;
	[[maybe_unused]] ssize_t got = read(fWake.Get(), &count, sizeof(count));
}

std::vector<std::unique_ptr<BMessage>> Port::Close()
{
	std::vector<std::unique_ptr<BMessage>> left;
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fClosed = true;
		for (auto& message : fQueue)
			left.push_back(std::move(message));
		fQueue.clear();
		fChanged.notify_all();
	}
	Wake();
	return left;
}

bool Port::IsClosed() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fClosed;
}

}  // namespace kit
