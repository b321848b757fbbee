// X11Connection: opening and closing the Xlib connection, and the error handlers. Xlib keeps
// one error handler per process, so the handlers find their connection in a small registry.
#include "kit/display/x11/X11Connection.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace kit {

namespace {

// Never destroyed: the process's display may be closed by a static destructor that runs
// after this file's statics would be gone.
struct Registry {
	std::mutex lock;
	std::vector<X11Connection*> connections;
	std::set<std::pair<int, int>> reportedErrors;   // (error code, request)
	std::vector<void*> abandoned;                    // lost connections and their memory
};

Registry& TheRegistry()
{
	static Registry* registry = new Registry;
	return *registry;
}

// A window or pixmap that is already gone is normal: the window manager or the server may
// destroy a window before we do, and events for it may still be queued.
bool IsExpectedError(const XErrorEvent& error)
{
	switch (error.error_code) {
		case BadWindow:
		case BadDrawable:
			return true;
		case BadMatch:
			// XSetInputFocus on a window that is not viewable yet (unmapped or minimized).
			return error.request_code == 42;
		default:
			return false;
	}
}

}  // namespace

std::unique_ptr<X11Connection> X11Connection::Open(const char* name)
{
	static std::once_flag installed;
	std::call_once(installed, [] {
		XSetErrorHandler(HandleError);
		XSetIOErrorHandler(HandleIOError);
	});
	::Display* display = XOpenDisplay(name);
	if (display == nullptr)
		return nullptr;
	std::unique_ptr<X11Connection> connection(new X11Connection(display));
	XSetIOErrorExitHandler(display, HandleIOErrorExit, connection.get());
	return connection;
}

X11Connection::X11Connection(::Display* display)
	:
	fDisplay(display)
{
	Registry& registry = TheRegistry();
	std::lock_guard<std::mutex> lock(registry.lock);
	registry.connections.push_back(this);
}

X11Connection::~X11Connection()
{
	{
		Registry& registry = TheRegistry();
		std::lock_guard<std::mutex> lock(registry.lock);
		std::erase(registry.connections, this);
		if (IsLost()) {
			// XCloseDisplay after an I/O error blocks forever on Xlib's own lock, so a lost
			// connection is abandoned: its socket is dead and the memory stays listed here.
			registry.abandoned.push_back(fDisplay);
			return;
		}
	}
	XCloseDisplay(fDisplay);
}

void X11Connection::Abandon(void* memory)
{
	Registry& registry = TheRegistry();
	std::lock_guard<std::mutex> lock(registry.lock);
	registry.abandoned.push_back(memory);
}

void X11Connection::TrapErrorsOf(int majorOpcode)
{
	fTrappedOpcode = majorOpcode;
	fTrapped = false;
}

bool X11Connection::TakeTrappedError()
{
	return std::exchange(fTrapped, false);
}

X11Connection* X11Connection::Find(::Display* display)
{
	Registry& registry = TheRegistry();
	std::lock_guard<std::mutex> lock(registry.lock);
	for (X11Connection* connection : registry.connections) {
		if (connection->fDisplay == display)
			return connection;
	}
	return nullptr;
}

int X11Connection::HandleError(::Display* display, XErrorEvent* error)
{
	X11Connection* connection = Find(display);
	if (connection != nullptr && error->request_code == connection->fTrappedOpcode) {
		connection->fTrapped = true;
		return 0;
	}
	if (IsExpectedError(*error))
		return 0;
	{
		// Once per kind: a fault that repeats every frame would bury everything else.
		Registry& registry = TheRegistry();
		std::lock_guard<std::mutex> lock(registry.lock);
		if (!registry.reportedErrors.emplace(error->error_code, error->request_code).second)
			return 0;
	}
	char text[160];
	XGetErrorText(display, error->error_code, text, sizeof(text));
	fprintf(stderr, "kit: X error: %s (request %d.%d, resource 0x%lx)\n", text,
		error->request_code, error->minor_code, error->resourceid);
	return 0;
}

int X11Connection::HandleIOError(::Display* display)
{
	if (X11Connection* connection = Find(display))
		connection->fLost.store(true, std::memory_order_release);
	// Returning hands over to the exit handler below, which returns instead of exiting.
	return 0;
}

void X11Connection::HandleIOErrorExit(::Display* display, void* data)
{
	static_cast<X11Connection*>(data)->fLost.store(true, std::memory_order_release);
}

}  // namespace kit
