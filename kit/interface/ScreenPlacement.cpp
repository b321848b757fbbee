// FrameOnMonitors: picking the monitor, then the least move that brings the frame onto it.
#include "kit/interface/ScreenPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kit {

namespace {

double OverlapArea(BRect a, BRect b)
{
	double width = std::min(a.right, b.right) - std::max(a.left, b.left);
	double height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
	if (width < 0 || height < 0)
		return -1;
	return (width + 1) * (height + 1);
}

double Distance(BRect a, BRect b)
{
	double dx = std::max({0.0, double(b.left) - a.right, double(a.left) - b.right});
	double dy = std::max({0.0, double(b.top) - a.bottom, double(a.top) - b.bottom});
	return std::hypot(dx, dy);
}

// The monitor the frame overlaps most, or the nearest one when it overlaps none.
const BRect& BestMonitor(BRect frame, const std::vector<BRect>& monitors)
{
	size_t best = 0;
	double bestOverlap = -1;
	double bestDistance = std::numeric_limits<double>::infinity();
	for (size_t i = 0; i < monitors.size(); i++) {
		double overlap = OverlapArea(frame, monitors[i]);
		double distance = overlap >= 0 ? 0 : Distance(frame, monitors[i]);
		if (overlap > bestOverlap || (bestOverlap < 0 && overlap < 0 && distance < bestDistance)) {
			best = i;
			bestOverlap = overlap;
			bestDistance = distance;
		}
	}
	return monitors[best];
}

// The start of a span of `length` moved the least into [low, high]; the low end when it is
// longer than the room.
float Fit(float start, float length, float low, float high)
{
	if (start + length > high)
		start = high - length;
	return std::max(start, low);
}

}  // namespace

BRect FrameOnMonitors(BRect frame, const std::vector<BRect>& monitors, float minWidth,
	float minHeight)
{
	if (monitors.empty() || !frame.IsValid())
		return frame;
	for (const BRect& monitor : monitors) {
		if (monitor.Contains(frame))
			return frame;
	}
	const BRect& monitor = BestMonitor(frame, monitors);
	float width = std::max(std::min(frame.Width(), monitor.Width()), minWidth);
	float height = std::max(std::min(frame.Height(), monitor.Height()), minHeight);
	float left = Fit(frame.left, width, monitor.left, monitor.right);
	float top = Fit(frame.top, height, monitor.top, monitor.bottom);
	return BRect(left, top, left + width, top + height);
}

}  // namespace kit
