// A stand-in for Kez in the test's own process, as charts see it: an application under
// Kez's signature that keeps the messengers that subscribe and records every request. With
// holdAdds, a synchronous subscription is taken only at ReleaseHeld(), as if it were still on
// its way. FakeKezTest gives each test a fresh one, with private runtime and data folders
// (replicants find Kez through the roster kept there) on the headless display.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "app/Globals.h"
#include "app/KezMessages.h"
#include "kit/app/Application.h"
#include "kit/app/Messenger.h"
#include "kit/display/headless/HeadlessDisplay.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace test {

class FakeKez : public BApplication {
public:
	struct Request {
		uint32 what;
		BMessenger subscriber;
		bool waiting;   // sent synchronously, as a replicant does
	};

	FakeKez() : BApplication(signature) {}

	void MessageReceived(BMessage* message) override
	{
		if (message->what != MSG_ADD_MESSENGER && message->what != MSG_REMOVE_MESSENGER) {
			BApplication::MessageReceived(message);
			return;
		}
		BMessenger subscriber;
		message->FindMessenger("Messenger", &subscriber);
		std::lock_guard<std::mutex> guard(fMutex);
		fRequests.push_back({message->what, subscriber, message->IsSourceWaiting()});
		if (message->what == MSG_ADD_MESSENGER && holdAdds && message->IsSourceWaiting()) {
			fHeld.emplace_back(DetachCurrentMessage());
			return;
		}
		Apply(message->what, subscriber);
		if (message->IsSourceWaiting())
			message->SendReply(uint32(0));
	}

	void ReleaseHeld()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		for (auto& request : fHeld) {
			BMessenger subscriber;
			request->FindMessenger("Messenger", &subscriber);
			Apply(MSG_ADD_MESSENGER, subscriber);
			request->SendReply(uint32(0));
		}
		fHeld.clear();
	}

	void AboutRequested() override { aboutRequests++; }

	// What Kez does as it quits: it forgets every subscriber.
	void Forget()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fSubscribers.clear();
	}

	std::vector<Request> Requests()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		return fRequests;
	}
	std::set<BMessenger> Subscribers()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		return fSubscribers;
	}
	size_t Held()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		return fHeld.size();
	}

	std::atomic<bool> holdAdds{false};
	std::atomic<int> aboutRequests{0};

private:
	void Apply(uint32 what, const BMessenger& subscriber)
	{
		if (what == MSG_ADD_MESSENGER)
			fSubscribers.insert(subscriber);
		else
			fSubscribers.erase(subscriber);
	}

	std::mutex fMutex;
	std::vector<Request> fRequests;                 // guarded by fMutex
	std::set<BMessenger> fSubscribers;              // guarded by fMutex
	std::vector<std::unique_ptr<BMessage>> fHeld;   // guarded by fMutex
};

// Private runtime and data folders for the test's lifetime: the roster that replicants find
// Kez in is kept there.
class PrivateRoster {
public:
	PrivateRoster()
		:
		fRuntime("XDG_RUNTIME_DIR", Folder("run").c_str()),
		fData("XDG_DATA_HOME", Folder("data").c_str())
	{
	}

private:
	std::string Folder(const char* name)
	{
		std::string path = fTemp.Child(name);
		mkdir(path.c_str(), 0700);
		return path;
	}

	TempDir fTemp;   // first: the folders below live in it
	ScopedEnv fRuntime;
	ScopedEnv fData;
};

class FakeKezTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		kit::Display::SetDefault(std::make_unique<kit::HeadlessDisplay>(800, 600));
		kez = std::make_unique<FakeKez>();
		ASSERT_EQ(kez->InitCheck(), B_OK);
	}

	void TearDown() override
	{
		kez.reset();
		kit::Display::SetDefault(nullptr);
	}

	PrivateRoster roster;   // before the application that registers in it
	std::unique_ptr<FakeKez> kez;
};

}  // namespace test
