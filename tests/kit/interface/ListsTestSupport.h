// Helpers of the tab, list, scroll bar and alert tests: a view that counts its attach and
// detach hooks (and its own deletion), and a drag of the pointer through the headless display.
#pragma once

#include <atomic>

#include "tests/kit/interface/ControlTestSupport.h"

namespace kit::test {

struct HookCounts {
	std::atomic<int> attached{0};
	std::atomic<int> allAttached{0};
	std::atomic<int> detached{0};
	std::atomic<int> allDetached{0};
	std::atomic<int> deleted{0};
};

class CountingView : public BView {
public:
	CountingView(BRect frame, const char* name, HookCounts* counts)
		: BView(frame, name, B_FOLLOW_NONE, B_WILL_DRAW), fCounts(counts) {}
	~CountingView() override { fCounts->deleted++; }

	void AttachedToWindow() override { fCounts->attached++; }
	void AllAttached() override { fCounts->allAttached++; }
	void DetachedFromWindow() override { fCounts->detached++; }
	void AllDetached() override { fCounts->allDetached++; }

private:
	HookCounts* fCounts;   // not owned
};

class ListsTest : public ControlTest {
protected:
	// Presses at `from` (in `view`), moves to `to` in `steps`, and releases there.
	void Drag(BView* view, BPoint from, BPoint to, int steps = 4)
	{
		BPoint start = WindowPoint(view, from);
		BPoint end = WindowPoint(view, to);
		fDisplay->InjectMouseMoved(fId, start);
		fDisplay->InjectMouseDown(fId, start, B_PRIMARY_MOUSE_BUTTON);
		for (int i = 1; i <= steps; i++) {
			// The display keeps the button held between the press and the release.
			fDisplay->InjectMouseMoved(fId,
				start + BPoint((end.x - start.x) * i / steps, (end.y - start.y) * i / steps));
		}
		fDisplay->InjectMouseUp(fId, end);
		Sync();
	}

	void Wheel(BView* view, BPoint local, float dy)
	{
		fDisplay->InjectWheel(fId, WindowPoint(view, local), 0, dy);
		Sync();
	}
};

}  // namespace kit::test
