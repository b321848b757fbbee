#include "kit/display/x11/DamageList.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace kit {
namespace {

TEST(PixelRectFromTest, CutsToTheImageAndRejectsNonsense)
{
	struct Case {
		BRect rect;
		PixelRect expected;
	};
	const Case cases[] = {
		{BRect(0, 0, 9, 4), {0, 0, 10, 5}},              // inclusive edges
		{BRect(5, 5, 5, 5), {5, 5, 1, 1}},               // one pixel
		{BRect(-10, -3, 2, 1), {0, 0, 3, 2}},            // cut at the top left
		{BRect(90, 40, 500, 500), {90, 40, 10, 10}},     // cut at the bottom right
		{BRect(1.5, 2.5, 3.2, 3.7), {1, 2, 4, 3}},       // fractions cover every touched pixel
		{BRect(100, 0, 120, 10), {}},                    // right of the image
		{BRect(5, 5, 4, 4), {}},                         // invalid
		{BRect(NAN, 0, 4, 4), {}},
		{BRect(0, 0, INFINITY, 4), {}},
	};
	for (const Case& c : cases) {
		EXPECT_EQ(PixelRectFrom(c.rect, 100, 50), c.expected)
			<< c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom;
	}
}

TEST(DamageListTest, KeepsOnlyRectanglesNotCoveredByOthers)
{
	DamageList damage;
	damage.Add({10, 10, 5, 5});
	damage.Add({11, 11, 2, 2});          // inside the first: dropped
	damage.Add({0, 0, 0, 5});            // empty: dropped
	ASSERT_EQ(damage.Rects().size(), 1u);
	damage.Add({0, 0, 50, 50});          // covers the first: replaces it
	ASSERT_EQ(damage.Rects().size(), 1u);
	EXPECT_EQ(damage.Rects()[0], (PixelRect{0, 0, 50, 50}));
	damage.Add({60, 0, 1, 50});
	EXPECT_EQ(damage.Take().size(), 2u);
	EXPECT_TRUE(damage.IsEmpty());
}

TEST(DamageListTest, OneRectangleTooManyJoinsTheClosestTwo)
{
	DamageList damage;
	// Sixteen dots in a row ten pixels apart, then one far below the fourth.
	for (int32 i = 0; i < int32(DamageList::kMaxRects); i++)
		damage.Add({i * 10, 5, 1, 1});
	EXPECT_EQ(damage.Rects().size(), DamageList::kMaxRects);
	damage.Add({30, 100, 1, 1});
	std::vector<PixelRect> rects = damage.Rects();
	ASSERT_EQ(rects.size(), DamageList::kMaxRects);
	// Joining two neighbours in the row adds 9 pixels, joining the dot below to any other
	// far more: two neighbours become one box and the dot below stays alone.
	int32 joined = 0;
	for (const PixelRect& rect : rects) {
		if (rect.width == 11 && rect.height == 1 && rect.y == 5)
			joined++;
	}
	EXPECT_EQ(joined, 1);
	EXPECT_NE(std::find(rects.begin(), rects.end(), PixelRect{30, 100, 1, 1}), rects.end());
	// Nothing larger than the two joined dots: no box spans the row or reaches the dot below.
	for (const PixelRect& rect : rects)
		EXPECT_LE(int64(rect.width) * rect.height, 11) << rect.x << "," << rect.y;
}

}  // namespace
}  // namespace kit
