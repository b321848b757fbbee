// BScreen: forwards to the process's display; without one, answers with fixed defaults and
// keeps the desktop colours itself so that getting them back after setting them still works.
#include "kit/interface/Screen.h"

#include <cmath>
#include <mutex>
#include <optional>
#include <vector>

#include "kit/display/Display.h"
#include "kit/interface/Window.h"

namespace {

std::mutex sColorMutex;
// Without a display: the desktop's colour, and the one shown for a test. Guarded by
// sColorMutex.
rgb_color sDesktopColor = make_color(51, 102, 152);
std::optional<rgb_color> sTestColor;

const BRect kNoScreen(0, 0, 1023, 767);

std::vector<BRect> Monitors()
{
	kit::Display* display = kit::Display::Default();
	if (display == nullptr)
		return {};
	return display->MonitorFrames();
}

}  // namespace

BScreen::BScreen(screen_id id) : fID(id)
{
}

BScreen::BScreen(BWindow* window)
{
	// Which monitor is found only when asked: the desktop colour, which charts read at every
	// sample, needs none, and finding it asks the display server.
	if (window != nullptr) {
		fWindowFrame = window->Frame();
		fFromWindow = true;
		fHasWindow = true;
	}
}

void BScreen::Resolve() const
{
	if (!fFromWindow)
		return;
	fFromWindow = false;
	std::vector<BRect> monitors = Monitors();
	float most = 0;
	for (size_t i = 0; i < monitors.size(); i++) {
		BRect overlap = monitors[i] & fWindowFrame;
		if (!overlap.IsValid())
			continue;
		float area = (overlap.Width() + 1) * (overlap.Height() + 1);
		if (area > most) {
			most = area;
			fID = screen_id{int32(i)};
		}
	}
}

bool BScreen::IsValid() const
{
	Resolve();
	return fID.id >= 0 && size_t(fID.id) < Monitors().size();
}

status_t BScreen::SetToNext()
{
	Resolve();
	if (fID.id < 0 || size_t(fID.id) + 1 >= Monitors().size())
		return B_ERROR;
	fID.id++;
	return B_OK;
}

screen_id BScreen::ID() const
{
	Resolve();
	return fID;
}

BRect BScreen::Frame() const
{
	Resolve();
	std::vector<BRect> monitors = Monitors();
	if (fID.id < 0 || size_t(fID.id) >= monitors.size())
		return monitors.empty() ? kNoScreen : monitors.front();
	return monitors[size_t(fID.id)];
}

rgb_color BScreen::DesktopColor() const
{
	kit::Display* display = kit::Display::Default();
	if (display == nullptr) {
		std::lock_guard<std::mutex> guard(sColorMutex);
		return sTestColor.value_or(sDesktopColor);
	}
	// Under the window, for a desktop whose background is a picture.
	if (fHasWindow) {
		BPoint centre(std::floor((fWindowFrame.left + fWindowFrame.right) / 2),
			std::floor((fWindowFrame.top + fWindowFrame.bottom) / 2));
		return display->DesktopColorAt(centre);
	}
	return display->DesktopColor();
}

rgb_color BScreen::DesktopColor(uint32) const
{
	return DesktopColor();
}

void BScreen::SetDesktopColor(rgb_color color, bool)
{
	{
		std::lock_guard<std::mutex> guard(sColorMutex);
		sTestColor = color;
	}
	if (kit::Display* display = kit::Display::Default())
		display->SetDesktopColor(color);
}

void BScreen::SetDesktopColor(rgb_color color, uint32, bool stick)
{
	SetDesktopColor(color, stick);
}

void BScreen::RestoreDesktopColor()
{
	{
		std::lock_guard<std::mutex> guard(sColorMutex);
		sTestColor.reset();
	}
	if (kit::Display* display = kit::Display::Default())
		display->RestoreDesktopColor();
}

status_t BScreen::WaitForRetrace()
{
	return B_OK;
}

status_t BScreen::WaitForRetrace(bigtime_t)
{
	return B_OK;
}
