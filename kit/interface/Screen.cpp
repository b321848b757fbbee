// BScreen: forwards to the process's display; without one, answers with fixed defaults and
// keeps the desktop colour itself so that getting it back after setting it still works.
#include "kit/interface/Screen.h"

#include <mutex>
#include <vector>

#include "kit/display/Display.h"
#include "kit/interface/Window.h"

namespace {

std::mutex sColorMutex;
rgb_color sDesktopColor = make_color(51, 102, 152);   // guarded by sColorMutex; no display only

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
