// Client messages to other clients' windows.
#include "kit/display/x11/X11ClientMessage.h"

namespace kit {

void SendClientMessage(::Display* display, Window to, Atom type, const std::array<long, 5>& data)
{
	XEvent event{};
	event.xclient.type = ClientMessage;
	event.xclient.display = display;
	event.xclient.window = to;
	event.xclient.message_type = type;
	event.xclient.format = 32;
	for (size_t i = 0; i < data.size(); i++)
		event.xclient.data.l[i] = data[i];
	// No event mask: it goes to the client that made the window, whatever it selected.
	XSendEvent(display, to, False, NoEventMask, &event);
}

}  // namespace kit
