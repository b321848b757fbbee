// BRect: inclusive edges (a one-pixel rectangle has width 0), containment and
// overlap at the edges, and the moving and sizing calls.
#include "kit/support/Rect.h"

#include <vector>

#include <gtest/gtest.h>

TEST(Rect, EdgesAreInclusive)
{
	BRect r(0, 0, 9, 9);
	EXPECT_EQ(r.Width(), 9);
	EXPECT_EQ(r.Height(), 9);
	EXPECT_EQ(r.IntegerWidth(), 9);
	EXPECT_EQ(r.IntegerHeight(), 9);
	EXPECT_TRUE(r.IsValid());

	BRect pixel(5, 5, 5, 5);
	EXPECT_TRUE(pixel.IsValid());
	EXPECT_EQ(pixel.Width(), 0);
	EXPECT_TRUE(pixel.Contains(BPoint(5, 5)));

	EXPECT_EQ(BRect(0, 0, 9.5f, 0.25f).IntegerWidth(), 10);
	EXPECT_EQ(BRect(0, 0, 9.5f, 0.25f).IntegerHeight(), 1);
}

TEST(Rect, InvalidRectangles)
{
	EXPECT_FALSE(BRect().IsValid());
	EXPECT_EQ(BRect(), BRect(0, 0, -1, -1));
	EXPECT_FALSE(BRect(1, 1, 0, 0).IsValid());   // "not on screen"
	EXPECT_FALSE(BRect(0, 0, 5, -1).IsValid());
	EXPECT_FALSE(BRect(1, 1, 0, 0).Intersects(BRect(-10, -10, 10, 10)));
	EXPECT_FALSE(BRect(-10, -10, 10, 10).Intersects(BRect(1, 1, 0, 0)));
}

TEST(Rect, ContainsPointsOnTheEdges)
{
	BRect r(10, 20, 30, 40);
	struct Case {
		BPoint point;
		bool inside;
	};
	const std::vector<Case> cases = {
		{{10, 20}, true}, {{30, 40}, true}, {{30, 20}, true}, {{10, 40}, true},
		{{20, 30}, true}, {{9.99f, 30}, false}, {{30.01f, 30}, false},
		{{20, 19.9f}, false}, {{20, 40.1f}, false},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
		EXPECT_EQ(r.Contains(c.point), c.inside);
	}
	EXPECT_TRUE(r.Contains(r));
	EXPECT_TRUE(r.Contains(BRect(10, 20, 10, 20)));
	EXPECT_FALSE(r.Contains(BRect(10, 20, 31, 40)));
}

TEST(Rect, TouchingRectanglesIntersect)
{
	BRect r(0, 0, 9, 9);
	struct Case {
		BRect other;
		bool intersects;
	};
	const std::vector<Case> cases = {
		{BRect(9, 9, 20, 20), true},     // shares the corner pixel
		{BRect(10, 0, 20, 9), false},    // the next column
		{BRect(-5, 3, 0, 4), true},      // touches the left edge
		{BRect(2, 2, 3, 3), true},       // inside
		{BRect(-1, -1, 20, 20), true},   // around
		{BRect(0, 10, 9, 12), false},    // the next row
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << c.other.left << "," << c.other.top);
		EXPECT_EQ(r.Intersects(c.other), c.intersects);
		EXPECT_EQ(c.other.Intersects(r), c.intersects);
		EXPECT_EQ((r & c.other).IsValid(), c.intersects);
	}
}

TEST(Rect, IntersectionAndUnion)
{
	BRect a(0, 0, 10, 10);
	BRect b(5, -5, 20, 8);
	EXPECT_EQ(a & b, BRect(5, 0, 10, 8));
	EXPECT_EQ(a | b, BRect(0, -5, 20, 10));
	EXPECT_NE(a, b);
}

TEST(Rect, CornersOffsetsInsetsAndSizes)
{
	BRect r(1, 2, 11, 22);
	EXPECT_EQ(r.LeftTop(), BPoint(1, 2));
	EXPECT_EQ(r.RightBottom(), BPoint(11, 22));
	EXPECT_EQ(r.LeftBottom(), BPoint(1, 22));
	EXPECT_EQ(r.RightTop(), BPoint(11, 2));

	BRect corners = r;
	corners.SetLeftTop(BPoint(0, 0));
	corners.SetRightBottom(BPoint(5, 6));
	EXPECT_EQ(corners, BRect(0, 0, 5, 6));
	corners.SetLeftBottom(BPoint(1, 7));
	corners.SetRightTop(BPoint(4, 2));
	EXPECT_EQ(corners, BRect(1, 2, 4, 7));

	EXPECT_EQ(r.OffsetByCopy(1, -2), BRect(2, 0, 12, 20));
	EXPECT_EQ(r.OffsetToCopy(BPoint(0, 0)), BRect(0, 0, 10, 20));
	EXPECT_EQ(r.InsetByCopy(1, 2), BRect(2, 4, 10, 20));
	EXPECT_EQ(r.InsetByCopy(BPoint(-1, -1)), BRect(0, 1, 12, 23));
	EXPECT_EQ(r.ResizeToCopy(4, 5), BRect(1, 2, 5, 7));
	EXPECT_EQ(r.ResizeByCopy(1, 1), BRect(1, 2, 12, 23));
	EXPECT_EQ(r, BRect(1, 2, 11, 22));   // the copies left it alone

	BRect moved = r;
	moved.OffsetBy(BPoint(10, 10));
	EXPECT_EQ(moved, BRect(11, 12, 21, 32));
	moved.OffsetTo(0, 0);
	EXPECT_EQ(moved, BRect(0, 0, 10, 20));
	EXPECT_EQ(moved.OffsetBySelf(1, 1).InsetBySelf(1, 1), BRect(2, 2, 10, 20));
	EXPECT_EQ(moved.OffsetToSelf(BPoint(5, 5)), BRect(5, 5, 13, 23));
	moved.InsetBy(BPoint(1, 1));
	EXPECT_EQ(moved, BRect(6, 6, 12, 22));
	moved.ResizeTo(0, 0);
	EXPECT_EQ(moved, BRect(6, 6, 6, 6));
	moved.ResizeBy(2, 3);
	EXPECT_EQ(moved, BRect(6, 6, 8, 9));
	moved.Set(0, 1, 2, 3);
	EXPECT_EQ(moved, BRect(BPoint(0, 1), BPoint(2, 3)));
}
