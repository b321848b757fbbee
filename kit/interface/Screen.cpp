// BScreen: forwards to the process's display; without one, answers with fixed defaults and
// keeps the desktop colour itself so that getting it back after setting it still works.
#include "kit/interface/Screen.h"

#include <mutex>

#include "kit/display/Display.h"

namespace {

std::mutex sColorMutex;
rgb_color sDesktopColor = make_color(51, 102, 152);   // guarded by sColorMutex; no display only

}  // namespace

BScreen::BScreen(screen_id)
{
}

BScreen::BScreen(BWindow*)
{
}

bool BScreen::IsValid() const
{
	return kit::Display::Default() != nullptr;
}

BRect BScreen::Frame() const
{
	kit::Display* display = kit::Display::Default();
	return display != nullptr ? display->ScreenFrame() : BRect(0, 0, 1023, 767);
}

rgb_color BScreen::DesktopColor() const
{
	if (kit::Display* display = kit::Display::Default())
		return display->DesktopColor();
	std::lock_guard<std::mutex> guard(sColorMutex);
	return sDesktopColor;
}

rgb_color BScreen::DesktopColor(uint32) const
{
	return DesktopColor();
}

void BScreen::SetDesktopColor(rgb_color color, bool)
{
	{
		std::lock_guard<std::mutex> guard(sColorMutex);
		sDesktopColor = color;
	}
	if (kit::Display* display = kit::Display::Default())
		display->SetDesktopColor(color);
}

void BScreen::SetDesktopColor(rgb_color color, uint32, bool stick)
{
	SetDesktopColor(color, stick);
}

status_t BScreen::WaitForRetrace()
{
	return B_OK;
}

status_t BScreen::WaitForRetrace(bigtime_t)
{
	return B_OK;
}
