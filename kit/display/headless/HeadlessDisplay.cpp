// HeadlessDisplay: windows as pixel arrays behind one mutex. Events are delivered on the
// injecting thread with the state mutex released (a listener only posts to its window, but a
// test's listener may read the display back), under fDeliverMutex so that DestroyWindow
// waits for a listener that is running.
#include "kit/display/headless/HeadlessDisplay.h"

#include <algorithm>
#include <cstring>

#include "kit/interface/PngWriter.h"
#include "kit/kernel/OS.h"

namespace kit {

namespace {

int32 PixelsAcross(float from, float to)
{
	return std::max(0, int32(to) - int32(from) + 1);
}

}  // namespace

HeadlessDisplay::HeadlessDisplay(int32 width, int32 height)
	: fScreen(0, 0, float(std::max(width, 1) - 1), float(std::max(height, 1) - 1))
{
}

HeadlessDisplay::~HeadlessDisplay() = default;

BRect HeadlessDisplay::ScreenFrame() const
{
	return fScreen;
}

std::vector<BRect> HeadlessDisplay::MonitorFrames()
{
	std::lock_guard<std::mutex> guard(fMutex);
	if (fMonitors.empty())
		return {fScreen};
	return fMonitors;
}

void HeadlessDisplay::SetMonitorFrames(std::vector<BRect> frames)
{
	std::lock_guard<std::mutex> guard(fMutex);
	fMonitors = std::move(frames);
}

rgb_color HeadlessDisplay::DesktopColorAt(BPoint) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fTestDesktop.value_or(fDesktop);
}

void HeadlessDisplay::SetDesktopColor(rgb_color color)
{
	std::lock_guard<std::mutex> guard(fMutex);
	fTestDesktop = color;
}

void HeadlessDisplay::RestoreDesktopColor()
{
	std::lock_guard<std::mutex> guard(fMutex);
	fTestDesktop.reset();
}

void HeadlessDisplay::SetUserDesktopColor(rgb_color color)
{
	std::lock_guard<std::mutex> guard(fMutex);
	fDesktop = color;
}

bool HeadlessDisplay::ShowsTestDesktopColor() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fTestDesktop.has_value();
}

const HeadlessDisplay::Window* HeadlessDisplay::Find(DisplayWindowId id) const
{
	auto found = fWindows.find(id);
	return found != fWindows.end() ? &found->second : nullptr;
}

HeadlessDisplay::Window* HeadlessDisplay::Find(DisplayWindowId id)
{
	auto found = fWindows.find(id);
	return found != fWindows.end() ? &found->second : nullptr;
}

// Keeps what was presented in the part that still fits; new pixels are black.
void HeadlessDisplay::ResizePixels(Window& window)
{
	int32 width = PixelsAcross(window.spec.frame.left, window.spec.frame.right);
	int32 height = PixelsAcross(window.spec.frame.top, window.spec.frame.bottom);
	if (width == window.width && height == window.height)
		return;
	std::vector<uint32> pixels(size_t(width) * size_t(height), 0);
	int32 copyWidth = std::min(width, window.width);
	for (int32 y = 0; y < std::min(height, window.height); y++) {
		std::memcpy(&pixels[size_t(y) * size_t(width)],
			&window.pixels[size_t(y) * size_t(window.width)], size_t(copyWidth) * 4);
	}
	window.pixels = std::move(pixels);
	window.width = width;
	window.height = height;
}

status_t HeadlessDisplay::CreateWindow(const DisplayWindowSpec& spec, DisplayListener* listener,
	DisplayWindowId* id)
{
	if (id == nullptr || !spec.frame.IsValid())
		return B_BAD_VALUE;
	std::lock_guard<std::mutex> guard(fMutex);
	DisplayWindowId newId = fNextId++;
	Window& window = fWindows[newId];
	window.spec = spec;
	window.listener = listener;
	ResizePixels(window);
	*id = newId;
	return B_OK;
}

void HeadlessDisplay::DestroyWindow(DisplayWindowId id)
{
	// Before the window leaves the list: tests that wait for an empty list may then destroy
	// the display at once.
	CancelDrag(id);
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fWindows.erase(id);
		if (fActive == id)
			fActive = kNoDisplayWindow;
	}
	// A listener that started before the erase finishes before we return.
	{
		std::lock_guard<std::mutex> deliver(fDeliverMutex);
	}
}

void HeadlessDisplay::SetTitle(DisplayWindowId id, const char* title)
{
	std::lock_guard<std::mutex> guard(fMutex);
	if (Window* window = Find(id))
		window->spec.title = title != nullptr ? title : "";
}

void HeadlessDisplay::SetFrame(DisplayWindowId id, BRect frame)
{
	std::lock_guard<std::mutex> guard(fMutex);
	Window* window = Find(id);
	if (window == nullptr || !frame.IsValid())
		return;
	window->spec.frame = frame;
	ResizePixels(*window);
}

void HeadlessDisplay::SetSizeLimits(DisplayWindowId id, BRect limits)
{
	std::lock_guard<std::mutex> guard(fMutex);
	if (Window* window = Find(id))
		window->spec.sizeLimits = limits;
}

void HeadlessDisplay::Show(DisplayWindowId id)
{
	std::lock_guard<std::mutex> guard(fMutex);
	if (Window* window = Find(id))
		window->shown = true;
}

void HeadlessDisplay::Hide(DisplayWindowId id)
{
	std::lock_guard<std::mutex> guard(fMutex);
	if (Window* window = Find(id))
		window->shown = false;
}

void HeadlessDisplay::Minimize(DisplayWindowId id, bool minimize)
{
	{
		std::lock_guard<std::mutex> guard(fMutex);
		Window* window = Find(id);
		if (window == nullptr || window->minimized == minimize)
			return;
		window->minimized = minimize;
	}
	DisplayEvent event;
	event.type = DisplayEventType::Minimized;
	event.window = id;
	event.minimized = minimize;
	Deliver(event);
}

void HeadlessDisplay::Activate(DisplayWindowId id)
{
	DisplayWindowId previous;
	{
		std::lock_guard<std::mutex> guard(fMutex);
		if (Find(id) == nullptr || fActive == id)
			return;
		previous = fActive;
		fActive = id;
	}
	DisplayEvent event;
	event.type = DisplayEventType::Activated;
	if (previous != kNoDisplayWindow) {
		event.window = previous;
		event.active = false;
		Deliver(event);
	}
	event.window = id;
	event.active = true;
	Deliver(event);
}

void HeadlessDisplay::Present(DisplayWindowId id, const PixelBuffer& pixels, const BRect* rects,
	int32 count)
{
	std::lock_guard<std::mutex> guard(fMutex);
	Window* window = Find(id);
	if (window == nullptr || pixels.bits == nullptr || rects == nullptr)
		return;
	window->presentCount++;
	window->lastRects.assign(rects, rects + std::max(count, int32(0)));
	int32 width = std::min(window->width, pixels.width);
	int32 height = std::min(window->height, pixels.height);
	for (int32 i = 0; i < count; i++) {
		int32 left = std::max(0, int32(rects[i].left));
		int32 top = std::max(0, int32(rects[i].top));
		int32 right = std::min(width - 1, int32(rects[i].right));
		int32 bottom = std::min(height - 1, int32(rects[i].bottom));
		for (int32 y = top; y <= bottom && left <= right; y++) {
			const uint32* from = reinterpret_cast<const uint32*>(
				reinterpret_cast<const uint8*>(pixels.bits) + size_t(y) * size_t(pixels.bytesPerRow));
			std::memcpy(&window->pixels[size_t(y) * size_t(window->width) + size_t(left)],
				from + left, size_t(right - left + 1) * 4);
		}
	}
}

void HeadlessDisplay::Sync()
{
	// Presenting copies synchronously: everything presented is already "on screen".
}

status_t HeadlessDisplay::GetMouse(BPoint* screenWhere, uint32* buttons)
{
	std::lock_guard<std::mutex> guard(fMutex);
	if (screenWhere != nullptr)
		*screenWhere = fMouse;
	if (buttons != nullptr)
		*buttons = fButtons;
	return B_OK;
}

void HeadlessDisplay::Beep()
{
	std::lock_guard<std::mutex> guard(fMutex);
	fBeeps++;
}

// Injection

void HeadlessDisplay::Deliver(DisplayEvent event)
{
	std::lock_guard<std::mutex> deliver(fDeliverMutex);
	DisplayListener* listener;
	{
		std::lock_guard<std::mutex> guard(fMutex);
		Window* window = Find(event.window);
		if (window == nullptr || window->listener == nullptr)
			return;
		listener = window->listener;
	}
	listener->DisplayEventArrived(event);
}

status_t HeadlessDisplay::Inject(const DisplayEvent& event)
{
	{
		std::lock_guard<std::mutex> guard(fMutex);
		if (Find(event.window) == nullptr)
			return B_BAD_VALUE;
	}
	Deliver(event);
	return B_OK;
}

status_t HeadlessDisplay::InjectMouse(DisplayEventType type, DisplayWindowId id, BPoint where,
	uint32 buttons, uint32 modifiers, bigtime_t when)
{
	DisplayEvent event;
	{
		std::lock_guard<std::mutex> guard(fMutex);
		Window* window = Find(id);
		if (window == nullptr)
			return B_BAD_VALUE;
		fMouse = where + window->spec.frame.LeftTop();
		if (type == DisplayEventType::MouseDown)
			fButtons |= buttons;
		else if (type == DisplayEventType::MouseUp)
			fButtons = 0;
		event.screenWhere = fMouse;
		event.buttons = fButtons;
	}
	// A drag takes the moves; its source still hears the release, then the drop happens.
	bool dragging = Dragging();
	if (dragging && type == DisplayEventType::MouseMoved) {
		DragPointer(id, false, modifiers);
		return B_OK;
	}
	event.type = type;
	event.window = id;
	event.when = when >= 0 ? when : system_time();
	event.where = where;
	event.modifiers = modifiers;
	if (dragging && type == DisplayEventType::MouseUp)
		DragSourceRelease(&event);
	Deliver(event);
	if (dragging && type == DisplayEventType::MouseUp)
		DragPointer(id, true, modifiers);
	return B_OK;
}

status_t HeadlessDisplay::InjectMouseDown(DisplayWindowId id, BPoint where, uint32 buttons,
	uint32 modifiers, bigtime_t when)
{
	return InjectMouse(DisplayEventType::MouseDown, id, where, buttons, modifiers, when);
}

status_t HeadlessDisplay::InjectMouseUp(DisplayWindowId id, BPoint where, uint32 modifiers,
	bigtime_t when)
{
	return InjectMouse(DisplayEventType::MouseUp, id, where, 0, modifiers, when);
}

status_t HeadlessDisplay::InjectMouseMoved(DisplayWindowId id, BPoint where, uint32 modifiers)
{
	return InjectMouse(DisplayEventType::MouseMoved, id, where, 0, modifiers, -1);
}

status_t HeadlessDisplay::InjectWheel(DisplayWindowId id, BPoint where, float dx, float dy)
{
	DisplayEvent event;
	event.type = DisplayEventType::MouseWheel;
	event.window = id;
	event.when = system_time();
	event.where = where;
	event.wheelX = dx;
	event.wheelY = dy;
	return Inject(event);
}

status_t HeadlessDisplay::InjectKey(DisplayWindowId id, const char* bytes, uint32 modifiers,
	int32 key)
{
	DisplayEvent event;
	event.type = DisplayEventType::KeyDown;
	event.window = id;
	event.when = system_time();
	event.modifiers = modifiers;
	event.bytes = bytes != nullptr ? bytes : "";
	event.key = key;
	// Escape cancels a drag, as on the X server; the key goes no further.
	if (event.bytes == "\x1b" && Dragging()) {
		CancelDrag();
		return B_OK;
	}
	status_t status = Inject(event);
	if (status != B_OK)
		return status;
	event.type = DisplayEventType::KeyUp;
	return Inject(event);
}

status_t HeadlessDisplay::InjectFrame(DisplayWindowId id, BRect frame)
{
	DisplayEvent event;
	{
		std::lock_guard<std::mutex> guard(fMutex);
		Window* window = Find(id);
		if (window == nullptr || !frame.IsValid())
			return B_BAD_VALUE;
		const BRect& limits = window->spec.sizeLimits;
		frame.right = frame.left + std::clamp(frame.Width(), limits.left, limits.right);
		frame.bottom = frame.top + std::clamp(frame.Height(), limits.top, limits.bottom);
		window->spec.frame = frame;
		ResizePixels(*window);
	}
	event.type = DisplayEventType::FrameChanged;
	event.window = id;
	event.frame = frame;
	Deliver(event);
	return B_OK;
}

status_t HeadlessDisplay::InjectClose(DisplayWindowId id)
{
	DisplayEvent event;
	event.type = DisplayEventType::CloseRequested;
	event.window = id;
	return Inject(event);
}

void HeadlessDisplay::InjectDisplayLost()
{
	for (DisplayWindowId id : Windows()) {
		DisplayEvent event;
		event.type = DisplayEventType::DisplayLost;
		event.window = id;
		Deliver(event);
	}
}

// Reading back

std::vector<DisplayWindowId> HeadlessDisplay::Windows() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	std::vector<DisplayWindowId> ids;
	for (const auto& [id, window] : fWindows)
		ids.push_back(id);
	return ids;
}

DisplayWindowId HeadlessDisplay::FindWindow(const char* title) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	for (const auto& [id, window] : fWindows) {
		if (title != nullptr && window.spec.title == title)
			return id;
	}
	return kNoDisplayWindow;
}

BRect HeadlessDisplay::Frame(DisplayWindowId id) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	const Window* window = Find(id);
	return window != nullptr ? window->spec.frame : BRect();
}

std::string HeadlessDisplay::Title(DisplayWindowId id) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	const Window* window = Find(id);
	return window != nullptr ? window->spec.title : std::string();
}

DisplayWindowSpec HeadlessDisplay::Spec(DisplayWindowId id) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	const Window* window = Find(id);
	return window != nullptr ? window->spec : DisplayWindowSpec();
}

bool HeadlessDisplay::IsShown(DisplayWindowId id) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	const Window* window = Find(id);
	return window != nullptr && window->shown;
}

bool HeadlessDisplay::IsMinimized(DisplayWindowId id) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	const Window* window = Find(id);
	return window != nullptr && window->minimized;
}

DisplayWindowId HeadlessDisplay::ActiveWindow() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fActive;
}

int32 HeadlessDisplay::BeepCount() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fBeeps;
}

uint32 HeadlessDisplay::PixelAt(DisplayWindowId id, int32 x, int32 y) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	const Window* window = Find(id);
	if (window == nullptr || x < 0 || y < 0 || x >= window->width || y >= window->height)
		return 0;
	return window->pixels[size_t(y) * size_t(window->width) + size_t(x)];
}

rgb_color HeadlessDisplay::ColorAt(DisplayWindowId id, int32 x, int32 y) const
{
	uint32 pixel = PixelAt(id, x, y);
	return make_color(uint8(pixel >> 16), uint8(pixel >> 8), uint8(pixel), uint8(pixel >> 24));
}

std::vector<uint32> HeadlessDisplay::Pixels(DisplayWindowId id, int32* width,
	int32* height) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	const Window* window = Find(id);
	if (width != nullptr)
		*width = window != nullptr ? window->width : 0;
	if (height != nullptr)
		*height = window != nullptr ? window->height : 0;
	return window != nullptr ? window->pixels : std::vector<uint32>();
}

int32 HeadlessDisplay::PresentCount(DisplayWindowId id) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	const Window* window = Find(id);
	return window != nullptr ? window->presentCount : 0;
}

std::vector<BRect> HeadlessDisplay::LastPresentedRects(DisplayWindowId id) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	const Window* window = Find(id);
	return window != nullptr ? window->lastRects : std::vector<BRect>();
}

status_t HeadlessDisplay::SavePng(DisplayWindowId id, const char* path) const
{
	int32 width = 0;
	int32 height = 0;
	std::vector<uint32> pixels = Pixels(id, &width, &height);
	if (pixels.empty())
		return B_BAD_VALUE;
	PixelBuffer buffer{pixels.data(), width, height, width * 4};
	return WritePng(path, buffer);
}

}  // namespace kit
