// kit::CurrentInt32: read from the window's current message.
#include "kit/interface/CurrentMessage.h"

#include "kit/app/Message.h"
#include "kit/interface/View.h"
#include "kit/interface/Window.h"

namespace kit {

int32 CurrentInt32(const BView* view, const char* name)
{
	int32 value = 0;
	if (BWindow* window = view->Window()) {
		if (BMessage* message = window->CurrentMessage())
			message->FindInt32(name, &value);
	}
	return value;
}

}  // namespace kit
