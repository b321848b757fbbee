// PaintThread: the lock is taken with a time-out, so a window that holds its own lock while
// it stops this thread (QuitRequested, the destructor) never waits on a thread that waits on
// it.
#include "tools/kit-probe/PaintThread.h"

#include <chrono>
#include <iterator>

#include "kit/interface/View.h"
#include "tools/kit-probe/ProbeLog.h"

namespace {

constexpr auto kPeriod = std::chrono::milliseconds(100);
constexpr bigtime_t kLockTimeout = 50000;

// Colours that appear nowhere else in the probe's window.
constexpr rgb_color kColours[] = {
	{250, 200, 0, 255}, {0, 200, 250, 255}, {250, 0, 200, 255}, {120, 250, 120, 255},
	{90, 60, 30, 255}, {255, 255, 255, 255},
};

}  // namespace

PaintThread::PaintThread(BView* view, BRect rect)
	:
	fView(view),
	fRect(rect),
	fThread([this] { Run(); })
{
}

PaintThread::~PaintThread()
{
	Stop();
}

void PaintThread::Stop()
{
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fStopping = true;
	}
	fWake.notify_all();
	if (fThread.joinable() && fThread.get_id() != std::this_thread::get_id())
		fThread.join();
}

void PaintThread::Run()
{
	int index = 0;
	std::unique_lock<std::mutex> guard(fMutex);
	while (!fWake.wait_for(guard, kPeriod, [this] { return fStopping; })) {
		guard.unlock();
		if (PaintOnce(index))
			index = (index + 1) % int(std::size(kColours));
		guard.lock();
	}
}

bool PaintThread::PaintOnce(int index)
{
	if (fView->LockLooperWithTimeout(kLockTimeout) != B_OK)
		return false;
	{
		// Stop may have been asked while we waited for the lock.
		std::lock_guard<std::mutex> guard(fMutex);
		if (fStopping) {
			fView->UnlockLooper();
			return false;
		}
	}
	const rgb_color& colour = kColours[index];
	fView->SetHighColor(colour);
	fView->FillRect(fRect);
	fView->UnlockLooper();
	ProbeLinef("Painted %d,%d,%d", colour.red, colour.green, colour.blue);
	return true;
}
