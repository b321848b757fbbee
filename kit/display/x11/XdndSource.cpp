// XdndSource: the source's messages (the protocol's version 5 text) and its answers.
#include "kit/display/x11/XdndSource.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <vector>

#include "kit/display/x11/X11ClientMessage.h"
#include "kit/display/x11/X11Connection.h"
#include "kit/display/x11/X11SelectionAnswer.h"
#include "kit/kernel/OS.h"

namespace kit {

XdndSource::XdndSource(X11Connection& connection, const X11TransferAtoms& atoms,
	Window transferWindow, TransferOffer offer)
	:
	fConnection(connection),
	fAtoms(atoms),
	fWindow(transferWindow),
	fOffer(std::move(offer))
{
	// Targets that want more than the three types of XdndEnter read them here.
	std::vector<Atom> types = OfferedTypes(atoms, fOffer);
	types.erase(types.begin());   // TARGETS is for selection requests only
	std::vector<long> values(types.begin(), types.end());
	XChangeProperty(connection.Get(), fWindow, atoms.xdndTypeList, XA_ATOM, 32, PropModeReplace,
		reinterpret_cast<unsigned char*>(values.data()), int(values.size()));
}

XdndSource::~XdndSource()
{
	if ((fState == State::Dragging || fState == State::Releasing) && !fConnection.IsLost())
		Leave();
}

void XdndSource::Send(Atom type, const MessageData& data)
{
	SendClientMessage(fConnection.Get(), fTarget, type, data);
}

void XdndSource::Enter()
{
	// The target asks the selection's owner for the data, at the drop or before.
	XSetSelectionOwner(fConnection.Get(), fAtoms.xdndSelection, fWindow, CurrentTime);
	std::vector<Atom> types = OfferedTypes(fAtoms, fOffer);
	types.erase(types.begin());
	MessageData data{long(fWindow), (fVersion << 24) | (types.size() > 3 ? 1 : 0), 0, 0, 0};
	for (size_t i = 0; i < std::min<size_t>(3, types.size()); i++)
		data[2 + i] = long(types[i]);
	Send(fAtoms.xdndEnter, data);
	fWaitingStatus = false;
	fAccepted = false;
}

void XdndSource::Leave()
{
	if (fTarget == None)
		return;
	Send(fAtoms.xdndLeave, {long(fWindow), 0, 0, 0, 0});
	fTarget = None;
	fAccepted = false;
	fWaitingStatus = false;
}

void XdndSource::SendPosition()
{
	long where = (long(std::clamp(fX, 0, 0xffff)) << 16) | long(std::clamp(fY, 0, 0xffff));
	Send(fAtoms.xdndPosition, {long(fWindow), 0, where, long(CurrentTime),
		long(fAtoms.xdndActionCopy)});
	fWaitingStatus = true;
	fMovedSince = false;
}

void XdndSource::Moved(Window target, long version, int rootX, int rootY)
{
	if (fState != State::Dragging)
		return;
	fX = rootX;
	fY = rootY;
	if (target != fTarget) {
		Leave();
		fTarget = target;
		fVersion = std::min(version, kXdndVersion);
		if (fTarget == None)
			return;
		Enter();
	}
	if (fTarget == None)
		return;
	// One position at a time: the next goes when the target has answered this one.
	if (fWaitingStatus)
		fMovedSince = true;
	else
		SendPosition();
}

void XdndSource::Released(Time time, bigtime_t now)
{
	if (fState != State::Dragging)
		return;
	fDropTime = time;
	if (fTarget == None) {
		fState = State::Done;
		return;
	}
	if (fWaitingStatus || fMovedSince) {
		// The answer to the last position decides; it has a moment to come.
		fState = State::Releasing;
		fDeadline = now + kStatusTimeout;
		if (!fWaitingStatus)
			SendPosition();
		return;
	}
	Drop();
	if (fState == State::Dropped)
		fDeadline = now + kFinishTimeout;
}

void XdndSource::Drop()
{
	if (!fAccepted) {
		Leave();
		fState = State::Done;
		return;
	}
	Send(fAtoms.xdndDrop, {long(fWindow), 0, long(fDropTime), 0, 0});
	fState = State::Dropped;
}

void XdndSource::Cancel()
{
	if (fState != State::Dragging && fState != State::Releasing)
		return;
	Leave();
	fState = State::Done;
}

void XdndSource::Receive(Atom type, int format, const MessageData& data, bigtime_t now)
{
	if (format != 32 || fTarget == None || Window(data[0]) != fTarget)
		return;
	if (type == fAtoms.xdndStatus && (fState == State::Dragging || fState == State::Releasing)) {
		fWaitingStatus = false;
		fAccepted = (data[1] & 1) != 0;
		if (fState == State::Releasing) {
			Drop();
			if (fState == State::Dropped)
				fDeadline = now + kFinishTimeout;
		} else if (fMovedSince) {
			SendPosition();
		}
	} else if (type == fAtoms.xdndFinished && fState == State::Dropped) {
		fState = State::Done;
	}
}

bigtime_t XdndSource::Deadline() const
{
	return fState == State::Releasing || fState == State::Dropped ? fDeadline
		: B_INFINITE_TIMEOUT;
}

void XdndSource::Expire(bigtime_t now)
{
	if (Deadline() == B_INFINITE_TIMEOUT || now < fDeadline)
		return;
	if (fState == State::Releasing)
		Leave();
	fState = State::Done;
}

}  // namespace kit
