// BApplication's window members: the list of the process's windows and quitting those still
// open when the application's loop ends. Runs in the application thread.
#include "kit/app/Application.h"
#include "kit/interface/Window.h"

int32 BApplication::CountWindows() const
{
	return int32(kit::WindowPrivate::AllWindows().size());
}

BWindow* BApplication::WindowAt(int32 index) const
{
	std::vector<BWindow*> windows = kit::WindowPrivate::AllWindows();
	if (index < 0 || index >= int32(windows.size()))
		return nullptr;
	return windows[size_t(index)];
}

// Each window quits in its own thread, which may be waiting for the application's lock
// meanwhile; so the lock is given up while the windows go.
void BApplication::QuitWindows()
{
	int32 held = IsLocked() ? CountLocks() : 0;
	for (int32 i = 0; i < held; i++)
		Unlock();
	for (const BMessenger& messenger : kit::WindowPrivate::WindowMessengers()) {
		// A window that quit meanwhile fails the lock.
		if (!messenger.LockTarget())
			continue;
		BLooper* looper = nullptr;
		messenger.Target(&looper);
		if (looper != nullptr)
			looper->Quit();
	}
	for (int32 i = 0; i < held; i++)
		Lock();
}
