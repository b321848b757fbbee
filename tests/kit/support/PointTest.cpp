// BPoint: arithmetic, comparison, and keeping a point inside a rectangle's edges.
#include "kit/support/Point.h"

#include <vector>

#include <gtest/gtest.h>

#include "kit/support/Rect.h"

TEST(Point, ArithmeticAndComparison)
{
	BPoint a(1, 2);
	BPoint b(3, 5);
	EXPECT_EQ(a + b, BPoint(4, 7));
	EXPECT_EQ(b - a, BPoint(2, 3));
	EXPECT_EQ(-a, BPoint(-1, -2));
	a += b;
	EXPECT_EQ(a, BPoint(4, 7));
	a -= BPoint(4, 7);
	EXPECT_EQ(a, B_ORIGIN);
	EXPECT_NE(a, b);
	a.Set(9, 8);
	EXPECT_EQ(a.x, 9);
	EXPECT_EQ(a.y, 8);
}

TEST(Point, ConstrainToKeepsThePointInsideTheEdges)
{
	BRect r(0, 0, 9, 9);
	struct Case {
		BPoint in;
		BPoint out;
	};
	const std::vector<Case> cases = {
		{{5, 5}, {5, 5}}, {{-3, 4}, {0, 4}}, {{12, 4}, {9, 4}},
		{{4, -1}, {4, 0}}, {{4, 100}, {4, 9}}, {{-5, 50}, {0, 9}},
	};
	for (const Case& c : cases) {
		BPoint p = c.in;
		p.ConstrainTo(r);
		EXPECT_EQ(p, c.out);
	}
}
