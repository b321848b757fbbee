// KezApp's message handlers and life, with its loop running in the test thread on a headless
// display while a script in another thread speaks to it as clients do: subscriptions and
// their replies (also before the sampler exists), the setters, the minimized start, the
// uptime table's load, and the quit that stores the sampler's settings.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/Globals.h"
#include "app/KezApp.h"
#include "app/KezMessages.h"
#include "charts/ChartView.h"
#include "kit/app/Delivery.h"
#include "kit/app/MessageAddress.h"
#include "kit/display/headless/HeadlessDisplay.h"
#include "kit/interface/TabView.h"
#include "kit/interface/Window.h"
#include "prefs/Preferences.h"
#include "sampler/Sysinfo.h"
#include "windows/MainWindow.h"
#include "windows/SmartWindow.h"
#include "tests/kit/app/LooperTestSupport.h"
#include "tests/app/KezAppFixture.h"
#include "tests/sampler/RecordingTransport.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

using kit::test::Recorder;
using kit::test::RecordingLooper;
using kit::test::WaitUntil;

namespace {

constexpr uint32 kDone = 0;
constexpr uint32 kFailed = 0xFFFFFFFF;
constexpr bigtime_t kTimeout = 5000000;

BMessage Subscription(uint32 what, const BMessenger* subscriber)
{
	BMessage request(what);
	if (subscriber != nullptr)
		request.AddMessenger("Messenger", *subscriber);
	return request;
}

// The what code of the reply to `request`, sent as a detached chart sends it.
uint32 Ask(BMessage request)
{
	BMessage reply;
	status_t status = be_app_messenger.SendMessage(&request, &reply, kTimeout, kTimeout);
	EXPECT_EQ(status, B_OK);
	return status == B_OK ? reply.what : B_NO_REPLY;
}

// A running looper standing for a subscriber (a chart); it also takes replies.
class Client {
public:
	Client() : looper(new RecordingLooper(recorder)) { looper->Run(); }
	~Client()
	{
		looper->Lock();
		looper->Quit();
	}
	BMessenger Messenger() const { return BMessenger(looper); }
	std::vector<uint32> Whats()
	{
		std::vector<uint32> whats;
		for (const auto& delivery : recorder.Deliveries()) {
			if (delivery.what != MSG_SAMPLE)
				whats.push_back(delivery.what);
		}
		return whats;
	}
	bool WaitForReplies(size_t count)
	{
		return WaitUntil([&] { return Whats().size() >= count; });
	}

private:
	Recorder recorder;
	RecordingLooper* looper;
};

class KezAppTest : public KezAppFixture {
protected:
	// The charts of the application's own windows: each is a subscriber of its sampler too.
	int32 OwnCharts()
	{
		int32 charts = 0;
		std::function<void(BView*)> count = [&](BView* view) {
			if (dynamic_cast<ChartView*>(view) != nullptr)
				charts++;
			for (int32 i = 0; i < view->CountChildren(); i++)
				count(view->ChildAt(i));
		};
		for (int32 i = 0; i < app->CountWindows(); i++) {
			BWindow* window = app->WindowAt(i);
			if (window == nullptr || !window->Lock())
				continue;
			for (int32 j = 0; j < window->CountChildren(); j++)
				count(window->ChildAt(j));
			window->Unlock();
		}
		return charts;
	}
};

}  // namespace

TEST_F(KezAppTest, SubscriptionsAreAnsweredAndKeepOneEntryPerTarget)
{
	Client chart, other;
	BMessenger subscriber = chart.Messenger();
	BMessenger gone;
	{
		Client quitted;
		gone = quitted.Messenger();
	}
	ASSERT_TRUE(WaitUntil([&] { return !gone.IsValid(); }));
	RunWith([&] {
		const int32 charts = OwnCharts();
		EXPECT_EQ(app->sysinfo->CountMessengers(), charts);
		EXPECT_EQ(Ask(Subscription(MSG_ADD_MESSENGER, &subscriber)), kDone);
		EXPECT_EQ(Ask(Subscription(MSG_ADD_MESSENGER, &subscriber)), kDone) << "a duplicate";
		EXPECT_EQ(app->sysinfo->CountMessengers(), charts + 1);
		EXPECT_EQ(Ask(Subscription(MSG_ADD_MESSENGER, nullptr)), kFailed);
		EXPECT_EQ(Ask(Subscription(MSG_REMOVE_MESSENGER, nullptr)), kFailed);
		EXPECT_EQ(Ask(Subscription(MSG_ADD_MESSENGER, &gone)), kFailed) << "a gone target";

		BMessenger unknown = other.Messenger();
		EXPECT_EQ(Ask(Subscription(MSG_REMOVE_MESSENGER, &unknown)), kDone);
		EXPECT_EQ(app->sysinfo->CountMessengers(), charts + 1);
		EXPECT_EQ(Ask(Subscription(MSG_REMOVE_MESSENGER, &subscriber)), kDone);
		EXPECT_EQ(app->sysinfo->CountMessengers(), charts);
	});
}

TEST_F(KezAppTest, AProcessBeyondItsShareOfSubscribersIsRefusedAndRepliesNeverWait)
{
	auto transport = std::make_shared<test::RecordingTransport>();
	kit::SetRemoteTransport(transport);
	const team_id peer = getpid() + 100000;
	RunWith([&] {
		for (int32 i = 0; i < Sysinfo::kMaxSubscribersPerTeam; i++) {
			BMessenger remote = test::RemoteMessenger(i, peer);
			ASSERT_EQ(Ask(Subscription(MSG_ADD_MESSENGER, &remote)), kDone) << i;
		}
		BMessenger oneMore = test::RemoteMessenger(Sysinfo::kMaxSubscribersPerTeam, peer);
		EXPECT_EQ(Ask(Subscription(MSG_ADD_MESSENGER, &oneMore)), kFailed);

		// A request from another process: its reply goes through the transport, which is
		// never asked to wait for room.
		BMessage request = Subscription(MSG_REMOVE_MESSENGER, &oneMore);
		be_app_messenger.SendMessage(&request, test::RemoteMessenger(1, peer));
		Settle();
		std::vector<BMessage> sent = transport->Received();
		std::lock_guard<std::mutex> guard(transport->mutex);
		int replies = 0;
		for (size_t i = 0; i < sent.size(); i++) {
			if (sent[i].IsReply()) {
				replies++;
				EXPECT_EQ(sent[i].what, kDone);
				EXPECT_EQ(transport->timeouts[i], 0);
			}
		}
		EXPECT_EQ(replies, 1);
	});
	kit::SetRemoteTransport(nullptr);
}

// Another process speaks only for itself: a request naming one of Kez's own charts, or a
// subscriber of a third process, would let any process stop or redirect their samples.
TEST_F(KezAppTest, ARequestFromAnotherProcessNamesOnlyItsOwnSubscribers)
{
	auto transport = std::make_shared<test::RecordingTransport>();
	kit::SetRemoteTransport(transport);
	const team_id peer = getpid() + 100000;
	Client chart;
	RunWith([&] {
		BMessenger ours = chart.Messenger();
		BMessenger third = test::RemoteMessenger(3, getpid() + 200000);
		BMessenger own = test::RemoteMessenger(3, peer);
		BMessenger elsewhere = test::RemoteMessenger(4, getpid() + 200000);
		ASSERT_EQ(Ask(Subscription(MSG_ADD_MESSENGER, &ours)), kDone);
		ASSERT_EQ(Ask(Subscription(MSG_ADD_MESSENGER, &third)), kDone);
		const int32 before = app->sysinfo->CountMessengers();
		// As the transport hands over a request from `peer`.
		auto fromPeer = [&](uint32 what, const BMessenger& subscriber) {
			BMessage request = Subscription(what, &subscriber);
			kit::MessageHeader& header = kit::MessagePrivate::Header(request);
			header.isRemote = true;
			header.sourceTeam = peer;
			header.replyTo = kit::MessengerPrivate::GetAddress(test::RemoteMessenger(1, peer));
			ASSERT_EQ(kit::Deliver(kit::MessengerPrivate::GetAddress(be_app_messenger), request,
				kTimeout), B_OK);
			Settle();
		};
		struct Case {
			const char* name;
			uint32 what;
			const BMessenger& subscriber;
			uint32 answer;
			int32 change;
		} cases[] = {
			{"removing a chart of Kez's", MSG_REMOVE_MESSENGER, ours, kFailed, 0},
			{"removing another process's subscriber", MSG_REMOVE_MESSENGER, third, kFailed, 0},
			{"adding a subscriber for another process", MSG_ADD_MESSENGER, elsewhere, kFailed, 0},
			{"adding its own", MSG_ADD_MESSENGER, own, kDone, 1},
			{"removing its own", MSG_REMOVE_MESSENGER, own, kDone, 0},
		};
		size_t replies = 0;
		for (const Case& c : cases) {
			SCOPED_TRACE(c.name);
			fromPeer(c.what, c.subscriber);
			std::vector<BMessage> sent = transport->Received();
			std::vector<uint32> answers;
			for (const BMessage& message : sent) {
				if (message.IsReply())
					answers.push_back(message.what);
			}
			ASSERT_EQ(answers.size(), ++replies);
			EXPECT_EQ(answers.back(), c.answer);
			EXPECT_EQ(app->sysinfo->CountMessengers(), before + c.change);
		}
	});
	kit::SetRemoteTransport(nullptr);
}

TEST_F(KezAppTest, TheSettersReachTheSamplerWithinItsBoundsAndTheQuitStoresWhatTheySet)
{
	RunWith([&] {
		auto set = [](uint32 what, const char* field, int64 value) {
			BMessage message(what);
			if (what == MSG_SET_NODES_TO_KEEP)
				message.AddInt16(field, int16(value));
			else
				message.AddInt64(field, value);
			be_app_messenger.SendMessage(&message);
			Settle();
		};
		set(MSG_SET_NODES_TO_KEEP, "NodesToKeep", 1);
		EXPECT_EQ(app->sysinfo->NodesToKeep(), 10) << "1 is ignored";
		set(MSG_SET_NODES_TO_KEEP, "Other", 5);
		EXPECT_EQ(app->sysinfo->NodesToKeep(), 10) << "a missing field is ignored";
		set(MSG_SET_NODES_TO_KEEP, "NodesToKeep", 2);
		EXPECT_EQ(app->sysinfo->NodesToKeep(), 2);

		set(MSG_SET_SAMPLING_DELAY, "Delay", 50000);
		EXPECT_EQ(app->sysinfo->SamplingDelay(), 50000);
		set(MSG_SET_SAMPLING_DELAY, "Other", 70000);
		EXPECT_EQ(app->sysinfo->SamplingDelay(), 50000) << "a missing field changes nothing";
		set(MSG_SET_SAMPLING_DELAY, "Delay", 0);
		EXPECT_EQ(app->sysinfo->SamplingDelay(), Sysinfo::kMinSamplingDelay);
		set(MSG_SET_SAMPLING_DELAY, "Delay", -1);
		EXPECT_EQ(app->sysinfo->SamplingDelay(), Sysinfo::kMinSamplingDelay);
		set(MSG_SET_SAMPLING_DELAY, "Delay", INT64_MAX);
		EXPECT_EQ(app->sysinfo->SamplingDelay(), Sysinfo::kMaxSamplingDelay);
		set(MSG_SET_SAMPLING_DELAY, "Delay", 30000);
	});
	// The quit stored the sampler's settings and ended its thread.
	EXPECT_EQ(app->sysinfo, nullptr);
	BMessage stored;
	ASSERT_EQ(prefs_user->FindMessage("Sysinfo", &stored), B_OK);
	EXPECT_EQ(stored.GetInt64("Delay", 0), 30000);
	EXPECT_EQ(stored.GetInt16("NodesToKeep", 0), 2);
	EXPECT_TRUE(WaitUntil([] { return find_thread("Sysinfo sampler") == B_NAME_NOT_FOUND; }));
}

TEST_F(KezAppTest, ALaunchByADetachedChartStartsMinimized)
{
	for (bool minimized : {false, true}) {
		SCOPED_TRACE(minimized);
		NewApp();
		if (minimized)
			app->PostMessage(MSG_START_MINIMIZED);
		RunWith([&] {
			EXPECT_EQ(app->showMainWindow, !minimized);
			ASSERT_EQ(app->CountWindows(), 1);
			BWindow* window = app->WindowAt(0);
			ASSERT_TRUE(window->Lock());
			EXPECT_EQ(window->IsMinimized(), minimized);
			window->Unlock();
		});
	}
}

// Kez started again from the desktop hands its launch to the running one: without arguments
// as B_SILENT_RELAUNCH, with them as B_ARGV_RECEIVED. Either brings the main window back,
// minimized or not. A detached chart that launches the running Kez (its launch message, then
// the activation every launch of a running program sends) leaves the window as it was.
TEST_F(KezAppTest, StartingKezAgainBringsBackItsWindowAndADetachedChartsLaunchDoesNot)
{
	BMessage argv(B_ARGV_RECEIVED);
	argv.AddInt32("argc", 2);
	argv.AddString("argv", "kez");
	argv.AddString("argv", "--again");
	BMessage activated(B_APP_ACTIVATED);
	activated.AddBool("active", true);
	struct Case {
		const char* what;
		std::vector<BMessage> launch;
		bool shown;
	} cases[] = {
		{"silent relaunch", {BMessage(B_SILENT_RELAUNCH), activated}, true},
		{"relaunch with arguments", {argv, activated}, true},
		{"detached chart", {BMessage(MSG_START_MINIMIZED), activated}, false},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		NewApp();
		RunWith([&] {
			ASSERT_EQ(app->CountWindows(), 1);
			BWindow* window = app->WindowAt(0);
			ASSERT_TRUE(window->Lock());
			window->Minimize(true);
			window->Unlock();
			for (const BMessage& message : c.launch)
				be_app_messenger.SendMessage(const_cast<BMessage*>(&message));
			// Once the application has handled them: a reply to a message sent after them.
			BMessage reply;
			be_app_messenger.SendMessage(MSG_ADD_MESSENGER, &reply);
			Settle();
			auto shown = [&] {
				if (!window->Lock())
					return false;
				bool minimized = window->IsMinimized();
				window->Unlock();
				return !minimized;
			};
			if (c.shown)
				EXPECT_TRUE(WaitUntil(shown)) << "the window stayed minimized";
			else
				EXPECT_FALSE(shown()) << "the window came back";
		});
	}
}

TEST_F(KezAppTest, TheUptimeTableLoadsAtMostItsOwnSize)
{
	static constexpr uint8 kFirstEntry[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
		15, 16};
	struct Case {
		size_t stored;
		size_t loaded;
	} cases[] = {{100, 100}, {160, 160}, {200, 160}};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.stored);
		std::vector<uint8> bytes(c.stored);
		for (size_t i = 0; i < bytes.size(); i++)
			bytes[i] = uint8(i + 1);
		prefs_common->SetData("Uptimes", B_RAW_TYPE, bytes.data(), ssize_t(bytes.size()));
		NewApp();
		// The save at start updates the table for the clock's boot: a clock at the first
		// entry's own boot and uptime leaves it as loaded.
		app->readUptimeClock = [] {
			UptimeClock clock;
			memcpy(&clock.sinceBoot, kFirstEntry, 8);
			memcpy(&clock.bootTime, kFirstEntry + 8, 8);
			return clock;
		};
		RunWith([] {});
		const auto* table = reinterpret_cast<const uint8*>(app->uptimes);
		for (size_t i = 0; i < kUptimeTableSize; i++)
			ASSERT_EQ(table[i], i < c.loaded ? uint8(i + 1) : 0) << "byte " << i;
	}
}

TEST_F(KezAppTest, SubscriptionsBeforeTheSamplerExistsAreAnsweredOnceItDoes)
{
	Client chart, replies;
	BMessenger subscriber = chart.Messenger(), second = replies.Messenger();
	auto post = [&](uint32 what, const BMessenger* target) {
		BMessage request = Subscription(what, target);
		ASSERT_EQ(be_app_messenger.SendMessage(&request, replies.Messenger()), B_OK);
	};
	// The version alert is up: the loop has not started.
	post(MSG_ADD_MESSENGER, &subscriber);
	post(MSG_ADD_MESSENGER, &second);
	post(MSG_REMOVE_MESSENGER, &second);
	post(MSG_ADD_MESSENGER, nullptr);
	// Enough to fill the queue, and two beyond it.
	for (size_t i = 3; i < KezApp::kMaxEarlySubscriptions + 2; i++)
		post(MSG_ADD_MESSENGER, &subscriber);
	const size_t total = KezApp::kMaxEarlySubscriptions + 3;
	RunWith([&] {
		ASSERT_TRUE(replies.WaitForReplies(total));
		EXPECT_EQ(app->sysinfo->CountMessengers(), OwnCharts() + 1)
			<< "the requests were taken in order";
	});
	std::vector<uint32> whats = replies.Whats();
	ASSERT_EQ(whats.size(), total);
	// Refused at once: the request without a messenger, and those beyond the queue's bound.
	std::vector<uint32> expected{kFailed, kFailed, kFailed};
	expected.resize(total, kDone);
	EXPECT_EQ(whats, expected);
}

TEST_F(KezAppTest, AQuitBeforeTheSamplerExistsRefusesTheWaitingSubscriptions)
{
	Client replies;
	BMessenger subscriber = replies.Messenger();
	BMessage request = Subscription(MSG_ADD_MESSENGER, &subscriber);
	ASSERT_EQ(be_app_messenger.SendMessage(&request, replies.Messenger()), B_OK);
	app->PostMessage(B_QUIT_REQUESTED);
	app->Run();
	ASSERT_TRUE(replies.WaitForReplies(1));
	EXPECT_EQ(replies.Whats(), std::vector<uint32>{kFailed});
}

namespace {

// Runs the loop here until the application quits by itself, while `script` runs in another
// thread once the main window exists.
void RunUntilItQuits(KezApp& app, const std::function<void()>& script)
{
	std::thread driver([&] {
		EXPECT_TRUE(WaitUntil([&] { return app.CountWindows() > 0; }));
		Settle();
		script();
	});
	app.Run();
	driver.join();
}

// Closes the main window as its close button does, and waits for its thread to end.
void CloseMainWindow(const BMessenger& window)
{
	window.SendMessage(B_QUIT_REQUESTED);
	EXPECT_TRUE(WaitUntil([&] { return !window.IsValid(); }));
}

BRect StoredMainFrame()
{
	BMessage archive;
	BRect frame(-1, -1, -2, -2);
	if (prefs_user->FindMessage("MainWindow", &archive) == B_OK)
		archive.FindRect("_frame", &frame);
	return frame;
}

}  // namespace

TEST_F(KezAppTest, ClosingTheMainWindowQuitsAndTheNextStartOpensItWhereItWas)
{
	// No settings: the main window's own default frame, on the Uptime page.
	RunUntilItQuits(*app, [&] {
		BMessenger window = app->mainWindowMessenger;
		ASSERT_TRUE(window.LockTarget());
		EXPECT_EQ(app->mainWindow->Frame(), BRect(50, 50, 400, 200));
		EXPECT_STREQ(app->mainWindow->Title(), "Kez");
		app->mainWindow->MoveTo(200, 150);
		app->mainWindow->Tabs()->Select(MainWindow::kChartsPage);
		app->mainWindow->Unlock();
		CloseMainWindow(window);
	});
	EXPECT_EQ(app->mainWindow, nullptr);
	NewApp();   // the old application object stored the archive as it went
	EXPECT_EQ(StoredMainFrame(), BRect(200, 150, 500, 300));

	RunUntilItQuits(*app, [&] {
		ASSERT_TRUE(app->mainWindowMessenger.LockTarget());
		EXPECT_EQ(app->mainWindow->Frame(), BRect(200, 150, 500, 300));
		EXPECT_EQ(app->mainWindow->Tabs()->Selection(), MainWindow::kChartsPage);
		app->mainWindow->Unlock();
		// The menu's "Quit", with the window open: its state at the quit is what is stored.
		ASSERT_TRUE(app->mainWindowMessenger.LockTarget());
		app->mainWindow->MoveTo(20, 30);
		app->mainWindow->Unlock();
		be_app_messenger.SendMessage(B_QUIT_REQUESTED);
	});
	NewApp();
	EXPECT_EQ(StoredMainFrame(), BRect(20, 30, 320, 180));
}

TEST_F(KezAppTest, TheWindowsQuitBeforeTheSamplerGoesAndTheirPointersAreCleared)
{
	// A handler in the main window holds the window's thread until the quit waits for the
	// window's lock; the sampler must still be there then (it stores "Sysinfo" as it goes).
	std::atomic<bool> waited{false}, samplerGoneFirst{true};
	class Holder : public BHandler {
	public:
		Holder(std::atomic<bool>& waited, std::atomic<bool>& gone, kit::test::Gate& started)
			: waited(waited), gone(gone), started(started) {}
		void MessageReceived(BMessage*) override
		{
			BLooper* window = Looper();
			started.Open();
			waited = WaitUntil([&] { return window->CountLockRequests() >= 2; });
			prefs_user->Lock();
			gone = prefs_user->HasMessage("Sysinfo");
			prefs_user->Unlock();
		}
		std::atomic<bool>& waited;
		std::atomic<bool>& gone;
		kit::test::Gate& started;
	};
	kit::test::Gate started;
	auto* holder = new Holder(waited, samplerGoneFirst, started);   // owned by the window
	RunUntilItQuits(*app, [&] {
		ASSERT_TRUE(app->mainWindowMessenger.LockTarget());
		app->mainWindow->AddHandler(holder);
		app->mainWindow->Unlock();
		BMessenger(holder).SendMessage('hold');
		ASSERT_TRUE(started.Wait());
		// Asked from outside, as SIGTERM does, while the window is busy.
		be_app_messenger.SendMessage(B_QUIT_REQUESTED);
	});
	EXPECT_TRUE(waited) << "the quit never waited for the window";
	EXPECT_FALSE(samplerGoneFirst);
	EXPECT_EQ(app->sysinfo, nullptr);
	EXPECT_EQ(app->mainWindow, nullptr);
	EXPECT_FALSE(app->mainWindowMessenger.IsValid());
}

TEST_F(KezAppTest, AGoneNoticeClearsOnlyThePointerThatStillNamesThatWindow)
{
	RunWith([&] {
		MainWindow* current = app->mainWindow;
		BMessage stale(kMsgWindowGone);
		stale.AddPointer("Window", reinterpret_cast<void*>(0x1234));
		stale.AddPointer("Container", &app->mainWindow);
		be_app_messenger.SendMessage(&stale);
		Settle();
		EXPECT_EQ(app->mainWindow, current) << "an older window of the same owner";
		EXPECT_TRUE(app->mainWindowMessenger.IsValid());
	});
}

TEST_F(KezAppTest, TheQuitClosesTheWindowsWhileTheSamplerStillExists)
{
	// A window that notes, as it goes, whether the sampler its charts would read is still
	// there.
	class Probe : public BWindow {
	public:
		Probe(KezApp* app, std::atomic<int>* found)
			: BWindow(BRect(10, 10, 99, 99), "probe", B_TITLED_WINDOW, 0), fApp(app),
			  fFound(found) {}
		~Probe() override { *fFound = fApp->sysinfo != nullptr ? 1 : 0; }

	private:
		KezApp* fApp;
		std::atomic<int>* fFound;
	};
	std::atomic<int> samplerThere{-1};
	RunWith([&] {
		auto* probe = new Probe(app.get(), &samplerThere);   // quits with the application
		probe->Show();
	});
	EXPECT_EQ(samplerThere, 1);
}
