// PrintMessage: the sender is named by the "source" pointer the kit adds, whose type follows
// from the message code (a control, a list or a menu item: the kit stores each as its own
// type). Senders live as long as the gallery's window, so the pointer is still good when the
// message is handled; a text control's text is read then too (the message has no copy).
#include "tools/kit-gallery/MessagePrinter.h"

#include <string>

#include "kit/app/Message.h"
#include "kit/interface/Control.h"
#include "kit/interface/ListView.h"
#include "kit/interface/MenuItem.h"
#include "kit/interface/TextControl.h"
#include "tools/kit-gallery/GalleryLog.h"
#include "tools/kit-gallery/GalleryMessages.h"

namespace {

enum class Sender { Control, List, MenuItem };

Sender SenderOf(uint32 what)
{
	switch (what) {
		case kMsgListSelection:
		case kMsgListInvoked:
			return Sender::List;
		case kMsgMenuField:
		case kMsgAbout:
		case kMsgOpenRecent:
		case kMsgSpeed:
		case kMsgEdit:
		case kMsgAsyncItem:
			return Sender::MenuItem;
		default:
			return Sender::Control;
	}
}

}  // namespace

void PrintMessage(const BMessage* message)
{
	void* source = nullptr;
	message->FindPointer("source", &source);
	std::string name = "-";
	std::string extra;
	int32 value = 0;
	switch (SenderOf(message->what)) {
		case Sender::Control:
			message->FindInt32("be:value", &value);
			if (auto* control = static_cast<BControl*>(source)) {
				name = Word(control->Name());
				if (auto* text = dynamic_cast<BTextControl*>(control))
					extra = std::string(" text=") + text->Text();
			}
			break;
		case Sender::List:
			// The first selected row; -1 for none.
			if (message->FindInt32("index", &value) != B_OK)
				value = -1;
			if (source != nullptr)
				name = Word(static_cast<BListView*>(source)->Name());
			break;
		case Sender::MenuItem:
			message->FindInt32("index", &value);
			if (source != nullptr)
				name = Word(static_cast<BMenuItem*>(source)->Label());
			break;
	}
	GalleryLinef("msg %s %s value=%ld%s", CodeText(message->what).c_str(), name.c_str(),
		long(value), extra.c_str());
}
