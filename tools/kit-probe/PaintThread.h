// PaintThread: a thread of its own that, every 100 ms, locks a view's looper (LockLooper),
// fills a rectangle of it with the next colour of a fixed list and unlocks, with no Flush or
// Sync: releasing the lock is what must bring the pixels to the screen. It prints
// "Painted r,g,b" after each fill. Owned by the view's window, which stops it before the view
// can go away.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include "kit/support/Rect.h"

class BView;

class PaintThread {
public:
	// `view` is not owned; `rect` is in its coordinates. Starts at once.
	PaintThread(BView* view, BRect rect);
	// Stops and joins; safe from the view's window thread with its lock held.
	~PaintThread();
	void Stop();

private:
	void Run();
	bool PaintOnce(int index);

	BView* fView;   // not owned
	BRect fRect;
	std::mutex fMutex;
	std::condition_variable fWake;
	bool fStopping = false;   // guarded by fMutex
	std::thread fThread;
};
