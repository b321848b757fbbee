// Painter: coordinate conversion, the per-pixel drawing modes, fills, lines and shapes.
#include "kit/interface/Painter.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// Clamping before converting keeps every later sum of coordinates inside int32, with room for
// the +1 of inclusive edges and the products of line stepping in int64.
constexpr double kCoordinateLimit = 1 << 24;

int32 RoundCoordinate(double c)
{
	return int32(std::floor(std::clamp(c, -kCoordinateLimit, kCoordinateLimit) + 0.5));
}

bool PatternBit(const pattern& p, int32 x, int32 y)
{
	return ((p.data[y & 7] >> (7 - (x & 7))) & 1) != 0;
}

uint32 Invert(uint32 pixel)
{
	return pixel ^ 0x00ffffffu;
}

// Blends `color` over `pixel` with weight alpha / 255, channel by channel, rounded.
uint32 Blend(uint32 pixel, rgb_color color, uint32 alpha)
{
	auto mix = [alpha](uint32 under, uint32 over) {
		return (under * (255 - alpha) + over * alpha + 127) / 255;
	};
	uint32 b = mix(pixel & 0xff, color.blue);
	uint32 g = mix((pixel >> 8) & 0xff, color.green);
	uint32 r = mix((pixel >> 16) & 0xff, color.red);
	return (pixel & 0xff000000u) | (r << 16) | (g << 8) | b;
}

// Floor division for the line stepper (the divisor is positive).
int64 FloorDiv(int64 a, int64 b)
{
	int64 q = a / b;
	return (a % b != 0 && a < 0) ? q - 1 : q;
}

}  // namespace

Painter::Painter(const PixelBuffer& target, BPoint origin, const BRegion* clip)
	: fTarget(target), fOrigin(origin), fClip(clip)
{
	bool usable = target.bits != nullptr && target.width > 0 && target.height > 0
		&& int64(target.bytesPerRow) >= int64(target.width) * 4 && target.bytesPerRow % 4 == 0;
	if (!usable)
		fTarget = PixelBuffer{};
}

bool Painter::ToPixel(BPoint point, int32* x, int32* y) const
{
	double px = double(point.x) + fOrigin.x;
	double py = double(point.y) + fOrigin.y;
	if (!std::isfinite(px) || !std::isfinite(py))
		return false;
	*x = RoundCoordinate(px);
	*y = RoundCoordinate(py);
	return true;
}

bool Painter::ToPixels(BRect rect, clipping_rect* out) const
{
	int32 left, top, right, bottom;
	if (!ToPixel(rect.LeftTop(), &left, &top) || !ToPixel(rect.RightBottom(), &right, &bottom))
		return false;
	*out = clipping_rect{left, top, right, bottom};
	return out->IsValid();
}

uint32* Painter::PixelAt(int32 x, int32 y) const
{
	return reinterpret_cast<uint32*>(reinterpret_cast<uint8*>(fTarget.bits)
		+ int64(y) * fTarget.bytesPerRow) + x;
}

void Painter::WritePixel(uint32* pixel, int32 x, int32 y, const pattern& p) const
{
	bool high = PatternBit(p, x, y);
	switch (fMode) {
		case B_OP_OVER:
			if (high)
				*pixel = PixelOf(fHigh);
			break;
		case B_OP_ERASE:
			if (high)
				*pixel = PixelOf(fLow);
			break;
		case B_OP_INVERT:
			if (high)
				*pixel = Invert(*pixel);
			break;
		case B_OP_ALPHA:
			if (high)
				*pixel = Blend(*pixel, fHigh, fHigh.alpha);
			break;
		default:
			// FIXME: B_OP_ADD, SUBTRACT, BLEND, MIN, MAX and SELECT are drawn as B_OP_COPY.
			*pixel = PixelOf(high ? fHigh : fLow);
			break;
	}
}

void Painter::FillClipped(clipping_rect area, const pattern& p)
{
	// The common case (solid colour, replacing) writes whole rows of one word.
	bool solidWord = (p == B_SOLID_HIGH && (fMode == B_OP_COPY || fMode == B_OP_OVER))
		|| (p == B_SOLID_LOW && fMode == B_OP_COPY);
	uint32 word = PixelOf(p == B_SOLID_HIGH ? fHigh : fLow);
	ForEachClipRect(area, [&](clipping_rect r) {
		for (int32 y = r.top; y <= r.bottom; y++) {
			uint32* row = PixelAt(r.left, y);
			if (solidWord) {
				std::fill_n(row, r.right - r.left + 1, word);
				continue;
			}
			for (int32 x = r.left; x <= r.right; x++)
				WritePixel(row + (x - r.left), x, y, p);
		}
	});
}

void Painter::FillRect(BRect rect, const pattern& p)
{
	clipping_rect area;
	if (ToPixels(rect, &area))
		FillClipped(area, p);
}

void Painter::StrokeRect(BRect rect, const pattern& p)
{
	clipping_rect r;
	if (!ToPixels(rect, &r))
		return;
	FillClipped({r.left, r.top, r.right, r.top}, p);
	if (r.bottom > r.top)
		FillClipped({r.left, r.bottom, r.right, r.bottom}, p);
	if (r.bottom - r.top >= 2) {
		FillClipped({r.left, r.top + 1, r.left, r.bottom - 1}, p);
		if (r.right > r.left)
			FillClipped({r.right, r.top + 1, r.right, r.bottom - 1}, p);
	}
}

void Painter::InvertRect(BRect rect)
{
	drawing_mode saved = fMode;
	fMode = B_OP_INVERT;
	FillRect(rect, B_SOLID_HIGH);
	fMode = saved;
}

void Painter::FillRegion(const BRegion& region, const pattern& p)
{
	int32 dx, dy;
	if (!ToPixel(B_ORIGIN, &dx, &dy))
		return;
	for (const clipping_rect& r : region.Rects()) {
		// int64 sums: region edges reach 2^30, offsets 2^24.
		auto move = [](int32 v, int32 d) {
			return int32(std::clamp<int64>(int64(v) + d, -(int64(1) << 30), int64(1) << 30));
		};
		FillClipped({move(r.left, dx), move(r.top, dy), move(r.right, dx), move(r.bottom, dy)},
			p);
	}
}

void Painter::StrokeLine(BPoint start, BPoint end, const pattern& p)
{
	int32 x0, y0, x1, y1;
	if (!ToPixel(start, &x0, &y0) || !ToPixel(end, &x1, &y1))
		return;
	if (x0 == x1 || y0 == y1) {
		FillClipped({std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)}, p);
		return;
	}
	// Step along the major axis; the minor coordinate of step i is computed directly
	// (rounded half up), so each clipping rectangle visits only the steps that cross it.
	bool xMajor = std::abs(int64(x1) - x0) >= std::abs(int64(y1) - y0);
	int32 a0 = xMajor ? x0 : y0, a1 = xMajor ? x1 : y1;
	int32 b0 = xMajor ? y0 : x0, b1 = xMajor ? y1 : x1;
	int64 da = int64(a1) - a0, db = int64(b1) - b0;
	int64 steps = std::abs(da);
	int32 sa = da > 0 ? 1 : -1;
	clipping_rect box{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
	ForEachClipRect(box, [&](clipping_rect r) {
		int64 lowA = xMajor ? r.left : r.top, highA = xMajor ? r.right : r.bottom;
		int64 first = sa > 0 ? lowA - a0 : a0 - highA;
		int64 last = sa > 0 ? highA - a0 : a0 - lowA;
		first = std::max<int64>(first, 0);
		last = std::min(last, steps);
		for (int64 i = first; i <= last; i++) {
			int32 a = int32(a0 + sa * i);
			int32 b = int32(b0 + FloorDiv(2 * i * db + steps, 2 * steps));
			int32 x = xMajor ? a : b, y = xMajor ? b : a;
			if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom)
				WritePixel(PixelAt(x, y), x, y, p);
		}
	});
}

void Painter::FillEllipse(BRect rect, const pattern& p)
{
	clipping_rect r;
	if (!ToPixels(rect, &r))
		return;
	// Pixel centres inside the ellipse inscribed in the pixel box.
	double cx = (double(r.left) + r.right) / 2, cy = (double(r.top) + r.bottom) / 2;
	double rx = (double(r.right) - r.left + 1) / 2, ry = (double(r.bottom) - r.top + 1) / 2;
	int32 top = std::max(r.top, 0), bottom = std::min(r.bottom, fTarget.height - 1);
	for (int32 y = top; y <= bottom; y++) {
		double t = (y - cy) / ry;
		double half = rx * std::sqrt(std::max(0.0, 1 - t * t));
		int32 left = RoundCoordinate(std::ceil(cx - half));
		int32 right = RoundCoordinate(std::floor(cx + half));
		if (left <= right)
			FillClipped({left, y, right, y}, p);
	}
}

void Painter::StrokeEllipse(BRect rect, const pattern& p)
{
	clipping_rect r;
	if (!ToPixels(rect, &r))
		return;
	double cx = (double(r.left) + r.right) / 2, cy = (double(r.top) + r.bottom) / 2;
	double rx = (double(r.right) - r.left + 1) / 2, ry = (double(r.bottom) - r.top + 1) / 2;
	auto span = [cx](double radius, double t, int32* left, int32* right) {
		if (radius <= 0 || std::fabs(t) > 1)
			return false;
		double half = radius * std::sqrt(1 - t * t);
		*left = RoundCoordinate(std::ceil(cx - half));
		*right = RoundCoordinate(std::floor(cx + half));
		return *left <= *right;
	};
	int32 top = std::max(r.top, 0), bottom = std::min(r.bottom, fTarget.height - 1);
	for (int32 y = top; y <= bottom; y++) {
		int32 outerL, outerR, innerL, innerR;
		if (!span(rx, (y - cy) / ry, &outerL, &outerR))
			continue;
		// The ring is the outer span minus the span of the ellipse one pixel smaller; rows
		// where the inner one is absent are drawn whole.
		bool inner = ry > 1 && span(rx - 1, (y - cy) / (ry - 1), &innerL, &innerR);
		if (!inner) {
			FillClipped({outerL, y, outerR, y}, p);
			continue;
		}
		// At least one pixel a side, so steep parts of the outline have no holes.
		FillClipped({outerL, y, std::max(outerL, innerL - 1), y}, p);
		FillClipped({std::min(outerR, innerR + 1), y, outerR, y}, p);
	}
}

void Painter::FillTriangle(BPoint a, BPoint b, BPoint c, const pattern& p)
{
	int32 ax, ay, bx, by, cx, cy;
	if (!ToPixel(a, &ax, &ay) || !ToPixel(b, &bx, &by) || !ToPixel(c, &cx, &cy))
		return;
	int32 top = std::max({std::min({ay, by, cy}), 0});
	int32 bottom = std::min({std::max({ay, by, cy}), fTarget.height - 1});
	struct Edge {
		double x0, y0, x1, y1;
	};
	Edge edges[3] = {{double(ax), double(ay), double(bx), double(by)},
		{double(bx), double(by), double(cx), double(cy)},
		{double(cx), double(cy), double(ax), double(ay)}};
	for (int32 y = top; y <= bottom; y++) {
		double low = 1e18, high = -1e18;
		for (const Edge& e : edges) {
			if ((y < e.y0 && y < e.y1) || (y > e.y0 && y > e.y1))
				continue;
			if (e.y0 == e.y1) {
				low = std::min({low, e.x0, e.x1});
				high = std::max({high, e.x0, e.x1});
				continue;
			}
			double x = e.x0 + (y - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0);
			low = std::min(low, x);
			high = std::max(high, x);
		}
		if (low > high)
			continue;
		int32 left = RoundCoordinate(std::ceil(low - 1e-9));
		int32 right = RoundCoordinate(std::floor(high + 1e-9));
		if (left <= right)
			FillClipped({left, y, right, y}, p);
	}
}

}  // namespace kit
