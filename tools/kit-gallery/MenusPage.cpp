// MenusPage: the menu fields in a box, the pop-up areas beside each other below it.
#include "tools/kit-gallery/MenusPage.h"

#include <cmath>

#include "kit/app/Message.h"
#include "kit/interface/Box.h"
#include "kit/interface/MenuBar.h"
#include "kit/interface/MenuField.h"
#include "kit/interface/MenuItem.h"
#include "tools/kit-gallery/GalleryMessages.h"
#include "tools/kit-gallery/PopUpArea.h"
#include "tools/kit-gallery/ReportingMenu.h"

namespace {

// A pop-up menu of `labels` with `marked` marked; the caller owns it.
BPopUpMenu* NewChoiceMenu(const char* name, std::initializer_list<const char*> labels,
	int32 marked)
{
	auto* menu = new ReportingPopUpMenu(name);
	int32 index = 0;
	for (const char* label : labels) {
		auto* item = new BMenuItem(label, new BMessage(kMsgMenuField));
		menu->AddItem(item);   // owned by the menu
		item->SetMarked(index++ == marked);
	}
	return menu;
}

}  // namespace

MenusPage::MenusPage(BRect frame)
	:
	PageView(frame, "Menus")
{
	float middle = std::floor(Bounds().Width() / 2);
	AddMenuFields(BRect(10, 8, Bounds().right - 10, 112));
	// Both areas are owned by the page.
	float bottom = Bounds().bottom - 10;
	auto* sync = new PopUpArea(BRect(10, 124, middle - 6, bottom), "sync-area",
		PopUpArea::Mode::Sync, "Right-click for a menu");
	AddChild(sync);
	auto* async = new PopUpArea(BRect(middle + 6, 124, Bounds().right - 10, bottom),
		"async-area", PopUpArea::Mode::Async, "Click for a menu");
	AddChild(async);
	Report(sync);
	Report(async);
}

void MenusPage::AddMenuFields(BRect frame)
{
	auto* box = new BBox(frame, "menu-fields");
	box->SetLabel("Menu fields");
	AddChild(box);   // owned by the page
	BRect inner = box->InnerFrame();
	BRect row(inner.left + 8, inner.top + 4, inner.left + 260, inner.top + 4);
	// Each field owns its menu and is owned by the box.
	auto* size = new BMenuField(row, "size", "Size:",
		NewChoiceMenu("size-menu", {"Small", "Medium", "Large"}, 1));
	size->SetDivider(70);
	size->ResizeToPreferred();
	box->AddChild(size);
	Report(size->MenuBar(), "size-button");

	row.OffsetTo(row.left, size->Frame().bottom + 6);
	auto* rate = new BMenuField(row, "rate", "Rate:",
		NewChoiceMenu("rate-menu", {"Every second", "Every 5 seconds", "Every minute"}, 0));
	rate->SetDivider(70);
	rate->ResizeToPreferred();
	box->AddChild(rate);
	Report(rate->MenuBar(), "rate-button");

	row.OffsetTo(row.left, rate->Frame().bottom + 6);
	auto* units = new BMenuField(row, "units", "Units:", NewChoiceMenu("units-menu",
		{"Bytes", "Pages"}, 0));
	units->SetDivider(70);
	units->ResizeToPreferred();
	units->SetEnabled(false);
	box->AddChild(units);
}
