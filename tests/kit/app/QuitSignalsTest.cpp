// Quit signals caught by nested QuitSignals: the newest instance hears them (also one that came
// just before it), and when it goes the one before takes over, so a program never dies of a
// quit signal between the two.
#include "kit/app/QuitSignals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace {

TEST(QuitSignalsDeathTest, NestedInstancesHandTheSignalsBack)
{
	// In a child process: a signal that finds no handler ends the test program itself.
	EXPECT_EXIT(
		{
			int failures = 0;
			kit::QuitSignals outer;
			// One that came before the inner instance existed is not lost to it.
			raise(SIGHUP);
			{
				kit::QuitSignals early;
				failures += !early.Drain();
			}
			outer.Drain();
			{
				kit::QuitSignals inner;
				int before = kit::QuitSignals::Received();
				raise(SIGTERM);
				failures += !inner.Drain() + outer.Drain();
				failures += kit::QuitSignals::Received() != before + 1;
			}
			raise(SIGINT);
			failures += !outer.Drain();
			exit(failures);
		},
		::testing::ExitedWithCode(0), "");
}

}  // namespace
