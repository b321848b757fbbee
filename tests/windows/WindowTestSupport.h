// Helpers of the window tests: a looper that keeps copies of what it receives, for the test
// to wait on with a deadline.
#pragma once

#include <mutex>
#include <vector>

#include "kit/app/Looper.h"
#include "kit/app/Message.h"
#include "tests/kit/app/LooperTestSupport.h"

namespace test {

inline void* PointerIn(const BMessage& message, const char* name)
{
	void* pointer = nullptr;
	message.FindPointer(name, &pointer);
	return pointer;
}

inline BRect RectIn(const BMessage& message, const char* name)
{
	BRect rect(-1, -1, -2, -2);
	message.FindRect(name, &rect);
	return rect;
}

class KeepingLooper : public BLooper {
public:
	KeepingLooper() : BLooper("keeping") {}

	void MessageReceived(BMessage* message) override
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fKept.push_back(*message);
	}

	// The first message with `what` (waiting for it, with the deadline); false when none came.
	bool WaitFor(uint32 what, BMessage* found)
	{
		return kit::test::WaitUntil([&] {
			std::lock_guard<std::mutex> guard(fMutex);
			for (const BMessage& message : fKept) {
				if (message.what == what) {
					*found = message;
					return true;
				}
			}
			return false;
		});
	}

	std::vector<uint32> Whats()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		std::vector<uint32> whats;
		for (const BMessage& message : fKept)
			whats.push_back(message.what);
		return whats;
	}

private:
	std::mutex fMutex;
	std::vector<BMessage> fKept;
};

}  // namespace test
