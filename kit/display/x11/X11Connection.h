// X11Connection: the one owner of an Xlib connection (`::Display*`), and the process-wide Xlib
// error handlers that every connection shares.
//
// Only the display thread of the X11Display that holds a connection calls Xlib through it. The
// handlers run inside whichever Xlib call met the error, so on that thread too; they only set
// flags that the thread reads after the call.
//
// Losing the server must not end the process: Xlib's I/O error handler may not return, so the
// connection installs an exit handler (XSetIOErrorExitHandler) that returns instead of exiting,
// and marks the connection lost. From then on the owner must make no further Xlib call on it
// except closing it.
#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <memory>
#include <string>

#include "kit/support/SupportDefs.h"

namespace kit {

class X11Connection {
public:
	// Opens `name` (null: $DISPLAY). Null when the server cannot be reached.
	static std::unique_ptr<X11Connection> Open(const char* name);
	~X11Connection();

	X11Connection(const X11Connection&) = delete;
	X11Connection& operator=(const X11Connection&) = delete;

	::Display* Get() const { return fDisplay; }
	int Fd() const { return ConnectionNumber(fDisplay); }
	// True once Xlib met an I/O error (the server went away or the socket broke).
	bool IsLost() const { return fLost.load(std::memory_order_acquire); }

	// Keeps Xlib memory that cannot be freed once the connection is lost (freeing it would
	// call into the dead connection): it stays reachable, and is never freed.
	static void Abandon(void* memory);

	// Errors of requests with this major opcode set a flag instead of being reported: a
	// shared-memory attach that the server refuses is how a remote server shows itself.
	void TrapErrorsOf(int majorOpcode);
	// Returns whether a trapped error arrived since the last call, and clears it.
	bool TakeTrappedError();

private:
	explicit X11Connection(::Display* display);

	static int HandleError(::Display* display, XErrorEvent* error);
	static int HandleIOError(::Display* display);
	static void HandleIOErrorExit(::Display* display, void* data);
	static X11Connection* Find(::Display* display);

	::Display* fDisplay;
	std::atomic<bool> fLost{false};
	int fTrappedOpcode = -1;
	bool fTrapped = false;
};

}  // namespace kit
