// ColoursPage: the colour control's message comes here first, so the swatch follows it.
#include "tools/kit-gallery/ColoursPage.h"

#include "kit/app/Message.h"
#include "kit/interface/ColorControl.h"
#include "tools/kit-gallery/GalleryLog.h"
#include "tools/kit-gallery/GalleryMessages.h"
#include "tools/kit-gallery/MessagePrinter.h"
#include "tools/kit-gallery/SwatchView.h"

namespace {

const rgb_color kStartColour = {51, 102, 204, 255};

}  // namespace

ColoursPage::ColoursPage(BRect frame)
	:
	PageView(frame, "Colours")
{
	// Both are owned by the page.
	fColorControl = new BColorControl(BPoint(12, 12), B_CELLS_32x8, 10, "colour",
		new BMessage(kMsgColour));
	fColorControl->SetValue(kStartColour);
	AddChild(fColorControl);
	BRect control = fColorControl->Frame();
	// Beside the fields, the well as tall as the cells, its caption below them.
	fSwatch = new SwatchView(BRect(control.right + 24, control.top, control.right + 143,
		control.bottom + 20), "swatch", kStartColour);
	AddChild(fSwatch);
	Report(fColorControl);
	Report(fSwatch);
}

void ColoursPage::AllAttached()
{
	fColorControl->SetTarget(this);
	PageView::AllAttached();
}

void ColoursPage::MessageReceived(BMessage* message)
{
	if (message->what != kMsgColour) {
		PageView::MessageReceived(message);
		return;
	}
	PrintMessage(message);
	rgb_color colour = fColorControl->ValueAsColor();
	fSwatch->SetColor(colour);
	GalleryLinef("swatch %d %d %d", colour.red, colour.green, colour.blue);
}
