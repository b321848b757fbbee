// ReportingMenu: the item frames of an open menu. BMenu lays its items out as it joins the
// menu window, whose frame is already the menu's place on the screen.
#include "tools/kit-gallery/ReportingMenu.h"

#include <string>

#include "kit/interface/MenuItem.h"
#include "kit/interface/Window.h"
#include "tools/kit-gallery/GalleryLog.h"

namespace {

void PrintItemFrames(BMenu* menu)
{
	for (int32 i = 0; i < menu->CountItems(); i++) {
		BMenuItem* item = menu->ItemAt(i);
		if (item->Label()[0] == '\0')
			continue;   // separators
		std::string name = "item-" + Word(item->Label());
		GalleryFrame(name.c_str(), menu->ConvertToScreen(item->Frame()));
	}
	GalleryLinef("open %s", Word(menu->Name()).c_str());
}

}  // namespace

ReportingMenu::ReportingMenu(const char* name)
	:
	BMenu(name)
{
}

void ReportingMenu::AttachedToWindow()
{
	BMenu::AttachedToWindow();
	PrintItemFrames(this);
}

ReportingPopUpMenu::ReportingPopUpMenu(const char* name, bool radioMode, bool labelFromMarked)
	:
	BPopUpMenu(name, radioMode, labelFromMarked)
{
}

void ReportingPopUpMenu::AttachedToWindow()
{
	BPopUpMenu::AttachedToWindow();
	PrintItemFrames(this);
}
