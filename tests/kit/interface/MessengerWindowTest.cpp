// BMessenger::LockTarget on windows and views from other threads: a target removed from its
// window or a window that quit fails the lock and never touches freed memory (ASan watches).
#include <thread>

#include "tests/kit/interface/HeadlessFixture.h"

namespace kit::test {
namespace {

using MessengerWindowTest = HeadlessTest;

TEST_F(MessengerWindowTest, LockTargetFailsSafelyOnceTheViewOrWindowIsGone)
{
	auto* window = new BWindow(BRect(10, 10, 109, 109), "W", B_TITLED_WINDOW, 0);
	auto* kept = new BView(BRect(0, 0, 9, 9), "kept", B_FOLLOW_NONE, 0);
	auto* removed = new BView(BRect(10, 0, 19, 9), "removed", B_FOLLOW_NONE, 0);
	window->AddChild(kept);
	window->AddChild(removed);
	Show(window);
	BMessenger toWindow(window);
	BMessenger toKept(kept);
	BMessenger toRemoved(removed);

	// Another thread locks through the view's messenger, the way a settings window does.
	bool locked = false;
	std::thread([&] {
		locked = toKept.LockTarget();
		if (locked)
			window->Unlock();
	}).join();
	EXPECT_TRUE(locked);

	ASSERT_TRUE(window->Lock());
	window->RemoveChild(removed);
	window->Unlock();
	delete removed;
	std::thread([&] { locked = toRemoved.LockTarget(); }).join();
	EXPECT_FALSE(locked);

	// A thread that keeps trying while the window quits gets either the lock (and the window
	// is still whole) or false, never a dangling window.
	std::atomic<bool> stop{false};
	std::atomic<int32> failures{0};
	std::thread hammer([&] {
		while (!stop) {
			BLooper* looper = nullptr;
			if (toKept.LockTarget()) {
				EXPECT_NE(toKept.Target(&looper), nullptr);
				looper->Unlock();
			} else {
				failures++;
			}
		}
	});
	ASSERT_TRUE(window->Lock());
	window->Quit();
	EXPECT_TRUE(WaitUntil([&] { return failures > 0; }));
	stop = true;
	hammer.join();
	EXPECT_FALSE(toWindow.LockTarget());
	EXPECT_FALSE(toKept.LockTarget());
	EXPECT_EQ(toWindow.LockTargetWithTimeout(0), B_BAD_VALUE);
}

}  // namespace
}  // namespace kit::test
