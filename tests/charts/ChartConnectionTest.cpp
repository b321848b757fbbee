// A chart's subscription, against a stand-in for Kez in this process: registered in a private
// roster under Kez's signature, so that replicant charts find it as they would find Kez, it
// answers requests as Kez does and can hold a subscription on its way. Covered: a chart in
// Kez posts its requests and unsubscribes with the messenger it subscribed with, also once
// out of its window; Pause asks only when the state changes; a replicant's connector brings
// it back and ends; a replicant destroyed while its connector subscribes leaves no
// subscriber; samples are read through a snapshot, and remote ones only from the Kez the
// chart subscribed to.
#include "charts/ChartView.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/Globals.h"
#include "app/KezMessages.h"
#include "kit/app/Application.h"
#include "kit/app/MessageAddress.h"
#include "kit/app/Roster.h"
#include "kit/display/headless/HeadlessDisplay.h"
#include "kit/interface/MenuItem.h"
#include "kit/interface/PopUpMenu.h"
#include "kit/interface/Window.h"
#include "sampler/Sysinfo.h"
#include "sources/ValueProvider.h"
#include "tests/kit/app/LooperTestSupport.h"
#include "tests/sampler/SysinfoTestSupport.h"
#include "tests/support/FakeKez.h"
#include "tests/support/GhostSample.h"

using kit::test::WaitUntil;

namespace {

using Request = test::FakeKez::Request;

// Whether a thread of this process carries the connector's name (cut to 15 characters).
bool ConnectorRuns()
{
	DIR* tasks = opendir("/proc/self/task");
	if (tasks == nullptr)
		return false;
	bool found = false;
	while (dirent* entry = readdir(tasks)) {
		std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
		std::string name;
		if (std::getline(comm, name) && name == "ChartView: Wait")
			found = true;
	}
	closedir(tasks);
	return found;
}

class ChartConnectionTest : public test::FakeKezTest {
protected:
	// Runs the application's loop here while `script` runs in another thread.
	void RunWith(const std::function<void()>& script)
	{
		std::thread driver([&] {
			script();
			be_app_messenger.SendMessage(B_QUIT_REQUESTED);
		});
		kez->Run();
		driver.join();
	}

	// `chart` shown in a window of its own; the window deletes it.
	static BWindow* Attach(ChartView* chart)
	{
		auto* window = new BWindow(BRect(0, 0, 199, 99), "chart", B_TITLED_WINDOW, 0);
		window->AddChild(chart);
		window->Show();
		return window;
	}

	static void Delete(BWindow* window, ChartView* chart)
	{
		ASSERT_TRUE(window->Lock());
		window->RemoveChild(chart);
		window->Unlock();
		delete chart;
	}

	// The chart goes here and now, not later in the window's thread, where its last request
	// could reach the next test's application.
	static void Close(BWindow* window, ChartView* chart = nullptr)
	{
		if (chart != nullptr)
			Delete(window, chart);
		if (window->Lock())
			window->Quit();
	}

	static ChartView* Replicant()
	{
		ChartView chart;
		BMessage source;
		source.AddInt32("Target", VPT_ALLOCATED_SEMS);
		chart.AddValueProvider(&source, -1);
		BMessage archive;
		EXPECT_EQ(chart.Archive(&archive), B_OK);
		return static_cast<ChartView*>(ChartView::Instantiate(&archive));
	}

	// Everything posted to the window, and then to the application, has been handled.
	static void Settle(BWindow* window)
	{
		BMessage reply;
		BMessenger(window).SendMessage('stl_', &reply);
		be_app_messenger.SendMessage('stl_', &reply);
	}

	bool WaitForRequests(size_t count)
	{
		return WaitUntil([&] { return kez->Requests().size() >= count; });
	}

};

TEST_F(ChartConnectionTest, AChartInKezUnsubscribesWithTheMessengerItSubscribedWith)
{
	RunWith([&] {
		auto* chart = new ChartView();
		BWindow* window = Attach(chart);
		ASSERT_TRUE(WaitForRequests(1));
		const BMessenger inWindow(chart, window);
		std::vector<Request> requests = kez->Requests();
		EXPECT_EQ(requests[0].what, uint32(MSG_ADD_MESSENGER));
		EXPECT_EQ(requests[0].subscriber, inWindow);
		EXPECT_FALSE(requests[0].waiting) << "posted, no answer awaited";

		// Out of its window the chart can no longer make that messenger.
		Delete(window, chart);
		ASSERT_TRUE(WaitForRequests(2));
		requests = kez->Requests();
		EXPECT_EQ(requests[1].what, uint32(MSG_REMOVE_MESSENGER));
		EXPECT_EQ(requests[1].subscriber, inWindow);
		Close(window);
	});
}

TEST_F(ChartConnectionTest, PausingAsksOnlyWhenTheStateChanges)
{
	RunWith([&] {
		auto* chart = new ChartView();
		BWindow* window = Attach(chart);
		ASSERT_TRUE(WaitForRequests(1));
		auto pause = [&](bool on) { return [=] { chart->Pause(on); }; };
		// The menu's item, as a user's click invokes it: its message names the item.
		auto menu = [&] {
			ASSERT_TRUE(window->Lock());
			ASSERT_NE(chart->PopUpMenu(), nullptr);
			chart->PopUpMenu()->FindItem(uint32(MSG_PAUSE))->Invoke();
			window->Unlock();
		};
		struct Step {
			const char* name;
			std::function<void()> act;
			std::vector<uint32> whats;
			bool paused;
		} steps[] = {
			{"resuming a running chart", pause(false), {}, false},
			{"pausing", pause(true), {MSG_REMOVE_MESSENGER}, true},
			{"pausing again", pause(true), {}, true},
			{"resuming", pause(false), {MSG_ADD_MESSENGER}, false},
			{"the menu's Pause", menu, {MSG_REMOVE_MESSENGER}, true},
			{"the menu's Pause again", menu, {MSG_ADD_MESSENGER}, false},
		};
		size_t seen = kez->Requests().size();
		for (const Step& step : steps) {
			SCOPED_TRACE(step.name);
			step.act();
			Settle(window);
			std::vector<Request> requests = kez->Requests();
			std::vector<uint32> whats;
			for (size_t i = seen; i < requests.size(); i++)
				whats.push_back(requests[i].what);
			seen = requests.size();
			EXPECT_EQ(whats, step.whats);
			ASSERT_TRUE(window->Lock());
			EXPECT_EQ(chart->IsPaused(), step.paused);
			window->Unlock();
		}
		Close(window, chart);
	});
}

TEST_F(ChartConnectionTest, AReplicantsConnectorBringsItBackAndEnds)
{
	// Unreachable, the chart's alert would wait for an answer for ever.
	ASSERT_EQ(be_roster->TeamFor(signature), getpid());
	RunWith([&] {
		ChartView* chart = Replicant();
		ASSERT_TRUE(chart->IsReplicant());
		BWindow* window = Attach(chart);
		ASSERT_TRUE(WaitForRequests(1));
		const BMessenger inWindow(chart, window);
		EXPECT_TRUE(kez->Requests()[0].waiting);
		EXPECT_EQ(kez->Subscribers(), std::set<BMessenger>{inWindow});

		kez->Forget();
		kez->holdAdds = true;
		BMessenger(chart).SendMessage(MSG_SYSINFO_GONE);
		ASSERT_TRUE(WaitUntil([&] { return kez->Held() == 1; }));
		EXPECT_TRUE(ConnectorRuns());
		kez->ReleaseHeld();
		ASSERT_TRUE(WaitUntil([&] { return !ConnectorRuns(); }));
		Settle(window);
		ASSERT_TRUE(window->Lock());
		EXPECT_FALSE(chart->IsWaitingForKez());
		window->Unlock();
		EXPECT_EQ(kez->Subscribers(), std::set<BMessenger>{inWindow});
		Close(window, chart);
	});
}

TEST_F(ChartConnectionTest, AReplicantDestroyedWhileItsConnectorSubscribesLeavesNoSubscriber)
{
	ASSERT_EQ(be_roster->TeamFor(signature), getpid());
	RunWith([&] {
		ChartView* chart = Replicant();
		BWindow* window = Attach(chart);
		ASSERT_TRUE(WaitForRequests(1));
		const BMessenger inWindow(chart, window);
		kez->Forget();
		kez->holdAdds = true;
		BMessenger(chart).SendMessage(MSG_SYSINFO_GONE);
		ASSERT_TRUE(WaitUntil([&] { return kez->Held() == 1; }));

		// The chart goes while the connector waits for its answer; only then does Kez take
		// the subscription, after the chart's own unsubscription.
		Delete(window, chart);
		std::vector<Request> requests = kez->Requests();
		EXPECT_EQ(requests.back().what, uint32(MSG_REMOVE_MESSENGER));
		kez->ReleaseHeld();
		EXPECT_TRUE(WaitUntil([&] { return kez->Subscribers().empty(); }))
			<< "the connector left its subscription behind";
		EXPECT_TRUE(WaitUntil([&] { return !ConnectorRuns(); }));
		Close(window);
	});
}

TEST_F(ChartConnectionTest, ALocalSampleIsReadThroughASnapshotOfTheSampler)
{
	test::UserSettings settings;
	RunWith([&] {
		auto* chart = new ChartView();
		BMessage source;
		source.AddInt32("Target", VPT_ALLOCATED_SEMS);
		chart->AddValueProvider(&source, -1);
		BWindow* window = Attach(chart);
		bigtime_t attached = system_time();
		Sysinfo sampler(10, Sysinfo::Cycles::kManual);
		sampler.SetSamplingDelay(0);
		ASSERT_EQ(sampler.AddMessenger(BMessenger(chart)), -1);
		// Past the rate limit, which counts the chart's creation as a refresh.
		ASSERT_TRUE(WaitUntil([&] { return system_time() - attached > 30000; }));
		sampler.Sample();
		sampler.Sample();
		auto drew = [&] {
			if (!window->Lock())
				return false;
			bool moved = chart->CurrentX() > 0;
			window->Unlock();
			return moved;
		};
		EXPECT_TRUE(WaitUntil(drew));
		// No sample may still wait in the chart's queue once the sampler is gone.
		sampler.RemoveMessenger(BMessenger(chart));
		Settle(window);
		Close(window, chart);
	});
}

TEST_F(ChartConnectionTest, RemoteSamplesCountOnlyFromTheKezSubscribedTo)
{
	ASSERT_EQ(be_roster->TeamFor(signature), getpid());
	RunWith([&] {
		ChartView* chart = Replicant();
		BWindow* window = Attach(chart);
		ASSERT_TRUE(WaitForRequests(1));
		bigtime_t attached = system_time();
		ASSERT_TRUE(WaitUntil([&] { return system_time() - attached > 30000; }));

		system_info info{};
		info.cpu_count = 1;
		info.max_sems = 28;
		info.used_sems = 14;
		test::GhostSample sample(info, 200000, {100000});
		BMessage pointer(MSG_SAMPLE);
		pointer.AddPointer("Sysinfo*", reinterpret_cast<void*>(0x10));
		BMessage ghost = sample.message;
		ghost.what = MSG_SAMPLE;
		struct Case {
			const char* name;
			const BMessage& message;
			team_id from;
			team_id replyTeam;   // whatever the sender wrote as its reply address
			bool taken;
		} cases[] = {
			// Read as a pointer, this would crash.
			{"a pointer from another process", pointer, getpid(), getpid(), false},
			{"a sample from another Kez", ghost, getpid() + 100000, getpid() + 100000, false},
			{"another process posing as the Kez subscribed to", ghost, getpid() + 100000, getpid(),
				false},
			{"a sample from the Kez subscribed to", ghost, getpid(), getpid(), true},
		};
		for (const Case& c : cases) {
			SCOPED_TRACE(c.name);
			// As the transport hands it over (a copy of a message starts without these).
			BMessage message(c.message);
			kit::MessageHeader& header = kit::MessagePrivate::Header(message);
			header.isRemote = true;
			header.sourceTeam = c.from;
			header.replyTo = kit::Address{c.replyTeam, 1, kit::kPreferredToken};
			ASSERT_TRUE(window->Lock());
			chart->MessageReceived(&message);
			EXPECT_EQ(chart->CurrentX() > 0, c.taken);
			window->Unlock();
		}
		Close(window, chart);
	});
}

}  // namespace
