// Drops from other programs, as kit drop messages.
#include "kit/interface/ForeignDrop.h"

#include "kit/app/AppDefs.h"
#include "kit/app/MessageAddress.h"

namespace kit {

BMessage ForeignDropMessage(DroppedData kind, const std::string& bytes, BPoint screenWhere)
{
	BMessage drop;
	if (kind == DroppedData::Color) {
		drop.what = B_PASTE;
		if (bytes.size() == 4)
			drop.AddData("RGBColor", B_RGB_COLOR_TYPE, bytes.data(), 4, true, 1);
	} else {
		drop.what = B_MIME_TYPE;
		drop.AddData("text/plain", B_MIME_TYPE, bytes.data(), ssize_t(bytes.size()), true, 1);
	}
	MessageHeader& header = MessagePrivate::Header(drop);
	header.wasDropped = true;
	header.dropPoint = screenWhere;
	return drop;
}

}  // namespace kit
