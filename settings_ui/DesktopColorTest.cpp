// DesktopColorTest: the kept colour and the count of tests, under one lock.
#include "settings_ui/DesktopColorTest.h"

#include <mutex>

#include "kit/interface/Screen.h"

namespace {

std::mutex sMutex;
int sActive = 0;            // guarded by sMutex
rgb_color sUserColor = {};  // guarded by sMutex; meaningful while sActive > 0

}  // namespace

namespace desktop_test {

void Begin(rgb_color color)
{
	std::lock_guard<std::mutex> guard(sMutex);
	BScreen screen;
	if (sActive++ == 0)
		sUserColor = screen.DesktopColor();
	screen.SetDesktopColor(color, false);
}

void Show(rgb_color color)
{
	std::lock_guard<std::mutex> guard(sMutex);
	if (sActive > 0)
		BScreen().SetDesktopColor(color, false);
}

void End()
{
	std::lock_guard<std::mutex> guard(sMutex);
	if (sActive == 0)
		return;
	// The desktop's own background comes back: whatever the user set there meanwhile too.
	if (--sActive == 0)
		BScreen().RestoreDesktopColor();
}

rgb_color UserColor()
{
	std::lock_guard<std::mutex> guard(sMutex);
	return sActive > 0 ? sUserColor : BScreen().DesktopColor();
}

int ActiveCount()
{
	std::lock_guard<std::mutex> guard(sMutex);
	return sActive;
}

}  // namespace desktop_test
