// BWindow on the headless display: the frame's inclusive edges, mouse messages (where,
// buttons, clicks), transit codes, keys and shortcuts, user resizes within the size limits,
// pulse, closing, minimizing, archiving, the application's window list, and quitting them all.
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "kit/app/Application.h"
#include "kit/support/Archivable.h"
#include "tests/kit/interface/HeadlessFixture.h"
#include "tests/support/TempDir.h"

namespace kit::test {
namespace {

using WindowTest = HeadlessTest;

struct MouseRecord {
	uint32 what;
	BPoint where;
	int32 buttons;
	int32 clicks;
	uint32 transit;
};

// Records mouse and key hooks with what the window's current message said.
class InputView : public BView {
public:
	InputView(BRect frame, const char* name) : BView(frame, name, B_FOLLOW_NONE, B_WILL_DRAW) {}

	void MouseDown(BPoint where) override { Record(B_MOUSE_DOWN, where, 0); }
	void MouseUp(BPoint where) override { Record(B_MOUSE_UP, where, 0); }
	void MouseMoved(BPoint where, uint32 transit, const BMessage*) override
	{
		Record(B_MOUSE_MOVED, where, transit);
	}
	void KeyDown(const char* bytes, int32 numBytes) override
	{
		std::lock_guard<std::mutex> guard(fMutex);
		keys.emplace_back(bytes, size_t(numBytes));
	}
	void Pulse() override { pulses++; }

	std::vector<MouseRecord> Mouse()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		return fMouse;
	}
	std::vector<std::string> Keys()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		return keys;
	}

	std::atomic<int32> pulses{0};

private:
	void Record(uint32 what, BPoint where, uint32 transit)
	{
		BMessage* current = Window()->CurrentMessage();
		MouseRecord record{what, where, current->GetInt32("buttons", -1),
			current->GetInt32("clicks", -1), transit};
		std::lock_guard<std::mutex> guard(fMutex);
		fMouse.push_back(record);
	}

	std::mutex fMutex;
	std::vector<MouseRecord> fMouse;
	std::vector<std::string> keys;
};

TEST_F(WindowTest, FrameEdgesAreInclusive)
{
	auto* window = new BWindow(BRect(38, 222, 38 + 384, 222 + 207), "Kez", B_TITLED_WINDOW,
		B_ASYNCHRONOUS_CONTROLS);
	DisplayWindowId id = Show(window);
	ASSERT_NE(id, kNoDisplayWindow);
	EXPECT_EQ(fDisplay->Frame(id), BRect(38, 222, 422, 429));
	EXPECT_EQ(fDisplay->Title(id), "Kez");
	EXPECT_TRUE(fDisplay->IsShown(id));
	int32 width = 0;
	int32 height = 0;
	fDisplay->Pixels(id, &width, &height);
	EXPECT_EQ(width, 385);
	EXPECT_EQ(height, 208);
	EXPECT_EQ(window->Bounds(), BRect(0, 0, 384, 207));
}

TEST_F(WindowTest, MouseMessagesCarryWhereButtonsAndClicks)
{
	auto* window = new BWindow(BRect(100, 100, 199, 199), "mouse", B_TITLED_WINDOW, 0);
	auto* view = new InputView(BRect(20, 30, 69, 79), "input");
	window->AddChild(view);
	DisplayWindowId id = Show(window);

	struct Press {
		BPoint where;
		uint32 buttons;
		bigtime_t when;
		int32 clicks;
	};
	const Press presses[] = {
		{BPoint(25, 35), B_PRIMARY_MOUSE_BUTTON, 1000000, 1},
		{BPoint(26, 35), B_PRIMARY_MOUSE_BUTTON, 1200000, 2},    // double click
		{BPoint(26, 36), B_PRIMARY_MOUSE_BUTTON, 1400000, 3},
		{BPoint(60, 70), B_PRIMARY_MOUSE_BUTTON, 1500000, 1},    // too far away
		{BPoint(60, 70), B_SECONDARY_MOUSE_BUTTON, 1600000, 1},  // another button
		{BPoint(60, 70), B_SECONDARY_MOUSE_BUTTON, 2500000, 1},  // too late
	};
	for (const Press& press : presses) {
		fDisplay->InjectMouseDown(id, press.where, press.buttons, 0, press.when);
		fDisplay->InjectMouseUp(id, press.where, 0, press.when + 1000);
	}
	Settle(window);
	std::vector<MouseRecord> records = view->Mouse();
	ASSERT_EQ(records.size(), 2 * std::size(presses));
	for (size_t i = 0; i < std::size(presses); i++) {
		const MouseRecord& down = records[2 * i];
		EXPECT_EQ(down.what, uint32(B_MOUSE_DOWN));
		EXPECT_EQ(down.where, presses[i].where - BPoint(20, 30)) << i;
		EXPECT_EQ(down.buttons, int32(presses[i].buttons)) << i;
		EXPECT_EQ(down.clicks, presses[i].clicks) << i;
		EXPECT_EQ(records[2 * i + 1].what, uint32(B_MOUSE_UP));
	}

	// GetMouse, from any thread holding the lock, in view coordinates.
	fDisplay->InjectMouseDown(id, BPoint(30, 40), B_SECONDARY_MOUSE_BUTTON);
	Settle(window);
	BPoint where;
	uint32 buttons = 0;
	ASSERT_TRUE(view->LockLooper());
	view->GetMouse(&where, &buttons);
	view->UnlockLooper();
	EXPECT_EQ(where, BPoint(10, 10));
	EXPECT_EQ(buttons, uint32(B_SECONDARY_MOUSE_BUTTON));
}

TEST_F(WindowTest, TransitCodesAndPointerGrab)
{
	auto* window = new BWindow(BRect(0, 0, 99, 99), "transit", B_TITLED_WINDOW, 0);
	auto* left = new InputView(BRect(0, 0, 49, 99), "left");
	auto* right = new InputView(BRect(50, 0, 99, 99), "right");
	window->AddChild(left);
	window->AddChild(right);
	DisplayWindowId id = Show(window);

	fDisplay->InjectMouseMoved(id, BPoint(10, 10));
	fDisplay->InjectMouseMoved(id, BPoint(20, 10));
	fDisplay->InjectMouseMoved(id, BPoint(60, 10));
	// A press in the right view keeps the pointer there while it leaves and comes back.
	fDisplay->InjectMouseDown(id, BPoint(60, 10), B_PRIMARY_MOUSE_BUTTON);
	fDisplay->InjectMouseMoved(id, BPoint(30, 10));
	fDisplay->InjectMouseMoved(id, BPoint(20, 10));
	fDisplay->InjectMouseMoved(id, BPoint(70, 10));
	fDisplay->InjectMouseMoved(id, BPoint(30, 10));
	fDisplay->InjectMouseUp(id, BPoint(30, 10));
	Settle(window);

	std::vector<uint32> leftTransits;
	for (const MouseRecord& record : left->Mouse())
		leftTransits.push_back(record.transit);
	EXPECT_EQ(leftTransits, (std::vector<uint32>{B_ENTERED_VIEW, B_INSIDE_VIEW, B_EXITED_VIEW}));

	std::vector<MouseRecord> rightRecords = right->Mouse();
	ASSERT_EQ(rightRecords.size(), 7u);
	const uint32 expected[] = {B_ENTERED_VIEW, 0, B_EXITED_VIEW, B_OUTSIDE_VIEW,
		B_ENTERED_VIEW, B_EXITED_VIEW, 0};
	for (size_t i = 0; i < rightRecords.size(); i++) {
		if (rightRecords[i].what == B_MOUSE_MOVED) {
			EXPECT_EQ(rightRecords[i].transit, expected[i]) << i;
		}
	}
	EXPECT_EQ(rightRecords[1].what, uint32(B_MOUSE_DOWN));
	// The release outside still went to the grabbing view, in its coordinates.
	EXPECT_EQ(rightRecords[6].what, uint32(B_MOUSE_UP));
	EXPECT_EQ(rightRecords[6].where, BPoint(-20, 10));
}

class ShortcutWindow : public BWindow {
public:
	ShortcutWindow() : BWindow(BRect(0, 0, 99, 99), "keys", B_TITLED_WINDOW, 0) {}
	void MessageReceived(BMessage* message) override
	{
		if (message->what == 'shrt')
			shortcuts++;
		else
			BWindow::MessageReceived(message);
	}
	std::atomic<int32> shortcuts{0};
};

TEST_F(WindowTest, KeysGoToTheFocusViewAndShortcutsFirst)
{
	auto* window = new ShortcutWindow;
	auto* first = new InputView(BRect(0, 0, 49, 49), "first");
	auto* second = new InputView(BRect(50, 0, 99, 49), "second");
	window->AddChild(first);
	window->AddChild(second);
	window->AddShortcut('K', 0, new BMessage('shrt'));
	DisplayWindowId id = Show(window);

	fDisplay->InjectKey(id, "a");   // no focus yet: nobody hears it
	Settle(window);
	ASSERT_TRUE(window->Lock());
	second->MakeFocus();
	EXPECT_TRUE(second->IsFocus());
	window->Unlock();
	fDisplay->InjectKey(id, "\xc3\xa9");   // UTF-8 e acute
	fDisplay->InjectKey(id, "k", B_COMMAND_KEY | B_CONTROL_KEY);
	fDisplay->InjectKey(id, "\x0b", B_COMMAND_KEY | B_CONTROL_KEY);   // Ctrl+K as a control byte
	fDisplay->InjectKey(id, "k", B_COMMAND_KEY | B_SHIFT_KEY);          // other modifiers
	Settle(window);

	EXPECT_TRUE(first->Keys().empty());
	EXPECT_EQ(second->Keys(), (std::vector<std::string>{"\xc3\xa9", "k"}));
	EXPECT_EQ(window->shortcuts.load(), 2);

	// Removing the focus view clears the focus.
	ASSERT_TRUE(window->Lock());
	window->RemoveChild(second);
	EXPECT_EQ(window->CurrentFocus(), nullptr);
	window->Unlock();
	delete second;
}

class ResizeWindow : public BWindow {
public:
	ResizeWindow() : BWindow(BRect(10, 10, 109, 109), "resize", B_TITLED_WINDOW, 0) {}
	void FrameResized(float width, float height) override
	{
		std::lock_guard<std::mutex> guard(mutex);
		sizes.emplace_back(width, height);
	}
	std::mutex mutex;
	std::vector<BPoint> sizes;
};

TEST_F(WindowTest, UserResizeFollowsTheLimitsAndReachesTheViews)
{
	auto* window = new ResizeWindow;
	auto* view = new PaintView(BRect(0, 0, 99, 99), "all", kBlue, B_FOLLOW_ALL);
	window->AddChild(view);
	window->SetSizeLimits(50, 300, 50, 200);
	DisplayWindowId id = Show(window);
	ASSERT_TRUE(WaitForColor(id, 99, 99, kBlue));

	fDisplay->InjectFrame(id, BRect(20, 30, 20 + 500, 30 + 150));
	Settle(window);
	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(window->Frame(), BRect(20, 30, 320, 180));   // width clamped to 300
	EXPECT_EQ(view->Frame(), BRect(0, 0, 300, 150));
	window->Unlock();
	{
		std::lock_guard<std::mutex> guard(window->mutex);
		ASSERT_EQ(window->sizes.size(), 1u);
		EXPECT_EQ(window->sizes[0], BPoint(300, 150));
	}
	EXPECT_TRUE(WaitForColor(id, 300, 150, kBlue));

	// The program's own resize is reported too, once.
	ASSERT_TRUE(window->Lock());
	window->ResizeTo(120, 80);
	window->Unlock();
	Settle(window);
	EXPECT_EQ(fDisplay->Frame(id), BRect(20, 30, 140, 110));
	ASSERT_TRUE(window->Lock());
	window->MoveTo(200, 100);
	window->Unlock();
	EXPECT_EQ(fDisplay->Frame(id), BRect(200, 100, 320, 180));
	std::lock_guard<std::mutex> guard(window->mutex);
	EXPECT_EQ(window->sizes.size(), 2u);
}

TEST_F(WindowTest, PulseReachesViewsThatNeedIt)
{
	auto* window = new BWindow(BRect(0, 0, 49, 49), "pulse", B_TITLED_WINDOW, 0);
	auto* ticking = new InputView(BRect(0, 0, 9, 9), "ticking");
	auto* quiet = new InputView(BRect(10, 0, 19, 9), "quiet");
	ticking->SetFlags(ticking->Flags() | B_PULSE_NEEDED);
	window->AddChild(ticking);
	window->AddChild(quiet);
	window->SetPulseRate(10000);
	Show(window);
	EXPECT_TRUE(WaitUntil([&] { return ticking->pulses.load() >= 3; }));
	EXPECT_EQ(quiet->pulses.load(), 0);

	// With the only pulsing view taken away the window's thread sleeps; attached again, it
	// pulses again.
	auto wakeups = [&] {
		std::ifstream status("/proc/self/task/" + std::to_string(window->Thread()) + "/status");
		for (std::string line; std::getline(status, line);) {
			if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
				return std::stol(line.substr(line.find(':') + 1));
		}
		return -1L;
	};
	ASSERT_TRUE(window->Lock());
	ticking->RemoveSelf();
	window->Unlock();
	std::this_thread::sleep_for(std::chrono::milliseconds(50));
	long before = wakeups();
	ASSERT_GE(before, 0);
	std::this_thread::sleep_for(std::chrono::milliseconds(300));
	EXPECT_LE(wakeups() - before, 3) << "woken at the pulse rate of 10 ms for no view";
	int32 pulses = ticking->pulses.load();
	ASSERT_TRUE(window->Lock());
	window->AddChild(ticking);
	window->Unlock();
	EXPECT_TRUE(WaitUntil([&] { return ticking->pulses.load() >= pulses + 3; }));
}

class ClosingWindow : public BWindow {
public:
	// `deleted` and `asked` belong to the test and outlive the window.
	ClosingWindow(Gate* deleted, bool agree, std::atomic<int32>* asked)
		: BWindow(BRect(0, 0, 49, 49), "closing", B_TITLED_WINDOW, 0), fDeleted(deleted),
		  fAgree(agree), fAsked(asked) {}
	~ClosingWindow() override { fDeleted->Open(); }
	bool QuitRequested() override
	{
		(*fAsked)++;
		return fAgree;
	}

private:
	Gate* fDeleted;
	bool fAgree;
	std::atomic<int32>* fAsked;
};

TEST_F(WindowTest, CloseButtonAsksQuitRequested)
{
	Gate keptDeleted;
	std::atomic<int32> keptAsked{0};
	auto* kept = new ClosingWindow(&keptDeleted, false, &keptAsked);
	DisplayWindowId keptId = Show(kept);
	fDisplay->InjectClose(keptId);
	ASSERT_TRUE(WaitUntil([&] { return keptAsked.load() == 1; }));
	EXPECT_TRUE(fDisplay->IsShown(keptId));
	ASSERT_TRUE(kept->Lock());
	kept->Quit();   // returns once the window's thread has ended
	EXPECT_TRUE(keptDeleted.Wait());

	Gate deleted;
	std::atomic<int32> asked{0};
	auto* closing = new ClosingWindow(&deleted, true, &asked);
	DisplayWindowId id = Show(closing);
	fDisplay->InjectClose(id);
	EXPECT_TRUE(deleted.Wait());
	EXPECT_EQ(asked.load(), 1);
	EXPECT_TRUE(WaitUntil([&] { return fDisplay->Frame(id) == BRect(); }));   // destroyed
}

// A window that, as it goes, tells another to quit and waits until that one's loop has ended
// (as a chart takes its settings window along), and one slow to delete itself.
class LeadingWindow : public BWindow {
public:
	LeadingWindow() : BWindow(BRect(0, 0, 49, 49), "leading", B_TITLED_WINDOW, 0) {}
	~LeadingWindow() override
	{
		follower.SendMessage(B_QUIT_REQUESTED);
		EXPECT_TRUE(WaitUntil([&] { return !follower.IsValid(); }));
	}

	BMessenger follower;
};

// Its view is slow to delete: the window is off the window list by then.
class SlowView : public BView {
public:
	SlowView(Gate* release, std::atomic<bool>* deleted)
		: BView(BRect(0, 0, 9, 9), "slow", B_FOLLOW_NONE, 0), fRelease(release),
		  fDeleted(deleted) {}
	~SlowView() override
	{
		fRelease->Wait();
		*fDeleted = true;
	}

private:
	Gate* fRelease;
	std::atomic<bool>* fDeleted;
};

class SlowWindow : public BWindow {
public:
	// `release`, `deleted` and `blocked` belong to the test and outlive the window; 'blok'
	// holds the window's thread until `release` opens.
	SlowWindow(Gate* release, std::atomic<bool>* deleted, Gate* blocked = nullptr)
		: BWindow(BRect(60, 0, 109, 49), "slow", B_TITLED_WINDOW, 0), fRelease(release),
		  fBlocked(blocked)
	{
		AddChild(new SlowView(release, deleted));
	}
	void MessageReceived(BMessage* message) override
	{
		if (message->what == 'blok') {
			fBlocked->Open();
			fRelease->Wait();
		} else {
			BWindow::MessageReceived(message);
		}
	}

private:
	Gate* fRelease;
	Gate* fBlocked;
};

TEST_F(WindowTest, QuitAllWindowsWaitsForWindowsThatQuitThemselves)
{
	Gate release;
	std::atomic<bool> deleted{false};
	// The leading window comes first in the window list, so it is quit first.
	auto* leading = new LeadingWindow();
	auto* slow = new SlowWindow(&release, &deleted);
	leading->follower = BMessenger(slow);
	Show(slow);
	Show(leading);
	std::thread opener([&] {
		std::this_thread::sleep_for(std::chrono::milliseconds(200));
		release.Open();
	});
	EXPECT_TRUE(QuitAllWindows(5000000));
	// Gone from the list is not enough: the slow window's thread has finished deleting it.
	EXPECT_TRUE(deleted.load());
	EXPECT_TRUE(WindowPrivate::AllWindows().empty());
	EXPECT_TRUE(fDisplay->Windows().empty());
	opener.join();
}

TEST_F(WindowTest, QuitAllWindowsGivesUpOnAStuckWindowAtTheDeadline)
{
	Gate release, blocked;
	std::atomic<bool> deleted{false};
	auto* stuck = new SlowWindow(&release, &deleted, &blocked);
	Show(stuck);
	stuck->PostMessage('blok');
	ASSERT_TRUE(blocked.Wait());
	bigtime_t start = system_time();
	EXPECT_FALSE(QuitAllWindows(100000));
	EXPECT_LT(system_time() - start, 2000000);
	EXPECT_FALSE(deleted.load());
	release.Open();
	EXPECT_TRUE(QuitAllWindows(5000000));
	EXPECT_TRUE(deleted.load());
}

TEST_F(WindowTest, MinimizeBeforeShowAndHideNesting)
{
	auto* window = new BWindow(BRect(0, 0, 49, 49), "mini", B_TITLED_WINDOW, 0);
	window->Minimize(true);
	DisplayWindowId id = Show(window);
	EXPECT_TRUE(fDisplay->IsMinimized(id));
	ASSERT_TRUE(window->Lock());
	EXPECT_TRUE(window->IsMinimized());
	window->Activate();   // restores
	window->Hide();
	window->Hide();
	window->Show();
	EXPECT_TRUE(window->IsHidden());
	EXPECT_FALSE(fDisplay->IsShown(id));
	window->Show();
	EXPECT_FALSE(window->IsHidden());
	window->Unlock();
	EXPECT_TRUE(fDisplay->IsShown(id));
	EXPECT_FALSE(fDisplay->IsMinimized(id));
	Settle(window);
	ASSERT_TRUE(window->Lock());
	EXPECT_FALSE(window->IsMinimized());
	EXPECT_TRUE(window->IsActive());
	window->Unlock();
}

TEST_F(WindowTest, ArchiveRoundTripAndHostileArchives)
{
	auto* window = new BWindow(BRect(10, 20, 310, 220), "Chart preferences",
		B_FLOATING_WINDOW_LOOK, B_MODAL_APP_WINDOW_FEEL, B_NOT_ZOOMABLE | B_NOT_RESIZABLE);
	window->SetSizeLimits(100, 4000, 80, 3000);
	window->AddChild(new BView(BRect(0, 0, 9, 9), "inside", B_FOLLOW_ALL, B_WILL_DRAW));
	BMessage archive;
	ASSERT_EQ(window->Archive(&archive, true), B_OK);
	window->Quit();
	EXPECT_STREQ(archive.GetString("class", ""), "BWindow");

	std::unique_ptr<BArchivable> object(instantiate_object(&archive));
	auto* restored = dynamic_cast<BWindow*>(object.release());
	ASSERT_NE(restored, nullptr);
	EXPECT_EQ(restored->Frame(), BRect(10, 20, 310, 220));
	EXPECT_STREQ(restored->Title(), "Chart preferences");
	EXPECT_EQ(restored->Look(), B_FLOATING_WINDOW_LOOK);
	EXPECT_EQ(restored->Feel(), B_MODAL_APP_WINDOW_FEEL);
	EXPECT_EQ(restored->Flags(), uint32(B_NOT_ZOOMABLE | B_NOT_RESIZABLE));
	float limits[4];
	restored->GetSizeLimits(&limits[0], &limits[1], &limits[2], &limits[3]);
	EXPECT_EQ(limits[0], 100);
	EXPECT_EQ(limits[1], 4000);
	EXPECT_EQ(limits[2], 80);
	EXPECT_EQ(limits[3], 3000);
	ASSERT_NE(restored->FindView("inside"), nullptr);
	restored->Quit();

	BMessage hostile;
	hostile.AddString("class", "BWindow");
	hostile.AddRect("_frame", BRect(0, 0, 1e9f, -5));
	hostile.AddInt32("_wlook", 12345);
	hostile.AddInt32("_wfeel", -7);
	for (float limit : {NAN, -1.0f, INFINITY, 1e12f})
		hostile.AddFloat("_sizel", limit);
	object.reset(instantiate_object(&hostile));
	auto* clamped = dynamic_cast<BWindow*>(object.release());
	ASSERT_NE(clamped, nullptr);
	EXPECT_LE(clamped->Frame().Width(), 16384);
	EXPECT_GE(clamped->Frame().Height(), 0);
	EXPECT_EQ(clamped->Look(), B_TITLED_WINDOW_LOOK);
	EXPECT_EQ(clamped->Feel(), B_NORMAL_WINDOW_FEEL);
	clamped->GetSizeLimits(&limits[0], &limits[1], &limits[2], &limits[3]);
	for (float limit : limits)
		EXPECT_TRUE(limit >= 0 && limit <= 16384);
	clamped->Quit();
}

// The display is 800 x 600: a window from an archive opens no larger, whatever its frame and
// its smallest size say, and keeps the largest size it was given.
TEST_F(WindowTest, ArchivedWindowsOpenNoLargerThanTheScreen)
{
	struct Case {
		const char* what;
		BRect frame;
		std::vector<float> limits;   // min width, max width, min height, max height
	} cases[] = {
		{"absurd frame", BRect(-5e37f, -2.7e36f, 512, 429), {}},
		{"larger than the screen", BRect(10, 20, 2009, 1519), {100, 4000, 80, 3000}},
		{"smallest size past the screen", BRect(0, 0, 99, 99), {16384, 16384, 9000, 16384}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		BMessage archive;
		archive.AddString("class", "BWindow");
		archive.AddRect("_frame", c.frame);
		for (float limit : c.limits)
			archive.AddFloat("_sizel", limit);
		std::unique_ptr<BArchivable> object(instantiate_object(&archive));
		auto* window = dynamic_cast<BWindow*>(object.release());
		ASSERT_NE(window, nullptr);
		EXPECT_LE(window->Frame().Width(), 799);
		EXPECT_LE(window->Frame().Height(), 599);
		float limits[4];
		window->GetSizeLimits(&limits[0], &limits[1], &limits[2], &limits[3]);
		EXPECT_LE(limits[0], 799);
		EXPECT_LE(limits[2], 599);
		EXPECT_EQ(limits[1], c.limits.empty() ? 16384 : c.limits[1]);
		EXPECT_EQ(limits[3], c.limits.empty() ? 16384 : c.limits[3]);
		window->Quit();
	}
}

// The application: its window list, a lost display quitting it, and its windows quitting
// with it.
class WindowApp : public BApplication {
public:
	WindowApp() : BApplication("application/x-vnd.kez-window-test") {}
	void ReadyToRun() override
	{
		window = new ClosingWindow(&windowDeleted, true, &asked);
		window->Show();
		counted = CountWindows();
		first = WindowAt(0);
		// The display goes away from another thread, as the X connection would.
		kit::HeadlessDisplay* display = headless;
		injector = std::thread([display] { display->InjectDisplayLost(); });
	}
	HeadlessDisplay* headless = nullptr;
	std::thread injector;
	ClosingWindow* window = nullptr;
	BWindow* first = nullptr;
	int32 counted = 0;
	Gate windowDeleted;
	std::atomic<int32> asked{0};
};

TEST_F(WindowTest, LostDisplayQuitsTheApplicationAndItsWindows)
{
	auto app = std::make_unique<WindowApp>();
	app->headless = fDisplay;
	app->Run();
	app->injector.join();
	EXPECT_EQ(app->counted, 1);
	EXPECT_EQ(app->first, app->window);
	EXPECT_TRUE(app->windowDeleted.Wait());
	EXPECT_EQ(app->asked.load(), 0);   // quit by the application, not asked
	EXPECT_EQ(app->CountWindows(), 0);
}

TEST_F(WindowTest, ScreenshotOfViewsAndText)
{
	auto* window = new BWindow(BRect(0, 0, 239, 99), "screenshot", B_TITLED_WINDOW, 0);
	auto* panel = new PaintView(BRect(0, 0, 239, 99), "panel", ui_color(B_PANEL_BACKGROUND_COLOR),
		B_FOLLOW_ALL);
	panel->onDraw = [](BView* view, BRect) {
		view->SetHighColor(0, 0, 0);
		view->SetLowColor(ui_color(B_PANEL_BACKGROUND_COLOR));
		view->DrawString("Kez: CPU 42%", BPoint(10, 20));
		view->StrokeRect(BRect(5, 5, 234, 94));
	};
	auto* chart = new PaintView(BRect(10, 30, 229, 89), "chart", make_color(0, 0, 48));
	chart->onDraw = [](BView* view, BRect) {
		view->SetHighColor(0, 0, 48);
		view->FillRect(view->Bounds());
		view->SetHighColor(kGreen);
		for (int x = 0; x < 219; x += 3)
			view->StrokeLine(BPoint(x, 59 - (x * 7) % 50), BPoint(x + 3, 59 - ((x + 3) * 7) % 50));
		view->SetHighColor(kYellow);
		view->SetLowColor(0, 0, 48);
		view->DrawString("load", BPoint(180, 14));
	};
	panel->AddChild(chart);
	window->AddChild(panel);
	DisplayWindowId id = Show(window);
	ASSERT_TRUE(WaitUntil([&] { return !chart->Updates().empty(); }));
	Settle(window);

	// KEZ_SCREENSHOT_DIR keeps the picture for a person to look at.
	TempDir temp;
	const char* directory = getenv("KEZ_SCREENSHOT_DIR");
	std::string path = (directory != nullptr ? std::string(directory) : temp.Path())
		+ "/kez-headless-window.png";
	ASSERT_EQ(fDisplay->SavePng(id, path.c_str()), B_OK);
	EXPECT_EQ(At(id, 5, 5), make_color(0, 0, 0));
	EXPECT_EQ(At(id, 10, 30), make_color(0, 0, 48));
}

}  // namespace
}  // namespace kit::test
