// MouseDownThread on the headless display: the pointer as the view sees it, each callback with
// the window locked, the end of tracking on release, on a moved callback's false, and without
// any callback once the window or the view is gone.
#include "sampler/MouseDownThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "kit/kernel/OS.h"
#include "tests/kit/interface/HeadlessFixture.h"

using kit::test::WaitUntil;

namespace {

// What the callbacks saw, shared with the test; the callbacks are plain functions.
struct Seen {
	std::mutex mutex;
	std::vector<BPoint> moves;           // guarded by mutex
	std::vector<uint32> buttons;         // guarded by mutex
	std::vector<BPoint> releases;        // guarded by mutex
	std::atomic<int> unlockedCalls{0};   // callbacks that found the window not locked
	std::atomic<int> calls{0};
	std::atomic<bool> keepGoing{true};
	BView* view = nullptr;

	size_t Moves()
	{
		std::lock_guard<std::mutex> guard(mutex);
		return moves.size();
	}
};

Seen* seen = nullptr;

void Check(BView* view)
{
	seen->calls++;
	if (view != seen->view || view->Window() == nullptr || !view->Window()->IsLocked())
		seen->unlockedCalls++;
}

bool Moved(BView* view, BPoint& point, uint32 buttons)
{
	Check(view);
	std::lock_guard<std::mutex> guard(seen->mutex);
	seen->moves.push_back(point);
	seen->buttons.push_back(buttons);
	return seen->keepGoing.load();
}

void Released(BView* view, BPoint& point)
{
	Check(view);
	std::lock_guard<std::mutex> guard(seen->mutex);
	seen->releases.push_back(point);
}

bool TrackerRuns()
{
	return find_thread(MouseDownThread::kName) >= 0;
}

class MouseDownThreadTest : public kit::test::HeadlessTest {
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		seen = &fSeen;
		// The view starts at (20, 10) of a window at (100, 100) of the screen.
		window = new BWindow(BRect(100, 100, 299, 199), "tracked", B_TITLED_WINDOW, 0);
		view = new BView(BRect(20, 10, 119, 59), "view", B_FOLLOW_NONE, B_WILL_DRAW);
		window->AddChild(view);
		fSeen.view = view;
		id = Show(window);
		Settle(window);
	}

	void TearDown() override
	{
		EXPECT_TRUE(WaitUntil([] { return !TrackerRuns(); }));
		if (window != nullptr && window->Lock())
			window->Quit();
		seen = nullptr;
		HeadlessTest::TearDown();
	}

	// Presses at window point `where` and starts tracking, as a MouseDown would.
	void Press(BPoint where, uint32 buttons, MouseDownThread::MovedCallback moved,
		MouseDownThread::ReleasedCallback released)
	{
		fDisplay->InjectMouseDown(id, where, buttons);
		ASSERT_TRUE(window->Lock());
		MouseDownThread::TrackMouse(view, moved, released, 1000);
		window->Unlock();
	}

	Seen fSeen;
	BWindow* window = nullptr;   // quits itself
	BView* view = nullptr;       // owned by the window
	kit::DisplayWindowId id{};
};

TEST_F(MouseDownThreadTest, FollowsThePointerInViewCoordinatesUntilReleased)
{
	Press(BPoint(30, 20), B_PRIMARY_MOUSE_BUTTON | B_TERTIARY_MOUSE_BUTTON, Moved, Released);
	ASSERT_TRUE(WaitUntil([&] { return fSeen.Moves() > 0; }));
	EXPECT_TRUE(TrackerRuns());
	fDisplay->InjectMouseMoved(id, BPoint(70, 45));
	ASSERT_TRUE(WaitUntil([&] {
		std::lock_guard<std::mutex> guard(fSeen.mutex);
		return fSeen.moves.back() == BPoint(50, 35);
	}));
	fDisplay->InjectMouseUp(id, BPoint(75, 40));
	ASSERT_TRUE(WaitUntil([&] { return !TrackerRuns(); }));
	std::lock_guard<std::mutex> guard(fSeen.mutex);
	EXPECT_EQ(fSeen.moves.front(), BPoint(10, 10));
	EXPECT_EQ(fSeen.buttons.front(), uint32(B_PRIMARY_MOUSE_BUTTON | B_TERTIARY_MOUSE_BUTTON));
	EXPECT_EQ(fSeen.releases, std::vector<BPoint>{BPoint(55, 30)});
	EXPECT_EQ(fSeen.unlockedCalls, 0);
}

TEST_F(MouseDownThreadTest, WithoutAMovedCallbackItWaitsForTheRelease)
{
	Press(BPoint(30, 20), B_SECONDARY_MOUSE_BUTTON, nullptr, Released);
	snooze(20000);
	EXPECT_TRUE(TrackerRuns());
	EXPECT_EQ(fSeen.calls, 0);
	fDisplay->InjectMouseUp(id, BPoint(30, 20));
	ASSERT_TRUE(WaitUntil([&] { return !TrackerRuns(); }));
	std::lock_guard<std::mutex> guard(fSeen.mutex);
	EXPECT_EQ(fSeen.releases, std::vector<BPoint>{BPoint(10, 10)});
}

TEST_F(MouseDownThreadTest, AMovedCallbackSayingNoEndsTrackingWithoutTheRelease)
{
	fSeen.keepGoing = false;
	Press(BPoint(30, 20), B_PRIMARY_MOUSE_BUTTON, Moved, Released);
	ASSERT_TRUE(WaitUntil([&] { return !TrackerRuns(); }));
	fDisplay->InjectMouseUp(id, BPoint(30, 20));
	snooze(20000);
	EXPECT_EQ(fSeen.Moves(), 1u);
	std::lock_guard<std::mutex> guard(fSeen.mutex);
	EXPECT_TRUE(fSeen.releases.empty());
}

TEST_F(MouseDownThreadTest, AViewThatLeftItsWindowOrAWindowGoneEndsTrackingSilently)
{
	enum class Gone { kRemoved, kDeleted, kWindowQuit };
	for (Gone gone : {Gone::kRemoved, Gone::kDeleted, Gone::kWindowQuit}) {
		SCOPED_TRACE(int(gone));
		Press(BPoint(30, 20), B_PRIMARY_MOUSE_BUTTON, Moved, Released);
		ASSERT_TRUE(WaitUntil([&] { return fSeen.Moves() > 0; }));
		// With the window locked no poll is under way: none may call back after this.
		ASSERT_TRUE(window->Lock());
		int calls = fSeen.calls;
		if (gone == Gone::kWindowQuit) {
			window->Quit();
			window = nullptr;
		} else {
			view->RemoveSelf();
			if (gone == Gone::kDeleted) {
				delete view;
				view = new BView(BRect(20, 10, 119, 59), "view", B_FOLLOW_NONE, B_WILL_DRAW);
				fSeen.view = view;
			}
			window->Unlock();
		}
		ASSERT_TRUE(WaitUntil([] { return !TrackerRuns(); }));
		EXPECT_EQ(fSeen.calls, calls);
		if (window != nullptr) {
			ASSERT_TRUE(window->Lock());
			window->AddChild(view);
			window->Unlock();
			fDisplay->InjectMouseUp(id, BPoint(30, 20));
		}
		std::lock_guard<std::mutex> guard(fSeen.mutex);
		EXPECT_TRUE(fSeen.releases.empty());
		fSeen.moves.clear();
	}
}

}  // namespace
