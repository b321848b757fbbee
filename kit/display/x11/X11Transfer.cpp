// X11Display's data exchange with other programs. One unmapped window of the display's own
// (the transfer window) owns the selections Kez holds (CLIPBOARD, PRIMARY, XdndSelection),
// sends Kez's XDND messages and receives every answer; top-level windows only take XDND drops
// (XdndTarget). Everything waits through deadlines in the display thread's poll loop: a peer
// that never answers ends in a time-out, never in a wait. Display thread only, except the two
// calls of the seam at the end.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>

#include "kit/display/x11/X11ClientMessage.h"
#include "kit/display/x11/X11Display.h"
#include "kit/display/x11/X11Property.h"
#include "kit/display/x11/X11SelectionAnswer.h"
#include "kit/display/x11/X11Window.h"
#include "kit/kernel/OS.h"

namespace kit {

// What XdndTarget asks of the server and of the kit's windows.
class X11Display::TransferWire : public XdndTarget::Wire {
public:
	explicit TransferWire(X11Display& display) : fDisplay(display) {}

	void Send(Window to, Atom type, const XdndTarget::MessageData& data) override
	{
		SendClientMessage(fDisplay.fConnection->Get(), to, type, data);
	}

	std::vector<Atom> TypeList(Window source) override
	{
		X11Property list(fDisplay.fConnection->Get(), source,
			fDisplay.fTransferAtoms.xdndTypeList, XA_ATOM, long(XdndTarget::kMaxTypes));
		std::vector<Atom> types;
		if (list.Type() != XA_ATOM || list.Format() != 32 || list.Data() == nullptr)
			return types;
		const auto* atoms = reinterpret_cast<const long*>(list.Data());
		types.assign(atoms, atoms + list.Count());
		return types;
	}

	void RequestData(Atom type, Time time) override
	{
		const X11TransferAtoms& atoms = fDisplay.fTransferAtoms;
		XConvertSelection(fDisplay.fConnection->Get(), atoms.xdndSelection, type,
			atoms.dropProperty, fDisplay.fTransferWindow, time);
	}

	void Deliver(DisplayWindowId window, DisplayEvent& event) override
	{
		auto found = fDisplay.fWindows.find(window);
		if (found != fDisplay.fWindows.end())
			fDisplay.Deliver(*found->second, event);
	}

private:
	X11Display& fDisplay;
};

void X11Display::StartTransfers()
{
	::Display* display = fConnection->Get();
	fTransferAtoms.Intern(display);
	XSetWindowAttributes attributes{};
	attributes.override_redirect = True;
	attributes.event_mask = PropertyChangeMask;
	fTransferWindow = XCreateWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0,
		InputOnly, CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
	fTransferWire = std::make_unique<TransferWire>(*this);
	fXdndTarget = std::make_unique<XdndTarget>(fTransferAtoms, *fTransferWire);
}

void X11Display::MakeXdndAware(Window xid)
{
	long version = kXdndVersion;
	XChangeProperty(fConnection->Get(), xid, fTransferAtoms.xdndAware, XA_ATOM, 32,
		PropModeReplace, reinterpret_cast<unsigned char*>(&version), 1);
}

bool X11Display::TransferMessage(XClientMessageEvent& message)
{
	XdndTarget::MessageData data;
	for (int i = 0; i < 5; i++)
		data[size_t(i)] = message.data.l[i];
	if (message.window == fTransferWindow && fTransferWindow != None) {
		if (fXdndSource != nullptr)
			fXdndSource->Receive(message.message_type, message.format, data, system_time());
		return true;
	}
	X11Window* window = WindowOf(message.window);
	if (window == nullptr || fXdndTarget == nullptr)
		return false;
	return fXdndTarget->Receive(window->Id(), window->Xid(), message.message_type,
		message.format, data, system_time());
}

Atom X11Display::SelectionAtom(Selection which) const
{
	return which == Selection::Clipboard ? fTransferAtoms.clipboard : XA_PRIMARY;
}

Atom X11Display::SelectionProperty(Selection which) const
{
	return which == Selection::Clipboard ? fTransferAtoms.clipboardProperty
		: fTransferAtoms.primaryProperty;
}

void X11Display::OnSelectionNotify(XEvent& xevent)
{
	XSelectionEvent& event = xevent.xselection;
	if (event.requestor != fTransferWindow || fTransferWindow == None)
		return;
	if (event.selection == fTransferAtoms.xdndSelection) {
		std::optional<PropertyData> data;
		if (event.property == fTransferAtoms.dropProperty) {
			data = ReadBoundedProperty(fConnection->Get(), fTransferWindow, event.property,
				kMaxTransferTextBytes, fTransferAtoms.incr);
		}
		fXdndTarget->DataArrived(data);
		return;
	}
	for (Selection which : {Selection::Clipboard, Selection::Primary}) {
		if (event.selection == SelectionAtom(which))
			SelectionArrived(which, event);
	}
}

void X11Display::SelectionArrived(Selection which, const XSelectionEvent& event)
{
	::Display* display = fConnection->Get();
	Atom property = SelectionProperty(which);
	std::unique_ptr<SelectionFetch>& fetch = fFetches[int(which)];
	if (fetch == nullptr) {
		// An answer after its time-out, or one nobody asked for.
		XDeleteProperty(display, fTransferWindow, property);
		return;
	}
	if (event.property == None && !fetch->triedString) {
		// Older programs know only STRING.
		fetch->triedString = true;
		XConvertSelection(display, SelectionAtom(which), XA_STRING, property, fTransferWindow,
			CurrentTime);
		return;
	}
	std::optional<PropertyData> data;
	if (event.property == property) {
		data = ReadBoundedProperty(display, fTransferWindow, property, kMaxTransferTextBytes,
			fTransferAtoms.incr);
	}
	std::optional<std::string> text;
	if (data.has_value() && data->format == 8)
		text = TextFromTransfer(data->bytes.data(), data->bytes.size(), data->type == XA_STRING);
	if (text.has_value() && !text->empty())
		AnswerFetch(which, B_OK, *text);
	else
		AnswerFetch(which, B_ERROR, std::string());
}

void X11Display::AnswerFetch(Selection which, status_t status, const std::string& text)
{
	std::unique_ptr<SelectionFetch> fetch = std::move(fFetches[int(which)]);
	if (fetch == nullptr)
		return;
	for (FetchAnswer& answer : fetch->waiting)
		answer->set_value({status, text});
}

void X11Display::OnSelectionRequest(XEvent& xevent)
{
	XSelectionRequestEvent& request = xevent.xselectionrequest;
	::Display* display = fConnection->Get();
	if (request.owner != fTransferWindow || fTransferWindow == None)
		return;
	if (request.selection == fTransferAtoms.xdndSelection) {
		bool serving = fXdndSource != nullptr && !fXdndSource->IsDone();
		AnswerSelectionRequest(display, fTransferAtoms, request,
			serving ? &fXdndSource->Offer() : nullptr);
		return;
	}
	TransferOffer offer;
	for (Selection which : {Selection::Clipboard, Selection::Primary}) {
		if (request.selection == SelectionAtom(which)) {
			std::lock_guard<std::mutex> lock(fLock);
			offer.text = fSelectionTexts[int(which)];
		}
	}
	AnswerSelectionRequest(display, fTransferAtoms, request, offer.IsEmpty() ? nullptr : &offer);
}

void X11Display::OnSelectionClear(XEvent& xevent)
{
	XSelectionClearEvent& clear = xevent.xselectionclear;
	if (clear.window != fTransferWindow)
		return;
	// Another program holds it now; what Kez offered is gone with it.
	for (Selection which : {Selection::Clipboard, Selection::Primary}) {
		if (clear.selection == SelectionAtom(which)) {
			std::lock_guard<std::mutex> lock(fLock);
			fSelectionTexts[int(which)].clear();
		}
	}
}

void X11Display::FetchSelection(Selection which, FetchAnswer answer, bigtime_t timeout)
{
	::Display* display = fConnection->Get();
	Window owner = XGetSelectionOwner(display, SelectionAtom(which));
	if (owner == None) {
		answer->set_value({B_ERROR, std::string()});
		return;
	}
	if (owner == fTransferWindow) {
		std::string text;
		{
			std::lock_guard<std::mutex> lock(fLock);
			text = fSelectionTexts[int(which)];
		}
		answer->set_value({text.empty() ? B_ERROR : B_OK, text});
		return;
	}
	std::unique_ptr<SelectionFetch>& fetch = fFetches[int(which)];
	if (fetch == nullptr) {
		fetch = std::make_unique<SelectionFetch>();
		fetch->deadline = system_time() + timeout;
		XConvertSelection(display, SelectionAtom(which), fTransferAtoms.utf8String,
			SelectionProperty(which), fTransferWindow, CurrentTime);
	}
	// Whoever asks while a request runs gets its answer; the first asker's time-out holds.
	fetch->waiting.push_back(std::move(answer));
}

bigtime_t X11Display::TransferDeadline() const
{
	bigtime_t deadline = B_INFINITE_TIMEOUT;
	if (fXdndTarget != nullptr)
		deadline = std::min(deadline, fXdndTarget->Deadline());
	if (fXdndSource != nullptr)
		deadline = std::min(deadline, fXdndSource->Deadline());
	for (const std::unique_ptr<SelectionFetch>& fetch : fFetches) {
		if (fetch != nullptr)
			deadline = std::min(deadline, fetch->deadline);
	}
	return deadline;
}

void X11Display::ExpireTransfers()
{
	bigtime_t now = system_time();
	if (fXdndTarget != nullptr)
		fXdndTarget->Expire(now);
	if (fXdndSource != nullptr) {
		fXdndSource->Expire(now);
		if (fXdndSource->IsDone() && fDrag == nullptr)
			fXdndSource.reset();
	}
	for (Selection which : {Selection::Clipboard, Selection::Primary}) {
		const std::unique_ptr<SelectionFetch>& fetch = fFetches[int(which)];
		if (fetch != nullptr && now >= fetch->deadline)
			AnswerFetch(which, B_TIMED_OUT, std::string());
	}
}

// The seam's calls (any thread)

void X11Display::SetSelectionText(Selection which, const std::string& text)
{
	{
		std::lock_guard<std::mutex> lock(fLock);
		fSelectionTexts[int(which)] = CutAtCharacter(text, kMaxOfferTextBytes);
	}
	bool empty = text.empty();
	Post([this, which, empty] {
		::Display* display = fConnection->Get();
		Atom selection = SelectionAtom(which);
		// An empty text gives the selection up, but never takes it from another program.
		// FIXME: ICCCM asks for the time of the user's event, not CurrentTime; no program we
		// met minds, but a slow server could let an older claim win.
		if (!empty)
			XSetSelectionOwner(display, selection, fTransferWindow, CurrentTime);
		else if (XGetSelectionOwner(display, selection) == fTransferWindow)
			XSetSelectionOwner(display, selection, None, CurrentTime);
	});
}

status_t X11Display::GetSelectionText(Selection which, std::string* text, bigtime_t timeout)
{
	if (text == nullptr)
		return B_BAD_VALUE;
	if (OnDisplayThread())
		return B_WOULD_BLOCK;
	timeout = std::clamp<bigtime_t>(timeout, 0, 10000000);
	auto answer = std::make_shared<std::promise<std::pair<status_t, std::string>>>();
	std::future<std::pair<status_t, std::string>> future = answer->get_future();
	Post([this, which, answer, timeout] { FetchSelection(which, answer, timeout); });
	// The display thread answers at its deadline; the margin covers a thread that is slow
	// to get there, and a command dropped with the connection (the promise then breaks).
	if (future.wait_for(std::chrono::microseconds(timeout + 500000)) != std::future_status::ready)
		return B_TIMED_OUT;
	try {
		std::pair<status_t, std::string> result = future.get();
		if (result.first == B_OK)
			*text = std::move(result.second);
		return result.first;
	} catch (const std::future_error&) {
		return B_ERROR;
	}
}

}  // namespace kit
