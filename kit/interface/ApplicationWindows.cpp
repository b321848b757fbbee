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

namespace {

// How long the application waits for its windows to go before it goes on without them.
constexpr bigtime_t kWindowsPatience = 1000000;

}  // namespace

// Each window quits in its own thread, which may be waiting for the application's lock
// meanwhile; so the lock is given up while the windows go.
void BApplication::QuitWindows()
{
	int32 held = IsLocked() ? CountLocks() : 0;
	for (int32 i = 0; i < held; i++)
		Unlock();
	kit::QuitAllWindows(kWindowsPatience);
	for (int32 i = 0; i < held; i++)
		Lock();
}
