// BRegion's set operations. Every operation builds a list of rectangles that may overlap and
// then normalises it into y-bands: rows are cut at every top and bottom edge, each band's
// x-intervals are merged, and equal neighbouring bands are joined. The result is unique for a
// set of pixels, so comparing regions compares their lists. Quadratic in the number of
// rectangles, which stays small for clipping (a view minus its children).
#include "kit/interface/Region.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kCoordinateLimit = 1 << 30;
constexpr clipping_rect kEmpty{0, 0, -1, -1};

int32 PixelOf(float c)
{
	double v = std::floor(double(c) + 0.5);
	return int32(std::clamp(v, -kCoordinateLimit, kCoordinateLimit));
}

clipping_rect Intersection(clipping_rect a, clipping_rect b)
{
	return clipping_rect{std::max(a.left, b.left), std::max(a.top, b.top),
		std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// Appends the parts of `a` outside `b` (at most four) to `out`.
void Subtract(clipping_rect a, clipping_rect b, std::vector<clipping_rect>* out)
{
	clipping_rect overlap = Intersection(a, b);
	if (!overlap.IsValid()) {
		out->push_back(a);
		return;
	}
	if (a.top < overlap.top)
		out->push_back({a.left, a.top, a.right, overlap.top - 1});
	if (overlap.bottom < a.bottom)
		out->push_back({a.left, overlap.bottom + 1, a.right, a.bottom});
	if (a.left < overlap.left)
		out->push_back({a.left, overlap.top, overlap.left - 1, overlap.bottom});
	if (overlap.right < a.right)
		out->push_back({overlap.right + 1, overlap.top, a.right, overlap.bottom});
}

struct Interval {
	int32 left;
	int32 right;
	bool operator==(const Interval&) const = default;
};

// The merged x-intervals of the rectangles that span rows top..bottom, into `merged`; `raw` is
// scratch.
void IntervalsOfBand(const std::vector<clipping_rect>& rects, int32 top, int32 bottom,
	std::vector<Interval>* raw, std::vector<Interval>* merged)
{
	raw->clear();
	merged->clear();
	for (const clipping_rect& r : rects) {
		if (r.top <= top && r.bottom >= bottom)
			raw->push_back({r.left, r.right});
	}
	std::sort(raw->begin(), raw->end(),
		[](const Interval& a, const Interval& b) { return a.left < b.left; });
	for (const Interval& i : *raw) {
		// int64: right + 1 must not overflow at the coordinate limit.
		if (!merged->empty() && int64(i.left) <= int64(merged->back().right) + 1)
			merged->back().right = std::max(merged->back().right, i.right);
		else
			merged->push_back(i);
	}
}

}  // namespace

clipping_rect BRegion::ToClipping(BRect rect)
{
	if (!std::isfinite(rect.left) || !std::isfinite(rect.top) || !std::isfinite(rect.right)
		|| !std::isfinite(rect.bottom))
		return kEmpty;
	clipping_rect r{PixelOf(rect.left), PixelOf(rect.top), PixelOf(rect.right),
		PixelOf(rect.bottom)};
	return r.IsValid() ? r : kEmpty;
}

BRect BRegion::ToRect(clipping_rect rect)
{
	return BRect(float(rect.left), float(rect.top), float(rect.right), float(rect.bottom));
}

BRegion::BRegion(BRect rect)
{
	Set(rect);
}

BRegion::BRegion(clipping_rect rect)
{
	Set(rect);
}

void BRegion::Set(BRect rect)
{
	Set(ToClipping(rect));
}

void BRegion::Set(clipping_rect rect)
{
	fRects.clear();
	if (rect.IsValid())
		fRects.push_back(rect);
}

clipping_rect BRegion::FrameInt() const
{
	if (fRects.empty())
		return kEmpty;
	clipping_rect frame = fRects.front();
	for (const clipping_rect& r : fRects) {
		frame.left = std::min(frame.left, r.left);
		frame.top = std::min(frame.top, r.top);
		frame.right = std::max(frame.right, r.right);
		frame.bottom = std::max(frame.bottom, r.bottom);
	}
	return frame;
}

BRect BRegion::Frame() const
{
	if (fRects.empty())
		return BRect();
	return ToRect(FrameInt());
}

clipping_rect BRegion::RectAtInt(int32 index) const
{
	if (index < 0 || index >= CountRects())
		return kEmpty;
	return fRects[size_t(index)];
}

BRect BRegion::RectAt(int32 index) const
{
	if (index < 0 || index >= CountRects())
		return BRect();
	return ToRect(fRects[size_t(index)]);
}

bool BRegion::Contains(BPoint point) const
{
	if (!std::isfinite(point.x) || !std::isfinite(point.y))
		return false;
	return Contains(PixelOf(point.x), PixelOf(point.y));
}

bool BRegion::Contains(int32 x, int32 y) const
{
	for (const clipping_rect& r : fRects) {
		if (r.top > y)
			break;   // bands are sorted by top
		if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom)
			return true;
	}
	return false;
}

bool BRegion::Intersects(BRect rect) const
{
	return Intersects(ToClipping(rect));
}

bool BRegion::Intersects(clipping_rect rect) const
{
	if (!rect.IsValid())
		return false;
	for (const clipping_rect& r : fRects) {
		if (Intersection(r, rect).IsValid())
			return true;
	}
	return false;
}

void BRegion::OffsetBy(int32 dx, int32 dy)
{
	if (fRects.empty() || (dx == 0 && dy == 0))
		return;
	// Offsets are clamped so that no edge wraps around; the shape is kept unless it is pushed
	// past the coordinate limit.
	auto move = [](int32 v, int32 d) {
		return int32(std::clamp(int64(v) + d, int64(-kCoordinateLimit), int64(kCoordinateLimit)));
	};
	bool clamped = false;
	for (clipping_rect& r : fRects) {
		clipping_rect moved{move(r.left, dx), move(r.top, dy), move(r.right, dx),
			move(r.bottom, dy)};
		clamped = clamped || int64(moved.left) != int64(r.left) + dx
			|| int64(moved.right) != int64(r.right) + dx || int64(moved.top) != int64(r.top) + dy
			|| int64(moved.bottom) != int64(r.bottom) + dy;
		r = moved;
	}
	// A canonical list moved as a whole stays canonical; only a clamp can change the shape.
	if (clamped)
		Normalize();
}

void BRegion::OffsetBy(BPoint delta)
{
	if (!std::isfinite(delta.x) || !std::isfinite(delta.y))
		return;
	OffsetBy(PixelOf(delta.x), PixelOf(delta.y));
}

void BRegion::Include(BRect rect)
{
	Include(ToClipping(rect));
}

void BRegion::Include(clipping_rect rect)
{
	if (!rect.IsValid())
		return;
	// Drawing damages the same pixels over and over: most rectangles are inside already.
	for (const clipping_rect& r : fRects) {
		if (r.left <= rect.left && r.top <= rect.top && r.right >= rect.right
			&& r.bottom >= rect.bottom)
			return;
	}
	fRects.push_back(rect);
	Normalize();
}

void BRegion::Include(const clipping_rect* rects, size_t count)
{
	size_t before = fRects.size();
	for (size_t i = 0; i < count; i++) {
		if (rects[i].IsValid())
			fRects.push_back(rects[i]);
	}
	if (fRects.size() != before)
		Normalize();
}

void BRegion::Include(const BRegion* region)
{
	if (region == nullptr || region->IsEmpty() || region == this)
		return;
	fRects.insert(fRects.end(), region->fRects.begin(), region->fRects.end());
	Normalize();
}

void BRegion::Exclude(BRect rect)
{
	Exclude(ToClipping(rect));
}

void BRegion::Exclude(clipping_rect rect)
{
	if (!rect.IsValid() || !Intersects(rect))
		return;
	std::vector<clipping_rect> kept;
	for (const clipping_rect& r : fRects)
		Subtract(r, rect, &kept);
	fRects = std::move(kept);
	Normalize();
}

void BRegion::Exclude(const BRegion* region)
{
	if (region == nullptr)
		return;
	if (region == this) {
		MakeEmpty();
		return;
	}
	for (const clipping_rect& r : region->fRects)
		Exclude(r);
}

void BRegion::IntersectWith(const BRegion* region)
{
	if (region == this)
		return;
	if (region == nullptr || region->IsEmpty()) {
		MakeEmpty();
		return;
	}
	std::vector<clipping_rect> common;
	for (const clipping_rect& a : fRects) {
		for (const clipping_rect& b : region->fRects) {
			clipping_rect c = Intersection(a, b);
			if (c.IsValid())
				common.push_back(c);
		}
	}
	fRects = std::move(common);
	Normalize();
}

void BRegion::IntersectWith(BRect rect)
{
	BRegion other(rect);
	IntersectWith(&other);
}

void BRegion::PrintToStream() const
{
	clipping_rect f = FrameInt();
	std::printf("BRegion(frame l:%d, t:%d, r:%d, b:%d; %d rects)\n", int(f.left), int(f.top),
		int(f.right), int(f.bottom), int(CountRects()));
	for (const clipping_rect& r : fRects) {
		std::printf("  (l:%d, t:%d, r:%d, b:%d)\n", int(r.left), int(r.top), int(r.right),
			int(r.bottom));
	}
}

void BRegion::Normalize()
{
	// One rectangle (every list holds valid ones only) is canonical as it stands.
	if (fRects.size() <= 1)
		return;
	// Every drawing call clips and damages through a region: the scratch lists are kept per
	// thread so that normalising allocates nothing once they have grown.
	thread_local std::vector<int32> edges;
	thread_local std::vector<Interval> raw, band, previous;
	thread_local std::vector<clipping_rect> out;
	edges.clear();
	out.clear();
	previous.clear();
	for (const clipping_rect& r : fRects) {
		edges.push_back(r.top);
		edges.push_back(r.bottom + 1);
	}
	std::sort(edges.begin(), edges.end());
	edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

	// Bands are cut at every edge; a band equal to the one right above it extends that one.
	size_t previousFirst = 0;
	int32 previousBottom = 0;
	bool hasPrevious = false;
	for (size_t i = 0; i + 1 < edges.size(); i++) {
		const int32 top = edges[i], bottom = edges[i + 1] - 1;
		IntervalsOfBand(fRects, top, bottom, &raw, &band);
		if (band.empty())
			continue;
		if (hasPrevious && previousBottom + 1 == top && band == previous) {
			for (size_t r = previousFirst; r < out.size(); r++)
				out[r].bottom = bottom;
			previousBottom = bottom;
			continue;
		}
		previousFirst = out.size();
		for (const Interval& interval : band)
			out.push_back({interval.left, top, interval.right, bottom});
		previous.swap(band);
		previousBottom = bottom;
		hasPrevious = true;
	}
	fRects.assign(out.begin(), out.end());
}
