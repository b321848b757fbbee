// BPoint's out-of-line members: the ones that need BRect or stdio.
#include "kit/support/Point.h"

#include <algorithm>
#include <cstdio>

#include "kit/support/Rect.h"

void BPoint::ConstrainTo(BRect rect)
{
	// max before min: for an invalid rectangle the right/bottom edge wins, never a crash.
	x = std::min(std::max(x, rect.left), rect.right);
	y = std::min(std::max(y, rect.top), rect.bottom);
}

void BPoint::PrintToStream() const
{
	std::printf("BPoint(x:%.2f, y:%.2f)\n", x, y);
}
