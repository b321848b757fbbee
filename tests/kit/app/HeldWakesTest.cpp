// HeldWakes: pushes that never wait wake their port once, when the scope ends.
#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include "kit/app/HeldWakes.h"
#include "kit/app/Port.h"

namespace {

std::unique_ptr<BMessage> Message()
{
	return std::make_unique<BMessage>(uint32(1));
}

// How many wakes the port's descriptor holds (0: not readable); clears them.
uint64_t TakeWakes(const kit::Port& port)
{
	pollfd fd{port.WakeFd(), POLLIN, 0};
	if (poll(&fd, 1, 0) != 1)
		return 0;
	uint64_t count = 0;
	return read(port.WakeFd(), &count, sizeof(count)) == sizeof(count) ? count : 0;
}

}  // namespace

TEST(HeldWakesTest, PushesThatNeverWaitWakeEachPortOnceWhenTheOuterScopeEnds)
{
	auto first = std::make_shared<kit::Port>(8, nullptr, nullptr);
	auto second = std::make_shared<kit::Port>(8, nullptr, nullptr);
	ASSERT_EQ(first->Push(Message(), 0), B_OK);
	EXPECT_EQ(TakeWakes(*first), 1u) << "without a scope every push wakes";
	{
		kit::HeldWakes held;
		for (int i = 0; i < 3; i++)
			ASSERT_EQ(first->Push(Message(), 0), B_OK);
		{
			kit::HeldWakes inner;
			ASSERT_EQ(second->Push(Message(), 0), B_OK);
		}
		EXPECT_EQ(TakeWakes(*second), 0u) << "an inner scope leaves the outer in charge";
		EXPECT_EQ(TakeWakes(*first), 0u);
		EXPECT_EQ(first->Count(), 4);
	}
	EXPECT_EQ(TakeWakes(*first), 1u) << "one wake for the three pushes";
	EXPECT_EQ(TakeWakes(*second), 1u);
}

TEST(HeldWakesTest, ASenderThatMayWaitAndPortsPastTheRoomWakeAtOnce)
{
	kit::HeldWakes held;
	auto port = std::make_shared<kit::Port>(8, nullptr, nullptr);
	ASSERT_EQ(port->Push(Message(), 1000), B_OK);
	EXPECT_EQ(TakeWakes(*port), 1u) << "a push that may wait for room never holds its wake";

	std::vector<std::shared_ptr<kit::Port>> many;
	for (int i = 0; i < 40; i++) {
		many.push_back(std::make_shared<kit::Port>(8, nullptr, nullptr));
		ASSERT_EQ(many.back()->Push(Message(), 0), B_OK);
	}
	int woken = 0;
	for (const auto& each : many)
		woken += TakeWakes(*each) > 0;
	EXPECT_GT(woken, 0) << "the ports past the scope's room were woken at once";
	EXPECT_LT(woken, 40);
}
