// The kit's window property, as another program might set it: only a well-formed property
// that names the window's own process is taken as a kit window.
// gtest first: Xlib defines macros (None, Bool) that clash with its names.
#include <gtest/gtest.h>

#include "kit/display/x11/X11WindowOwner.h"

namespace kit {
namespace {

TEST(X11WindowOwnerTest, OnlyAWellFormedPropertyOfTheWindowsProcessCounts)
{
	constexpr long kPid = 4242;
	struct Case {
		const char* name;
		std::vector<long> values;
		long pid;
		bool accepted;
	};
	const long magic = kWindowOwnerMagic, version = kWindowOwnerVersion;
	const Case cases[] = {
		{"well formed", {magic, version, kPid, 7, 3}, kPid, true},
		{"no values", {}, kPid, false},
		{"too few", {magic, version, kPid, 7}, kPid, false},
		{"too many", {magic, version, kPid, 7, 3, 0}, kPid, false},
		{"wrong magic", {magic + 1, version, kPid, 7, 3}, kPid, false},
		{"newer version", {magic, version + 1, kPid, 7, 3}, kPid, false},
		{"another process's team", {magic, version, kPid + 1, 7, 3}, kPid, false},
		{"no window pid", {magic, version, kPid, 7, 3}, -1, false},
		{"zero team", {magic, version, 0, 7, 3}, 0, false},
		{"negative port", {magic, version, kPid, -7, 3}, kPid, false},
		{"preferred token", {magic, version, kPid, 7, -2}, kPid, false},
		{"port beyond int32", {magic, version, kPid, 1L << 40, 3}, kPid, false},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		DisplayWindowOwner owner = DecodeWindowOwner(test.values.empty() ? nullptr
			: test.values.data(), test.values.size(), test.pid);
		EXPECT_EQ(owner.IsSet(), test.accepted);
		if (test.accepted) {
			EXPECT_TRUE(owner == (DisplayWindowOwner{int32(kPid), 7, 3}));
		}
	}
}

}  // namespace
}  // namespace kit
