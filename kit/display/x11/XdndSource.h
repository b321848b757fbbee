// XdndSource: the sending side of XDND, a kit drag that offers text (or a colour) passing over
// another program's XdndAware window. X11Drag tells it which such window is under the
// pointer; it speaks Enter, Position and Leave to it, and on release Drop, then serves the
// data (XdndSelection, owned by the transfer window) until the target says it is finished or
// kFinishTimeout passes. Drops on kit windows never come here: they go the kit's own way.
//
// A target that never answers costs nothing: positions wait for its status, a release
// waits at most kStatusTimeout for it, and the offer ends at the time-out. Display thread
// only; X11Display owns the running one.
#pragma once

#include <X11/Xlib.h>

#include <array>

#include "kit/display/x11/TransferData.h"
#include "kit/display/x11/X11TransferAtoms.h"

namespace kit {

class X11Connection;

class XdndSource {
public:
	using MessageData = std::array<long, 5>;

	static constexpr bigtime_t kStatusTimeout = 1000000;
	static constexpr bigtime_t kFinishTimeout = 10000000;

	// `transferWindow` sends the messages and owns XdndSelection.
	XdndSource(X11Connection& connection, const X11TransferAtoms& atoms,
		Window transferWindow, TransferOffer offer);
	// Tells a target the drag still passes over that it left.
	~XdndSource();

	XdndSource(const XdndSource&) = delete;
	XdndSource& operator=(const XdndSource&) = delete;

	const TransferOffer& Offer() const { return fOffer; }

	// The pointer is at (rootX, rootY) over `target` (None: over no XDND window) that speaks
	// `version`.
	void Moved(Window target, long version, int rootX, int rootY);
	// The buttons were released (at the last position).
	void Released(Time time, bigtime_t now);
	// The drag was cancelled.
	void Cancel();
	// XdndStatus and XdndFinished, as they reached the transfer window.
	void Receive(Atom type, int format, const MessageData& data, bigtime_t now);

	// Whether anything is left to do (serve the data, wait for an answer).
	bool IsDone() const { return fState == State::Done; }
	bigtime_t Deadline() const;
	void Expire(bigtime_t now);

private:
	enum class State { Dragging, Releasing, Dropped, Done };

	void Send(Atom type, const MessageData& data);
	void Enter();
	void Leave();
	void SendPosition();
	void Drop();

	X11Connection& fConnection;
	const X11TransferAtoms& fAtoms;
	const Window fWindow;
	const TransferOffer fOffer;
	State fState = State::Dragging;
	Window fTarget = None;
	long fVersion = 0;
	int fX = 0;
	int fY = 0;
	bool fWaitingStatus = false;   // a position was sent and not yet answered
	bool fMovedSince = false;      // the pointer moved while waiting
	bool fAccepted = false;        // the target's last status
	Time fDropTime = CurrentTime;
	bigtime_t fDeadline = 0;
};

}  // namespace kit
