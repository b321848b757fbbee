// XdndTarget: the XDND messages a target answers (the protocol's version 5 text), checked
// against the drag in progress before anything is done for them.
#include "kit/display/x11/XdndTarget.h"

#include <X11/Xatom.h>

#include "kit/display/x11/TransferData.h"

namespace kit {

XdndTarget::XdndTarget(const X11TransferAtoms& atoms, Wire& wire)
	:
	fAtoms(atoms),
	fWire(wire)
{
}

bool XdndTarget::Receive(DisplayWindowId window, Window xid, Atom type, int format,
	const MessageData& data, bigtime_t now)
{
	if (type != fAtoms.xdndEnter && type != fAtoms.xdndPosition && type != fAtoms.xdndLeave
		&& type != fAtoms.xdndDrop)
		return false;
	// The source window comes first in each; messages of another drag, or about another of
	// our windows, are not this drag's.
	if (format != 32 || Window(data[0]) == None)
		return true;
	if (type == fAtoms.xdndEnter) {
		Enter(window, xid, data);
		return true;
	}
	if (fState == State::Idle || Window(data[0]) != fSource || xid != fXid)
		return true;
	if (type == fAtoms.xdndPosition && fState == State::Over)
		Position(data);
	else if (type == fAtoms.xdndLeave && fState == State::Over)
		Reset();
	else if (type == fAtoms.xdndDrop && fState == State::Over)
		Drop(data, now);
	return true;
}

void XdndTarget::Enter(DisplayWindowId window, Window xid, const MessageData& data)
{
	// A drop waiting for its data finishes first (or times out); a new drag while a previous
	// one is only passing over replaces it, as a source that vanished never sends Leave.
	if (fState == State::Dropped)
		return;
	long version = (data[1] >> 24) & 0xff;
	if (version < kXdndOldestVersion)
		return;
	Reset();
	std::vector<Atom> offered;
	if ((data[1] & 1) != 0) {
		offered = fWire.TypeList(Window(data[0]));
		if (offered.size() > kMaxTypes)
			offered.resize(kMaxTypes);
	} else {
		for (int i = 2; i < 5; i++) {
			if (Atom(data[i]) != None)
				offered.push_back(Atom(data[i]));
		}
	}
	fState = State::Over;
	fWindow = window;
	fXid = xid;
	fSource = Window(data[0]);
	fType = Choose(offered);
}

Atom XdndTarget::Choose(const std::vector<Atom>& offered) const
{
	// A colour is the more specific meaning when a picker offers its name as text too; among
	// texts, those that say they are UTF-8 first.
	const Atom preferred[] = {fAtoms.color, fAtoms.textPlainUtf8, fAtoms.utf8String,
		fAtoms.textPlain, XA_STRING};
	for (Atom type : preferred) {
		for (Atom atom : offered) {
			if (atom == type && atom != None)
				return atom;
		}
	}
	return None;
}

void XdndTarget::Position(const MessageData& data)
{
	fPoint.Set(float((data[2] >> 16) & 0xffff), float(data[2] & 0xffff));
	fHasPoint = true;
	bool accept = fType != None;
	// Bit 1: positions keep coming, whatever the rectangle (it is empty).
	MessageData status{long(fXid), (accept ? 1 : 0) | 2, 0, 0,
		accept ? long(fAtoms.xdndActionCopy) : long(None)};
	fWire.Send(fSource, fAtoms.xdndStatus, status);
}

void XdndTarget::Drop(const MessageData& data, bigtime_t now)
{
	if (fType == None || !fHasPoint) {
		Finish(false);
		return;
	}
	fState = State::Dropped;
	fDeadline = now + kDataTimeout;
	fWire.RequestData(fType, Time(data[2]));
}

void XdndTarget::DataArrived(const std::optional<PropertyData>& data)
{
	if (fState != State::Dropped)
		return;
	DisplayEvent event;
	event.type = DisplayEventType::DataDropped;
	event.screenWhere = fPoint;
	bool taken = false;
	if (data.has_value() && data->format == 16 && fType == fAtoms.color) {
		if (std::optional<rgb_color> color = ColorFromTransfer(data->bytes.data(),
				data->bytes.size())) {
			event.dropped = DroppedData::Color;
			event.bytes = {char(color->red), char(color->green), char(color->blue),
				char(color->alpha)};
			taken = true;
		}
	} else if (data.has_value() && data->format == 8 && fType != fAtoms.color) {
		if (std::optional<std::string> text = TextFromTransfer(data->bytes.data(),
				data->bytes.size(), fType == XA_STRING)) {
			event.dropped = DroppedData::Text;
			event.bytes = std::move(*text);
			taken = !event.bytes.empty();
		}
	}
	DisplayWindowId window = fWindow;
	Finish(taken);
	if (taken)
		fWire.Deliver(window, event);
}

bigtime_t XdndTarget::Deadline() const
{
	return fState == State::Dropped ? fDeadline : B_INFINITE_TIMEOUT;
}

void XdndTarget::Expire(bigtime_t now)
{
	if (fState == State::Dropped && now >= fDeadline)
		Finish(false);
}

void XdndTarget::Finish(bool accepted)
{
	MessageData finished{long(fXid), accepted ? 1 : 0,
		accepted ? long(fAtoms.xdndActionCopy) : long(None), 0, 0};
	fWire.Send(fSource, fAtoms.xdndFinished, finished);
	Reset();
}

void XdndTarget::Reset()
{
	fState = State::Idle;
	fWindow = kNoDisplayWindow;
	fXid = None;
	fSource = None;
	fType = None;
	fHasPoint = false;
}

}  // namespace kit
