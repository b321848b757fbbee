// MouseDownThread: follows the pointer over a view while a button is held ("MouseTracker",
// priority 10), for the drags of a chart's title and value. Each poll reads the pointer with
// the view's GetMouse and calls the moved callback, or, once every button is released, the
// released callback; both run with the view's window locked, so they may draw. The thread
// sleeps unlocked between polls and deletes its own wrapper when it ends.
//
// The view is reached only through a messenger and LockTarget(), never through a pointer
// kept across a sleep: a poll that finds the view deleted, out of its window, or the window
// gone (Kez quitting in the middle of a drag, a host closing a chart) ends the thread without
// a callback.
#pragma once

#include "kit/app/Messenger.h"
#include "kit/support/Point.h"
#include "sampler/ThreadPrimitive.h"

class BView;

class MouseDownThread : private ThreadPrimitive {
public:
	// `buttons` is the mask of the pressed buttons; false ends the tracking after one more
	// sleep, without the released callback. `point` is in the view's coordinates.
	using MovedCallback = bool (*)(BView* view, BPoint& point, uint32 buttons);
	using ReleasedCallback = void (*)(BView* view, BPoint& point);

	static constexpr const char* kName = "MouseTracker";
	static constexpr int32 kPriority = 10;

	// Starts following the pointer over `view`, which must be in a window (callers are in
	// its MouseDown, with the window locked). Either callback may be null. Nothing is kept
	// by the caller; when no thread can be made nothing happens.
	static void TrackMouse(BView* view, MovedCallback moved, ReleasedCallback released,
		bigtime_t period);

	// The polling itself, in the calling thread, for the view that `view` targets: returns
	// when the buttons are released, `moved` says false, or the view is no longer in the
	// window of the messenger's looper. The resizer of a detached chart polls this way in a
	// thread of its own.
	static void Follow(const BMessenger& view, MovedCallback moved, ReleasedCallback released,
		bigtime_t period);

private:
	MouseDownThread(BView* view, MovedCallback moved, ReleasedCallback released,
		bigtime_t period);
	~MouseDownThread() override = default;

	void Run() override;

	bigtime_t period;
	BMessenger view;   // the view in the window it had at the start
	ReleasedCallback mouseUpCallback;
	MovedCallback mouseMovedCallback;
};
