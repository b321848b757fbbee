// X11Display's thread: one poll loop on the X connection and the wake pipe. Each pass runs
// the queued commands, sends damage, drains every queued X event (XPending) and flushes
// before it sleeps, so nothing waits in Xlib's buffers while the thread is in poll.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrandr.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <clocale>

#include "kit/display/x11/X11Display.h"
#include "kit/display/x11/X11Window.h"
#include "kit/kernel/OS.h"
#include "kit/kernel/ThreadSetup.h"

namespace kit {

void X11Display::Start()
{
	::Display* display = fConnection->Get();
	fAtoms.Intern(display);
	StartTransfers();
	int screen = DefaultScreen(display);
	fScreenFrame = BRect(0, 0, DisplayWidth(display, screen) - 1,
		DisplayHeight(display, screen) - 1);
	// The root's properties: a desktop publishing a new background (_XROOTPMAP_ID).
	XSelectInput(display, DefaultRootWindow(display), StructureNotifyMask | PropertyChangeMask);
	fGC = XCreateGC(display, DefaultRootWindow(display), 0, nullptr);

	int major = 0, minor = 0;
	Bool pixmaps = False;
	if (XShmQueryVersion(display, &major, &minor, &pixmaps))
		fUseShm = true;
	if (fUseShm)
		fShmCompletionType = XShmGetEventBase(display) + ShmCompletion;

	WatchCompositor();
	int randrEvent = 0, randrError = 0;
	if (XRRQueryExtension(display, &randrEvent, &randrError)
		&& XRRQueryVersion(display, &major, &minor))
		fHasMonitors = major > 1 || (major == 1 && minor >= 5);

	// Held keys repeat as presses only, without a release between them.
	XkbSetDetectableAutoRepeat(display, True, nullptr);
	// The user's input method, when XMODIFIERS names one; otherwise Xlib's own (compose).
	XSetLocaleModifiers("");
	fInputMethod = XOpenIM(display, nullptr, nullptr, nullptr);
	if (fInputMethod == nullptr) {
		XSetLocaleModifiers("@im=none");
		fInputMethod = XOpenIM(display, nullptr, nullptr, nullptr);
	}
	XFlush(display);
	fThread = std::thread([this] {
		fThreadId = std::this_thread::get_id();
		SetUpCurrentThread("x11 display", 15);
		Loop();
	});
}

X11Display::~X11Display()
{
	{
		std::lock_guard<std::mutex> lock(fLock);
		fStopping = true;
		// The images go with the windows below: a late Present must not reach them.
		for (auto& [id, pixels] : fPixels) {
			pixels.KeepOwnCopy();
			pixels.image = nullptr;
			pixels.imageFree = false;
		}
	}
	Wake(WakeReason::Stop);
	if (fThread.joinable())
		fThread.join();
	fByXid.clear();
	fWindows.clear();
	if (!Connected()) {
		X11Connection::Abandon(fGC);
		X11Connection::Abandon(fInputMethod);
		return;
	}
	if (fInputMethod != nullptr)
		XCloseIM(fInputMethod);
	if (fGC != nullptr)
		XFreeGC(fConnection->Get(), fGC);
}

bool X11Display::Connected() const
{
	return !fConnection->IsLost();
}

void X11Display::Loop()
{
	for (;;) {
		RunCommands();
		{
			std::lock_guard<std::mutex> lock(fLock);
			if (fStopping && fCommands.empty())
				return;
		}
		if (Connected()) {
			SendDamage();
			// Before the drain, whose flush sends what an expiry says to a peer.
			ExpireTransfers();
			DrainEvents();
		}
		if (!Connected())
			LoseConnection();
		WaitForActivity();
	}
}

void X11Display::RunCommands()
{
	{
		// Most passes (a present, an event) have none, and a deque allocates when made.
		std::lock_guard<std::mutex> lock(fLock);
		if (fCommands.empty())
			return;
	}
	std::deque<Command> commands;
	{
		std::lock_guard<std::mutex> lock(fLock);
		commands.swap(fCommands);
	}
	for (Command& command : commands)
		command();
}

void X11Display::DrainEvents()
{
	::Display* display = fConnection->Get();
	while (Connected() && XPending(display) > 0) {
		XEvent event;
		XNextEvent(display, &event);
		// The input method sees every event first and may keep it (composing a character).
		if (XFilterEvent(&event, None))
			continue;
		Dispatch(event);
	}
	if (Connected())
		XFlush(display);
}

void X11Display::WaitForActivity()
{
	pollfd fds[2] = {{fWakeRead.Get(), POLLIN, 0}, {-1, POLLIN, 0}};
	nfds_t count = 1;
	if (Connected()) {
		fds[1].fd = fConnection->Fd();
		count = 2;
	}
	// Events Xlib already holds in its queue do not make the socket readable.
	int timeout = count == 2 && XEventsQueued(fConnection->Get(), QueuedAlready) > 0 ? 0 : -1;
	// Transfers with other programs wait for their answers until a deadline.
	bigtime_t deadline = count == 2 ? TransferDeadline() : B_INFINITE_TIMEOUT;
	if (timeout < 0 && deadline != B_INFINITE_TIMEOUT) {
		bigtime_t left = deadline - system_time();
		timeout = int(std::clamp<bigtime_t>((left + 999) / 1000, 0, 60000));
	}
	while (poll(fds, count, timeout) < 0 && errno == EINTR) {
	}
	if (fds[0].revents & POLLIN) {
		// A pipe read returns all it holds up to the size asked: a short one emptied it.
		WakeReason reasons[64];
		while (read(fWakeRead.Get(), reasons, sizeof(reasons)) == ssize_t(sizeof(reasons))) {
		}
	}
	// A hang-up on the X socket shows as a read error in the next XPending, which calls the
	// I/O error handler: that is where the loss is noticed.
}

void X11Display::LoseConnection()
{
	if (fLostHandled)
		return;
	fLostHandled = true;
	for (auto& [id, window] : fWindows) {
		DisplayEvent event;
		event.type = DisplayEventType::DisplayLost;
		Deliver(*window, event);
	}
}

}  // namespace kit
