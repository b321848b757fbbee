// XdndTarget: the receiving side of XDND, a drag from another program over Kez's windows.
// Every top-level window is XdndAware; the source tells where it is (XdndPosition), Kez
// answers whether it takes the drop (XdndStatus), and on XdndDrop asks the source's
// selection for the data, which arrives as a DataDropped event for the window, with the
// drop point in screen coordinates. Text and application/x-color are taken.
//
// The source is any X client: a message that does not fit the drag in progress is ignored,
// a drop whose data does not arrive within kDataTimeout is given up (the source hears it
// failed), and nothing here ever waits. The X side goes through a Wire, so the state machine
// runs without a server in tests and the fuzzer. Display thread only.
#pragma once

#include <X11/Xlib.h>

#include <array>
#include <optional>
#include <vector>

#include "kit/display/Display.h"
#include "kit/display/x11/X11Property.h"
#include "kit/display/x11/X11TransferAtoms.h"

namespace kit {

class XdndTarget {
public:
	using MessageData = std::array<long, 5>;

	// What the target asks of the X server and the kit.
	class Wire {
	public:
		virtual ~Wire() = default;
		virtual void Send(Window to, Atom type, const MessageData& data) = 0;
		// The source's XdndTypeList (at most kMaxTypes of it).
		virtual std::vector<Atom> TypeList(Window source) = 0;
		// Asks XdndSelection's owner for `type`; the answer comes to DataArrived.
		virtual void RequestData(Atom type, Time time) = 0;
		virtual void Deliver(DisplayWindowId window, DisplayEvent& event) = 0;
	};

	static constexpr size_t kMaxTypes = 64;
	static constexpr bigtime_t kDataTimeout = 2000000;

	XdndTarget(const X11TransferAtoms& atoms, Wire& wire);

	// A ClientMessage to the window `window` (X id `xid`); true when it was XDND's.
	bool Receive(DisplayWindowId window, Window xid, Atom type, int format,
		const MessageData& data, bigtime_t now);
	// The selection's answer: the property read (nothing: refused, too large or missing).
	void DataArrived(const std::optional<PropertyData>& data);
	// When Expire has something to do; B_INFINITE_TIMEOUT when nothing waits.
	bigtime_t Deadline() const;
	void Expire(bigtime_t now);
	// Whether a drop waits for its data (the answer to RequestData).
	bool WaitsForData() const { return fState == State::Dropped; }

private:
	enum class State { Idle, Over, Dropped };

	void Enter(DisplayWindowId window, Window xid, const MessageData& data);
	void Position(const MessageData& data);
	void Drop(const MessageData& data, bigtime_t now);
	Atom Choose(const std::vector<Atom>& offered) const;
	void Finish(bool accepted);
	void Reset();

	const X11TransferAtoms& fAtoms;
	Wire& fWire;
	State fState = State::Idle;
	DisplayWindowId fWindow = kNoDisplayWindow;
	Window fXid = None;
	Window fSource = None;
	Atom fType = None;            // the type taken; None: nothing offered that Kez reads
	bool fHasPoint = false;
	BPoint fPoint;                // screen coordinates of the last position
	bigtime_t fDeadline = 0;
};

}  // namespace kit
