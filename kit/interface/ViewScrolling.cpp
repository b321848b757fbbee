// BView: scrolling its content (the origin of its coordinates) and the link to the scroll bars
// that target it. Runs in the window's thread, or with the window locked.
#include <cmath>

#include "kit/interface/ScrollBar.h"
#include "kit/interface/View.h"
#include "kit/interface/ViewHost.h"

namespace {

float SaneOrigin(float value)
{
	if (!std::isfinite(value))
		return 0;
	return std::round(std::fmin(std::fmax(value, -1e6f), 1e6f));
}

}  // namespace

void BView::ScrollTo(BPoint where)
{
	where.Set(SaneOrigin(where.x), SaneOrigin(where.y));
	if (where == fOrigin)
		return;
	fOrigin = where;
	// Every child moved on the screen with the content, so the whole view is redrawn.
	if (fHost != nullptr)
		fHost->HostInvalidate(VisibleHostRect());
	// A bar's SetValue scrolls back here with the position it already has, which ends at
	// the check above.
	if (BScrollBar* bar = fScrollBars[B_HORIZONTAL])
		bar->SetValue(where.x);
	if (BScrollBar* bar = fScrollBars[B_VERTICAL])
		bar->SetValue(where.y);
}

void BView::UnlinkScrollBars()
{
	for (BScrollBar* bar : fScrollBars) {
		if (bar != nullptr)
			bar->SetTarget(static_cast<BView*>(nullptr));
	}
}
