// The process's display: opened on first use from $DISPLAY, or installed by tests.
#include "kit/display/Display.h"

#include <cmath>
#include <mutex>

#include "kit/display/x11/X11Open.h"

namespace kit {

namespace {

std::mutex sDefaultLock;
// Never destroyed: threads that outlive main() (a window or menu still closing) may reach the
// display while static objects are being torn down; the process's end closes the connection.
std::unique_ptr<Display>& sDefault = *new std::unique_ptr<Display>();   // guarded by sDefaultLock
bool sOpened = false;                // guarded by sDefaultLock: opening is tried once

}  // namespace

Display* Display::Default()
{
	std::lock_guard<std::mutex> lock(sDefaultLock);
	if (sDefault == nullptr && !sOpened) {
		sOpened = true;
		sDefault = OpenX11Display(nullptr);
	}
	return sDefault.get();
}

void Display::SetSelectionText(Selection which, const std::string& text)
{
	std::lock_guard<std::mutex> lock(fSelectionLock);
	fSelections[int(which)] = text;
}

status_t Display::GetSelectionText(Selection which, std::string* text, bigtime_t)
{
	std::lock_guard<std::mutex> lock(fSelectionLock);
	const std::string& held = fSelections[int(which)];
	if (held.empty())
		return B_ERROR;
	*text = held;
	return B_OK;
}

rgb_color Display::DesktopColor() const
{
	BRect screen = ScreenFrame();
	return DesktopColorAt(BPoint(std::floor((screen.left + screen.right) / 2),
		std::floor((screen.top + screen.bottom) / 2)));
}

void Display::SetDefault(std::unique_ptr<Display> display)
{
	std::lock_guard<std::mutex> lock(sDefaultLock);
	sOpened = true;
	sDefault = std::move(display);
}

}  // namespace kit
