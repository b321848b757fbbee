// One mutex orders Die() against the start of each call: a thread tests the flags and
// begins a call under it, so after Die() has set the flag no new call can begin. The mutex
// is never held during a call, and a sleep gives it up, so Die() never waits on the thread.
// A call admitted just before Die() still runs: functions that reach their owner check,
// under the owner's lock, that the owner still wants them (the sampler does).
#include "sampler/PeriodicThreadControl.h"

#include <chrono>

void PeriodicThreadControl::RequestToQuit()
{
	std::lock_guard<std::mutex> guard(fMutex);
	fQuitRequested = true;
}

bool PeriodicThreadControl::QuitRequested() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fQuitRequested;
}

void PeriodicThreadControl::Die()
{
	std::lock_guard<std::mutex> guard(fMutex);
	fQuitRequested = true;
	fHasDied = true;
	fWake.notify_all();
}

bool PeriodicThreadControl::HasDied() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fHasDied;
}

bool PeriodicThreadControl::HasEnded() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fEnded;
}

void PeriodicThreadControl::Pause()
{
	std::lock_guard<std::mutex> guard(fMutex);
	fPaused = true;
}

void PeriodicThreadControl::Resume()
{
	std::lock_guard<std::mutex> guard(fMutex);
	fPaused = false;
	fWake.notify_all();
}

bool PeriodicThreadControl::BeginCall()
{
	std::lock_guard<std::mutex> guard(fMutex);
	return !fQuitRequested && !fHasDied;
}

bool PeriodicThreadControl::Sleep(bigtime_t period)
{
	// Periods past a year are "forever"; adding them to the clock would overflow.
	constexpr bigtime_t kForever = 365LL * 24 * 3600 * 1000000;
	std::unique_lock<std::mutex> guard(fMutex);
	auto died = [&] { return fHasDied; };
	if (fPaused) {
		fWake.wait(guard, [&] { return fHasDied || !fPaused; });
		return !fHasDied;
	}
	if (period >= kForever) {
		fWake.wait(guard, died);
		return false;
	}
	return !fWake.wait_for(guard, std::chrono::microseconds(period), died);
}

void PeriodicThreadControl::MarkEnded()
{
	std::lock_guard<std::mutex> guard(fMutex);
	fEnded = true;
}
