// BAutolock: holds a BLocker or a looper's lock for the life of a scope. Check IsLocked()
// before touching what the lock guards: locking fails when the locker or looper is gone.
#pragma once

class BLocker;
class BLooper;

class BAutolock {
public:
	explicit BAutolock(BLocker* locker);
	explicit BAutolock(BLocker& locker);
	explicit BAutolock(BLooper* looper);
	~BAutolock();

	BAutolock(const BAutolock&) = delete;
	BAutolock& operator=(const BAutolock&) = delete;

	bool IsLocked() const { return fLocked; }

private:
	BLocker* fLocker = nullptr;   // not owned
	BLooper* fLooper = nullptr;   // not owned
	bool fLocked = false;
};
