// BAutolock: the scope guard over a locker or a looper.
#include "kit/support/Autolock.h"

#include "kit/app/Looper.h"
#include "kit/support/Locker.h"

BAutolock::BAutolock(BLocker* locker) : fLocker(locker)
{
	fLocked = fLocker != nullptr && fLocker->Lock();
}

BAutolock::BAutolock(BLocker& locker) : BAutolock(&locker) {}

BAutolock::BAutolock(BLooper* looper) : fLooper(looper)
{
	fLocked = fLooper != nullptr && fLooper->Lock();
}

BAutolock::~BAutolock()
{
	if (!fLocked)
		return;
	if (fLocker != nullptr)
		fLocker->Unlock();
	else
		fLooper->Unlock();
}
