// BRegion: set operations checked against a pixel grid model, the canonical form, and the
// float-to-pixel rule shared with the renderer.
#include "kit/interface/Region.h"

#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int kGrid = 24;

// The model: one bool per pixel of a small grid.
struct Grid {
	bool cells[kGrid][kGrid] = {};

	void Apply(clipping_rect r, bool value)
	{
		for (int y = std::max(r.top, 0); y <= std::min(r.bottom, kGrid - 1); y++)
			for (int x = std::max(r.left, 0); x <= std::min(r.right, kGrid - 1); x++)
				cells[y][x] = value;
	}
};

void ExpectMatches(const BRegion& region, const Grid& grid)
{
	// Rectangles are disjoint and cover exactly the model's pixels.
	int covered[kGrid][kGrid] = {};
	for (int32 i = 0; i < region.CountRects(); i++) {
		clipping_rect r = region.RectAtInt(i);
		ASSERT_TRUE(r.IsValid());
		for (int y = r.top; y <= r.bottom; y++)
			for (int x = r.left; x <= r.right; x++) {
				ASSERT_TRUE(x >= 0 && x < kGrid && y >= 0 && y < kGrid);
				covered[y][x]++;
			}
	}
	for (int y = 0; y < kGrid; y++)
		for (int x = 0; x < kGrid; x++) {
			ASSERT_EQ(covered[y][x], grid.cells[y][x] ? 1 : 0) << x << "," << y;
			ASSERT_EQ(region.Contains(x, y), grid.cells[y][x]) << x << "," << y;
		}
}

// The canonical list of the model's pixels, built by hand: rows with the same runs are joined
// into bands, each band's runs left to right.
std::vector<clipping_rect> CanonicalRects(const Grid& grid)
{
	auto runsOf = [&grid](int y) {
		std::vector<std::pair<int, int>> runs;
		for (int x = 0; x < kGrid; x++) {
			if (!grid.cells[y][x])
				continue;
			int start = x;
			while (x + 1 < kGrid && grid.cells[y][x + 1])
				x++;
			runs.emplace_back(start, x);
		}
		return runs;
	};
	std::vector<clipping_rect> rects;
	for (int y = 0; y < kGrid;) {
		std::vector<std::pair<int, int>> runs = runsOf(y);
		int bottom = y;
		while (bottom + 1 < kGrid && runsOf(bottom + 1) == runs)
			bottom++;
		for (auto [left, right] : runs)
			rects.push_back({left, y, right, bottom});
		y = bottom + 1;
	}
	return rects;
}

void ExpectCanonical(const BRegion& region, const Grid& grid)
{
	std::vector<clipping_rect> expected = CanonicalRects(grid);
	ASSERT_EQ(region.CountRects(), int32(expected.size()));
	for (size_t i = 0; i < expected.size(); i++)
		ASSERT_EQ(region.RectAtInt(int32(i)), expected[i]) << "rectangle " << i;
}

}  // namespace

TEST(RegionTest, RandomOperationsMatchPixelModel)
{
	std::mt19937 random(7);
	std::uniform_int_distribution<int> coordinate(0, kGrid - 1);
	for (int round = 0; round < 60; round++) {
		BRegion region;
		Grid grid;
		for (int step = 0; step < 12; step++) {
			int x0 = coordinate(random), x1 = coordinate(random);
			int y0 = coordinate(random), y1 = coordinate(random);
			clipping_rect r{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
			switch (random() % 4) {
				case 3: {
					// There and back: the list must come out in its canonical form again.
					int dx = coordinate(random) - kGrid / 2, dy = coordinate(random) - kGrid / 2;
					region.OffsetBy(dx, dy);
					region.OffsetBy(-dx, -dy);
					break;
				}
				case 0:
					region.Include(r);
					grid.Apply(r, true);
					break;
				case 1:
					region.Exclude(r);
					grid.Apply(r, false);
					break;
				default: {
					BRegion other(r);
					region.IntersectWith(&other);
					Grid mask;
					mask.Apply(r, true);
					for (int y = 0; y < kGrid; y++)
						for (int x = 0; x < kGrid; x++)
							grid.cells[y][x] = grid.cells[y][x] && mask.cells[y][x];
					break;
				}
			}
			ExpectMatches(region, grid);
			ExpectCanonical(region, grid);
		}
	}
}

// A rectangle inside one already held changes nothing; one that reaches a pixel past any
// edge grows the region by that row or column.
TEST(RegionTest, IncludingARectangleAtTheEdgesOfOneHeld)
{
	const clipping_rect held{4, 4, 9, 9};
	for (clipping_rect added : {held, clipping_rect{5, 5, 8, 8}, clipping_rect{3, 4, 9, 9},
			 clipping_rect{4, 3, 9, 9}, clipping_rect{4, 4, 10, 9}, clipping_rect{4, 4, 9, 10}}) {
		BRegion region(held);
		Grid grid;
		grid.Apply(held, true);
		region.Include(added);
		grid.Apply(added, true);
		ExpectMatches(region, grid);
		ExpectCanonical(region, grid);
	}
}

TEST(RegionTest, CanonicalFormMakesEqualSetsEqual)
{
	BRegion a, b;
	a.Include(clipping_rect{0, 0, 9, 4});
	a.Include(clipping_rect{0, 5, 9, 9});
	b.Include(clipping_rect{5, 0, 9, 9});
	b.Include(clipping_rect{0, 0, 4, 9});
	EXPECT_EQ(a, b);
	EXPECT_EQ(a.CountRects(), 1);
	EXPECT_EQ(a.FrameInt(), (clipping_rect{0, 0, 9, 9}));
}

TEST(RegionTest, ViewMinusChildren)
{
	BRegion visible(BRect(0, 0, 99, 49));
	visible.Exclude(BRect(10, 10, 19, 19));
	visible.Exclude(BRect(30, 10, 39, 19));
	EXPECT_FALSE(visible.Contains(BPoint(15, 15)));
	EXPECT_TRUE(visible.Contains(BPoint(25, 15)));
	EXPECT_TRUE(visible.Contains(BPoint(99, 49)));
	EXPECT_FALSE(visible.Contains(BPoint(100, 49)));
	EXPECT_EQ(visible.Frame(), BRect(0, 0, 99, 49));
	// Bands: above, the row band with the two holes (three pieces), below.
	EXPECT_EQ(visible.CountRects(), 5);

	visible.OffsetBy(5, -5);
	EXPECT_EQ(visible.Frame(), BRect(5, -5, 104, 44));
	EXPECT_FALSE(visible.Contains(20, 10));

	visible.Exclude(&visible);
	EXPECT_TRUE(visible.IsEmpty());
	EXPECT_FALSE(visible.Frame().IsValid());
	EXPECT_FALSE(visible.RectAt(0).IsValid());
}

TEST(RegionTest, FloatRectanglesUseTheRendererRule)
{
	struct Case {
		BRect rect;
		clipping_rect pixels;
	};
	const Case cases[] = {
		{BRect(0, 0, 9, 9), {0, 0, 9, 9}},
		{BRect(0.49f, 0.5f, 9.49f, 9.5f), {0, 1, 9, 10}},
		{BRect(-0.5f, -0.51f, -0.5f, 0), {0, -1, 0, 0}},
		{BRect(24.5f, 0, 49, 0), {25, 0, 49, 0}},
		{BRect(-1e30f, 0, 1e30f, 0), {-(1 << 30), 0, 1 << 30, 0}},
	};
	for (const Case& c : cases)
		EXPECT_EQ(BRegion::ToClipping(c.rect), c.pixels) << c.rect.left << " " << c.rect.top;

	EXPECT_TRUE(BRegion(BRect(0, 0, -1, -1)).IsEmpty());
	EXPECT_TRUE(BRegion(BRect(0, 0, NAN, 5)).IsEmpty());
	EXPECT_TRUE(BRegion(BRect(0, 0, INFINITY, 5)).IsEmpty());
	BRegion region(BRect(0, 0, 5, 5));
	EXPECT_FALSE(region.Contains(BPoint(NAN, 1)));
}
