// X11Display: the calls of the seam. Each turns into a command for the display thread; those
// that answer something (GetMouse, Sync, DestroyWindow) wait for it. Present is the exception:
// it copies pixels into the image memory here, on the caller's thread, and only the sending
// is left to the display thread.
#include "kit/display/x11/X11Display.h"

#include <X11/extensions/Xrandr.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <future>

#include "kit/display/x11/ChangedPixels.h"
#include "kit/display/x11/X11Drag.h"
#include "kit/display/x11/X11Keys.h"
#include "kit/display/x11/X11Open.h"
#include "kit/display/x11/X11Window.h"

namespace kit {

std::unique_ptr<Display> OpenX11Display(const char* name)
{
	return X11Display::Open(name);
}

std::unique_ptr<X11Display> X11Display::Open(const char* name)
{
	std::unique_ptr<X11Connection> connection = X11Connection::Open(name);
	if (connection == nullptr)
		return nullptr;
	std::unique_ptr<X11Display> display(new X11Display(std::move(connection)));
	if (!display->fWakeRead.IsValid())
		return nullptr;
	display->Start();
	return display;
}

X11Display::X11Display(std::unique_ptr<X11Connection> connection)
	:
	fConnection(std::move(connection))
{
	int fds[2];
	if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
		fWakeRead.Reset(fds[0]);
		fWakeWrite.Reset(fds[1]);
	}
}

BRect X11Display::ScreenFrame() const
{
	std::lock_guard<std::mutex> lock(fLock);
	return fScreenFrame;
}

std::vector<BRect> X11Display::MonitorFrames()
{
	std::vector<BRect> frames;
	if (fHasMonitors) {
		Call(false, [&] {
			::Display* display = fConnection->Get();
			int count = 0;
			XRRMonitorInfo* monitors = XRRGetMonitors(display, DefaultRootWindow(display),
				True, &count);
			for (int i = 0; i < count; i++) {
				const XRRMonitorInfo& monitor = monitors[i];
				if (monitor.width <= 0 || monitor.height <= 0)
					continue;
				BRect frame(monitor.x, monitor.y, monitor.x + monitor.width - 1,
					monitor.y + monitor.height - 1);
				if (monitor.primary)
					frames.insert(frames.begin(), frame);
				else
					frames.push_back(frame);
			}
			if (monitors != nullptr)
				XRRFreeMonitors(monitors);
		});
	}
	if (frames.empty())
		frames.push_back(ScreenFrame());
	return frames;
}

status_t X11Display::CreateWindow(const DisplayWindowSpec& spec, DisplayListener* listener,
	DisplayWindowId* id)
{
	if (id == nullptr || listener == nullptr)
		return B_BAD_VALUE;
	DisplayWindowId newId;
	{
		std::lock_guard<std::mutex> lock(fLock);
		newId = fNextId++;
		fPixels[newId];
	}
	Post([this, newId, spec, listener] {
		auto window = std::make_unique<X11Window>(*fConnection, fAtoms, fInputMethod, newId,
			spec, listener, fCompositing);
		MakeXdndAware(window->Xid());
		fByXid[window->Xid()] = window.get();
		fWindows[newId] = std::move(window);
	});
	*id = newId;
	return B_OK;
}

void X11Display::DestroyWindow(DisplayWindowId id)
{
	{
		std::lock_guard<std::mutex> lock(fLock);
		fPixels.erase(id);
		fDirty.erase(id);
	}
	// Waits, so the listener is never called once this returns. Runs after a loss too, to
	// free the window; X11Window knows not to touch a lost connection.
	Call(true, [this, id] {
		CancelDragFrom(id);
		auto found = fWindows.find(id);
		if (found == fWindows.end())
			return;
		if (found->second->IsPopUp())
			PopUpShown(*found->second, false);
		fByXid.erase(found->second->Xid());
		fWindows.erase(found);
	});
}

void X11Display::SetTitle(DisplayWindowId id, const char* title)
{
	std::string text = title != nullptr ? title : "";
	PostToWindow(id, [text](X11Window& window) { window.SetTitle(text); });
}

void X11Display::SetFrame(DisplayWindowId id, BRect frame)
{
	if (!frame.IsValid())
		return;
	PostToWindow(id, [frame](X11Window& window) { window.SetFrame(frame); });
}

void X11Display::SetSizeLimits(DisplayWindowId id, BRect limits)
{
	PostToWindow(id, [limits](X11Window& window) { window.SetSizeLimits(limits); });
}

void X11Display::Show(DisplayWindowId id)
{
	PostToWindow(id, [this](X11Window& window) {
		window.Show();
		if (window.IsPopUp())
			PopUpShown(window, true);
	});
}

void X11Display::Hide(DisplayWindowId id)
{
	PostToWindow(id, [this](X11Window& window) {
		window.Hide();
		if (window.IsPopUp())
			PopUpShown(window, false);
	});
}

void X11Display::PopUpShown(X11Window& window, bool shown)
{
	std::erase(fPopUps, window.Xid());
	if (shown)
		fPopUps.push_back(window.Xid());
	if (Connected())
		GrabForPopUps();
}

// The focus stays with the window that opened the menu (no window manager hands it to an
// override-redirect window), so an open menu takes the keyboard as menus do: the newest menu
// hears every key until it closes, then the one below it again. It holds the pointer too, so
// that a press in another program's window comes to the menu however short it is (the menu
// reads it as a press outside); our own windows still hear theirs.
void X11Display::GrabForPopUps()
{
	::Display* display = fConnection->Get();
	if (fPopUps.empty()) {
		if (fKeyboardGrabbed)
			XUngrabKeyboard(display, CurrentTime);
		// A drag begun meanwhile took the pointer over: it is the drag's to let go.
		if (fPointerGrabbed && fDrag == nullptr)
			XUngrabPointer(display, CurrentTime);
		fKeyboardGrabbed = false;
		fPointerGrabbed = false;
		return;
	}
	// An override-redirect window is viewable as soon as the server has mapped it, which it
	// has by now: requests are handled in order.
	int result = XGrabKeyboard(display, fPopUps.back(), False, GrabModeAsync, GrabModeAsync,
		CurrentTime);
	fKeyboardGrabbed = result == GrabSuccess;
	// A drag of ours holds the pointer already, and keeps it.
	if (fDrag != nullptr)
		return;
	result = XGrabPointer(display, fPopUps.back(), True,
		ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync, GrabModeAsync,
		None, None, CurrentTime);
	fPointerGrabbed = result == GrabSuccess;
}

void X11Display::Minimize(DisplayWindowId id, bool minimize)
{
	PostToWindow(id, [minimize](X11Window& window) { window.Minimize(minimize); });
}

void X11Display::Activate(DisplayWindowId id)
{
	PostToWindow(id, [](X11Window& window) { window.Activate(); });
}

void X11Display::Present(DisplayWindowId id, const PixelBuffer& buffer, const BRect* rects,
	int32 count)
{
	if (buffer.bits == nullptr || buffer.width <= 0 || buffer.height <= 0
		|| buffer.bytesPerRow < buffer.width * 4 || buffer.bytesPerRow % 4 != 0
		|| rects == nullptr || count <= 0)
		return;
	{
		std::lock_guard<std::mutex> lock(fLock);
		auto found = fPixels.find(id);
		if (found == fPixels.end())
			return;
		WindowPixels& window = found->second;
		if (window.width != buffer.width || window.height != buffer.height) {
			// A new size: what was presented before no longer lines up, so start clean, and
			// send all of it once: from here on the copy (and then the image made from it) is
			// what the server shows, or will once the damage is sent, and only what differs
			// from it needs to travel. The image of the old size is no base any more.
			window.pixels.Assign(size_t(buffer.width) * buffer.height, 0xffd8d8d8u);
			window.image = nullptr;
			window.width = buffer.width;
			window.height = buffer.height;
			window.damage = DamageList();
			window.damage.Add({0, 0, buffer.width, buffer.height});
		}
		if (!window.imageFree)
			window.KeepOwnCopy();
		uint32* base = window.pixels.empty() ? window.image : window.pixels.data();
		int32 stride = window.pixels.empty() ? window.imageStride : window.width;
		std::vector<PixelRect> changed;
		for (int32 i = 0; i < count; i++) {
			PixelRect rect = PixelRectFrom(rects[i], buffer.width, buffer.height);
			CopyChangedPixels(base, stride, buffer.bits, buffer.bytesPerRow / 4, rect, &changed);
		}
		for (const PixelRect& rect : changed)
			window.damage.Add(rect);
		if (window.damage.IsEmpty())
			return;
		fDirty.insert(id);
	}
	Wake(WakeReason::Damage);
}

void X11Display::Sync()
{
	Call(false, [this] { SyncAll(); });
}

status_t X11Display::GetMouse(BPoint* screenWhere, uint32* buttons)
{
	status_t result = B_ERROR;
	BPoint where;
	unsigned int state = 0;
	Call(false, [&] {
		::Display* display = fConnection->Get();
		Window root = None, child = None;
		int rootX = 0, rootY = 0, x = 0, y = 0;
		if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY,
				&x, &y, &state))
			return;
		where.Set(rootX, rootY);
		result = B_OK;
	});
	if (result != B_OK)
		return result;
	if (screenWhere != nullptr)
		*screenWhere = where;
	if (buttons != nullptr)
		*buttons = ButtonsFromState(state);
	return B_OK;
}

void X11Display::Beep()
{
	Post([this] { XBell(fConnection->Get(), 0); });
}

size_t X11Display::OwnCopyForTesting(DisplayWindowId id)
{
	std::lock_guard<std::mutex> lock(fLock);
	auto found = fPixels.find(id);
	return found != fPixels.end() ? found->second.pixels.size() : 0;
}

Window X11Display::XidForTesting(DisplayWindowId id)
{
	Window xid = None;
	Call(false, [&] {
		auto found = fWindows.find(id);
		if (found != fWindows.end())
			xid = found->second->Xid();
	});
	return xid;
}

void X11Display::PostToWindow(DisplayWindowId id, std::function<void(X11Window&)> action)
{
	Post([this, id, action = std::move(action)] {
		auto found = fWindows.find(id);
		if (found != fWindows.end())
			action(*found->second);
	});
}

void X11Display::Post(Command command)
{
	{
		std::lock_guard<std::mutex> lock(fLock);
		if (fStopping)
			return;
		// Commands that only talk to X are dropped once the server is gone.
		fCommands.push_back([this, command = std::move(command)] {
			if (Connected())
				command();
		});
	}
	Wake(WakeReason::Commands);
}

void X11Display::Call(bool evenWhenLost, const Command& command)
{
	if (OnDisplayThread()) {
		if (evenWhenLost || Connected())
			command();
		return;
	}
	std::promise<void> done;
	std::future<void> finished = done.get_future();
	{
		std::lock_guard<std::mutex> lock(fLock);
		if (fStopping)
			return;
		fCommands.push_back([&] {
			if (evenWhenLost || Connected())
				command();
			done.set_value();
		});
	}
	Wake(WakeReason::Commands);
	finished.wait();
}

void X11Display::Wake(WakeReason reason)
{
	// A full pipe already holds a wake-up; nothing is lost by dropping this one.
	ssize_t written = write(fWakeWrite.Get(), &reason, 1);
	(void)written;
}

bool X11Display::OnDisplayThread() const
{
	return std::this_thread::get_id() == fThreadId.load();
}

}  // namespace kit
