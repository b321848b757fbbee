// BApplication: the order of the first messages, pulses, quit by signal, by message and
// from another thread, and what it tells about itself.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <thread>
#include <unistd.h>

#include "kit/app/Application.h"
#include "kit/app/Message.h"
#include "tests/kit/app/LooperTestSupport.h"

using namespace kit::test;

namespace {

constexpr const char* kSignature = "application/x-vnd.test-Kez";

// An application whose hooks record into `events` and can be steered per test. A
// watchdog quits it (and fails the test) if a test forgets to.
class TestApp : public BApplication {
public:
	TestApp() : BApplication(kSignature) {}

	void ReadyToRun() override
	{
		Note("ready");
		if (onReady)
			onReady();
	}
	void Pulse() override
	{
		EXPECT_EQ(find_thread(nullptr), Thread());
		EXPECT_TRUE(IsLocked());
		if (++pulses == 3)
			Quit();
	}
	void AboutRequested() override { Note("about"); }
	bool QuitRequested() override
	{
		Note("quitRequested");
		return true;
	}
	void ArgvReceived(int32 argc, char** argv) override
	{
		Note("argv");
		argvCount = argc;
		EXPECT_EQ(argv[argc], nullptr);
	}
	void MessageReceived(BMessage* message) override
	{
		Note(message->IsReply() ? "reply" : "message");
		if (onMessage)
			onMessage(message);
		BApplication::MessageReceived(message);
	}

	void Note(const std::string& event) { events.push_back(event); }

	std::function<void()> onReady;
	std::function<void(BMessage*)> onMessage;
	std::vector<std::string> events;   // only touched in the application's thread
	int pulses = 0;
	int32 argvCount = 0;
};

class ApplicationTest : public ::testing::Test {
protected:
	void SetUp() override { app = std::make_unique<TestApp>(); }

	// Runs the loop with a watchdog.
	thread_id RunApp()
	{
		Gate finished;
		std::thread watchdog([&] {
			if (!finished.Wait()) {
				ADD_FAILURE() << "the application did not quit";
				app->Quit();
			}
		});
		thread_id thread = app->Run();
		finished.Open();
		watchdog.join();
		return thread;
	}

	std::unique_ptr<TestApp> app;
};

std::vector<std::string> Without(std::vector<std::string> events, const std::string& drop)
{
	std::erase(events, drop);
	return events;
}

}  // namespace

TEST_F(ApplicationTest, EarlyMessagesComeBeforeReadyToRun)
{
	EXPECT_EQ(be_app, app.get());
	EXPECT_TRUE(be_app_messenger.IsValid());
	EXPECT_EQ(app->InitCheck(), B_OK);
	app->PostMessage('erly');
	app->PostMessage(B_ABOUT_REQUESTED);
	app->onReady = [&] { app->PostMessage(B_QUIT_REQUESTED); };
	EXPECT_EQ(RunApp(), find_thread(nullptr));
	// "argv" shows when the test runner was given arguments; it comes before "ready" too.
	EXPECT_EQ(Without(app->events, "argv"),
		(std::vector<std::string>{"message", "about", "ready", "quitRequested"}));
	EXPECT_FALSE(be_app_messenger.IsValid());   // the loop is over
}

TEST_F(ApplicationTest, TerminationSignalsQuitNormally)
{
	for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
		SCOPED_TRACE(signal);
		app = nullptr;
		app = std::make_unique<TestApp>();
		app->onReady = [signal] { raise(signal); };
		RunApp();
		EXPECT_EQ(Without(app->events, "argv"),
			(std::vector<std::string>{"ready", "quitRequested"}));
	}
}

TEST_F(ApplicationTest, PulsesAtTheSetRate)
{
	app->SetPulseRate(2000);
	EXPECT_EQ(app->PulseRate(), 2000);
	bigtime_t start = system_time();
	RunApp();
	EXPECT_EQ(app->pulses, 3);
	EXPECT_GE(system_time() - start, 6000);
}

TEST_F(ApplicationTest, QuitFromAnotherThreadAndBySynchronousRequest)
{
	// From another thread, Quit() only asks; Run() returns in the main thread.
	app->onReady = [&] { std::thread([] { be_app->Quit(); }).detach(); };
	RunApp();
	EXPECT_EQ(Without(app->events, "argv"), std::vector<std::string>{"ready"});

	app = nullptr;
	app = std::make_unique<TestApp>();
	BMessage reply;
	std::thread asker([&] {
		BMessenger(kSignature).SendMessage(B_QUIT_REQUESTED, &reply);
	});
	RunApp();
	asker.join();
	EXPECT_EQ(reply.what, B_REPLY);
	EXPECT_TRUE(reply.GetBool("result", false));
}

TEST_F(ApplicationTest, RepliesWithoutAReplyAddressGoToTheApplication)
{
	struct Replier : BHandler {
		void MessageReceived(BMessage* message) override { message->SendReply('back'); }
	} replier;
	auto* looper = new BLooper("replier");
	looper->AddHandler(&replier);
	looper->SetPreferredHandler(&replier);
	looper->Run();
	app->onReady = [looper] { BMessenger(nullptr, looper).SendMessage('noad'); };
	app->onMessage = [this](BMessage* message) {
		if (message->IsReply() && message->what == 'back')
			app->Quit();
	};
	RunApp();
	EXPECT_EQ(Without(app->events, "argv"), (std::vector<std::string>{"ready", "reply"}));
	ASSERT_TRUE(looper->Lock());
	looper->RemoveHandler(&replier);
	looper->Quit();
}

TEST_F(ApplicationTest, Identity)
{
	EXPECT_STREQ(app->Signature(), kSignature);
	status_t result = B_ERROR;
	EXPECT_EQ(BMessenger("APPLICATION/x-vnd.test-kez", -1, &result), be_app_messenger);
	EXPECT_EQ(result, B_OK);

	app_info info;
	ASSERT_EQ(app->GetAppInfo(&info), B_OK);
	EXPECT_STREQ(info.signature, kSignature);
	EXPECT_EQ(info.team, getpid());
	ASSERT_NE(info.ref.name, nullptr);
	char exe[4096] = {};
	ASSERT_GT(readlink("/proc/self/exe", exe, sizeof(exe) - 1), 0);
	EXPECT_STREQ(info.ref.name, strrchr(exe, '/') + 1);
	EXPECT_EQ(info.thread, -1);   // not running yet

	status_t second = B_OK;
	BApplication another("application/x-vnd.second", &second);
	EXPECT_EQ(second, B_ALREADY_RUNNING);
	EXPECT_EQ(be_app, app.get());

	status_t bad = B_OK;
	app = nullptr;
	BApplication badSignature("not-a-signature", &bad);
	EXPECT_EQ(bad, B_BAD_VALUE);
	EXPECT_EQ(badSignature.Run(), B_BAD_VALUE);
}
