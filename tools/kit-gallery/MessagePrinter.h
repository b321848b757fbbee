// PrintMessage: the line the tests read for a message sent by a control or a menu item:
// "msg <code> <sender's name> value=<v>", with text=<...> added for text controls. Call it in
// the thread of the handler that got the message (window thread).
#pragma once

class BMessage;

void PrintMessage(const BMessage* message);
