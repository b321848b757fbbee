// PopUpArea: the pop-up menus of the Menus page. The synchronous Go runs inside MouseDown, so
// this window handles nothing until the menu closes (it still shows); the menu draws in its
// own window's thread meanwhile.
#include "tools/kit-gallery/PopUpArea.h"

#include <cmath>

#include "kit/app/Message.h"
#include "kit/interface/ControlLook.h"
#include "kit/interface/MenuItem.h"
#include "kit/interface/SeparatorItem.h"
#include "kit/interface/Window.h"
#include "tools/kit-gallery/GalleryLog.h"
#include "tools/kit-gallery/GalleryMessages.h"
#include "tools/kit-gallery/ReportingMenu.h"

using kit::ControlLook;

PopUpArea::PopUpArea(BRect frame, const char* name, Mode mode, const char* hint)
	:
	BView(frame, name, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW),
	fMode(mode),
	fHint(hint)
{
	SetViewColor(ControlLook::PanelColor());
	if (fMode == Mode::Sync)
		BuildSyncMenu();
	else
		BuildAsyncMenu();
}

PopUpArea::~PopUpArea() = default;

void PopUpArea::BuildSyncMenu()
{
	// Items, the separator and the submenu are owned by the menu.
	fMenu = std::make_unique<ReportingPopUpMenu>("context", false, false);
	fMenu->AddItem(new BMenuItem("Copy", new BMessage(kMsgEdit)));
	fMenu->AddItem(new BMenuItem("Paste", new BMessage(kMsgEdit)));
	auto* remove = new BMenuItem("Remove", new BMessage(kMsgEdit));
	remove->SetEnabled(false);
	fMenu->AddItem(remove);
	fMenu->AddItem(new BSeparatorItem());
	auto* sendTo = new ReportingMenu("Send to");
	sendTo->AddItem(new BMenuItem("Shelf", new BMessage(kMsgEdit)));
	sendTo->AddItem(new BMenuItem("Printer", new BMessage(kMsgEdit)));
	fMenu->AddItem(sendTo);
}

void PopUpArea::BuildAsyncMenu()
{
	fMenu = std::make_unique<ReportingPopUpMenu>("actions", false, false);
	fMenu->AddItem(new BMenuItem("Open", new BMessage(kMsgAsyncItem)));
	fMenu->AddItem(new BMenuItem("Rename", new BMessage(kMsgAsyncItem)));
	fMenu->AddItem(new BMenuItem("Duplicate", new BMessage(kMsgAsyncItem)));
}

void PopUpArea::AttachedToWindow()
{
	fMenu->SetTargetForItems(this);
}

void PopUpArea::Draw(BRect)
{
	BRect frame = Bounds();
	ControlLook::DrawBorder(this, frame, B_FANCY_BORDER, ViewColor());
	float x = std::floor((Bounds().Width() - StringWidth(fHint)) / 2);
	ControlLook::DrawLabel(this, fHint, BPoint(x, ControlLook::CenteredBaseline(this, Bounds())),
		true, ViewColor());
}

void PopUpArea::MouseDown(BPoint where)
{
	int32 buttons = 0;
	if (BMessage* current = Window()->CurrentMessage())
		current->FindInt32("buttons", &buttons);
	BPoint screen = ConvertToScreen(where);
	if (fMode == Mode::Async) {
		if (buttons & B_PRIMARY_MOUSE_BUTTON)
			fMenu->Go(screen, true, false, true);
		return;
	}
	if (!(buttons & B_SECONDARY_MOUSE_BUTTON))
		return;
	BMenuItem* item = fMenu->Go(screen, false, false, false);
	GalleryLinef("sync-go returned %s", item != nullptr ? Word(item->Label()).c_str() : "nothing");
}

void PopUpArea::MessageReceived(BMessage* message)
{
	if (message->what != kMsgAsyncItem) {
		BView::MessageReceived(message);
		return;
	}
	void* source = nullptr;
	if (message->FindPointer("source", &source) == B_OK && source != nullptr)
		GalleryLinef("async %s", Word(static_cast<BMenuItem*>(source)->Label()).c_str());
}
