// A transport for tests that speak to other teams without a second process: it keeps every
// message it takes, flattened as a socket would carry it, with the time-out it was given.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

#include "kit/app/Message.h"
#include "kit/app/MessageAddress.h"
#include "kit/app/Messenger.h"
#include "kit/app/RemoteTransport.h"
#include "kit/support/DataIO.h"

namespace test {

class RecordingTransport : public kit::RemoteTransport {
public:
	status_t Send(const kit::Address& target, const BMessage& message,
		bigtime_t timeout) override
	{
		std::lock_guard<std::mutex> guard(mutex);
		if (gone)
			return B_BAD_PORT_ID;
		BMallocIO bytes;
		message.Flatten(&bytes);
		sent.emplace_back(static_cast<const char*>(bytes.Buffer()), bytes.BufferLength());
		timeouts.push_back(timeout);
		return B_OK;
	}
	bool IsValid(const kit::Address&) override { return !gone; }

	std::vector<BMessage> Received()
	{
		std::lock_guard<std::mutex> guard(mutex);
		std::vector<BMessage> messages;
		for (const std::string& bytes : sent) {
			messages.emplace_back();
			EXPECT_EQ(messages.back().Unflatten(bytes.data(), ssize_t(bytes.size())), B_OK);
		}
		return messages;
	}

	std::mutex mutex;
	std::vector<std::string> sent;
	std::vector<bigtime_t> timeouts;
	bool gone = false;
};

// A messenger to handler `token` of a team that is not this one.
inline BMessenger RemoteMessenger(int32 token, team_id team = getpid() + 100000)
{
	return kit::MessengerPrivate::FromAddress(kit::Address{team, 7, token});
}

}  // namespace test
