// One poll per period: lock the view's window through the messenger, check the view is still
// in that window, read the pointer, call back, unlock, sleep.
#include "sampler/MouseDownThread.h"

#include <algorithm>

#include "kit/app/Looper.h"
#include "kit/interface/View.h"
#include "kit/interface/Window.h"
#include "kit/kernel/OS.h"

namespace {

// kLastSleep: the moved callback said to stop; the thread still sleeps its period first.
enum class Poll { kGoOn, kLastSleep, kStop };

// One poll with the view's window locked, or kStop when the view can no longer be reached
// there.
Poll PollOnce(const BMessenger& target, MouseDownThread::MovedCallback moved,
	MouseDownThread::ReleasedCallback released)
{
	if (!target.LockTarget())
		return Poll::kStop;
	BLooper* looper = nullptr;
	auto* view = dynamic_cast<BView*>(target.Target(&looper));
	if (looper == nullptr)
		return Poll::kStop;   // not locked after all: nothing to release
	Poll result = Poll::kStop;
	if (view != nullptr && static_cast<BLooper*>(view->Window()) == looper) {
		BPoint point;
		uint32 buttons = 0;
		view->GetMouse(&point, &buttons, true);
		if (buttons == 0) {
			if (released != nullptr)
				released(view, point);
		} else {
			result = moved == nullptr || moved(view, point, buttons) ? Poll::kGoOn
				: Poll::kLastSleep;
		}
	}
	looper->Unlock();
	return result;
}

}  // namespace

MouseDownThread::MouseDownThread(BView* view, MovedCallback moved, ReleasedCallback released,
	bigtime_t period)
	:
	ThreadPrimitive(kName, kPriority),
	period(std::max<bigtime_t>(period, 0)),
	view(view, view->Looper()),
	mouseUpCallback(released),
	mouseMovedCallback(moved)
{
}

void MouseDownThread::TrackMouse(BView* view, MovedCallback moved, ReleasedCallback released,
	bigtime_t period)
{
	if (view == nullptr || view->Window() == nullptr)
		return;
	auto* thread = new MouseDownThread(view, moved, released, period);
	if (thread->Go() < 0)
		delete thread;   // no thread runs that could delete it
}

void MouseDownThread::Follow(const BMessenger& view, MovedCallback moved,
	ReleasedCallback released, bigtime_t period)
{
	for (;;) {
		Poll poll = PollOnce(view, moved, released);
		if (poll == Poll::kStop)
			return;
		snooze(period);
		if (poll == Poll::kLastSleep)
			return;
	}
}

void MouseDownThread::Run()
{
	Follow(view, mouseMovedCallback, mouseUpCallback, period);
	delete this;
}
