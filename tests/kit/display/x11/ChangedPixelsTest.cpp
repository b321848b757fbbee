// CopyChangedPixels on small images: the copy afterwards equals the source inside the
// rectangle (and is untouched outside it), and the boxes cover exactly the changed pixels,
// band by band, worked out by hand.
#include "kit/display/x11/ChangedPixels.h"

#include <gtest/gtest.h>

#include <vector>

namespace kit {
namespace {

constexpr int32 kWidth = 200;
constexpr int32 kHeight = 20;

struct Images {
	std::vector<uint32> shown = std::vector<uint32>(size_t(kWidth) * kHeight, 0xff000000);
	std::vector<uint32> presented = shown;

	void Change(int32 x, int32 y, uint32 word = 0xffffffff)
	{
		presented[size_t(y) * kWidth + size_t(x)] = word;
	}
	std::vector<PixelRect> Copy(PixelRect rect)
	{
		std::vector<PixelRect> changed;
		CopyChangedPixels(shown.data(), kWidth, presented.data(), kWidth, rect, &changed);
		return changed;
	}
};

TEST(ChangedPixelsTest, BoxesCoverWhatChangedBandByBand)
{
	const PixelRect all{0, 0, kWidth, kHeight};
	struct Case {
		const char* name;
		std::vector<std::pair<int32, int32>> changes;
		PixelRect rect;
		std::vector<PixelRect> boxes;
	};
	const Case cases[] = {
		{"nothing changed", {}, all, {}},
		{"one pixel", {{70, 3}}, all, {{70, 3, 1, 1}}},
		{"a column", {{5, 2}, {5, 3}, {5, 4}}, all, {{5, 2, 1, 3}}},
		// Rows 2 and 4 changed, row 3 not: two boxes.
		{"a gap of a row", {{5, 2}, {9, 4}}, all, {{5, 2, 1, 1}, {9, 4, 1, 1}}},
		// Columns 10 and 150 lie in bands 0 and 2: one box each, not one box across.
		{"far apart in the same rows", {{10, 1}, {150, 1}, {150, 2}}, all,
			{{10, 1, 1, 1}, {150, 1, 1, 2}}},
		// A run across the band edge at 64, over the same rows: joined again.
		{"across a band edge", {{62, 7}, {63, 7}, {64, 7}, {65, 7}}, all, {{62, 7, 4, 1}}},
		// Changes outside the rectangle are neither copied nor reported.
		{"outside", {{10, 1}, {100, 1}}, {90, 0, 20, 5}, {{100, 1, 1, 1}}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		Images images;
		for (auto [x, y] : c.changes)
			images.Change(x, y);
		EXPECT_EQ(images.Copy(c.rect), c.boxes);
		for (int32 y = 0; y < kHeight; y++) {
			for (int32 x = 0; x < kWidth; x++) {
				size_t i = size_t(y) * kWidth + size_t(x);
				bool inside = x >= c.rect.x && x < c.rect.x + c.rect.width && y >= c.rect.y
					&& y < c.rect.y + c.rect.height;
				uint32 expected = inside ? images.presented[i] : 0xff000000;
				ASSERT_EQ(images.shown[i], expected) << x << "," << y;
			}
		}
		// Presented again, the same pixels change nothing.
		EXPECT_TRUE(images.Copy(c.rect).empty());
	}
}

TEST(ChangedPixelsTest, EveryPixelChangedIsOneBox)
{
	Images images;
	for (uint32& word : images.presented)
		word = 0xff123456;
	EXPECT_EQ(images.Copy({3, 2, 190, 15}), (std::vector<PixelRect>{{3, 2, 190, 15}}));
}

}  // namespace
}  // namespace kit
