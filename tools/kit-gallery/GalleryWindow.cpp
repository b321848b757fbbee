// GalleryWindow: building the bar and the pages, and the window's share of the printing.
#include "tools/kit-gallery/GalleryWindow.h"

#include "kit/app/Application.h"
#include <string>

#include "kit/app/Message.h"
#include "kit/interface/MenuBar.h"
#include "kit/interface/MenuItem.h"
#include "kit/interface/SeparatorItem.h"
#include "kit/interface/TabView.h"
#include "kit/interface/TextViewClipboard.h"
#include "tools/kit-gallery/ColoursPage.h"
#include "tools/kit-gallery/ControlsPage.h"
#include "tools/kit-gallery/GalleryLog.h"
#include "tools/kit-gallery/GalleryMessages.h"
#include "tools/kit-gallery/ListsPage.h"
#include "tools/kit-gallery/MenusPage.h"
#include "tools/kit-gallery/MessagePrinter.h"
#include "tools/kit-gallery/ReportingMenu.h"

GalleryWindow::GalleryWindow(BRect frame)
	:
	BWindow(frame, "Kit gallery", B_TITLED_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE)
{
	fMenuBar = BuildMenuBar();
	AddChild(fMenuBar);   // owned by the window; sizes itself to its items here
	BRect rest = Bounds();
	rest.top = fMenuBar->Frame().bottom + 1;
	BuildTabs(rest);
}

BMenuBar* GalleryWindow::BuildMenuBar()
{
	// The caller owns the bar; the bar owns its menus, the menus their items and submenus.
	auto* bar = new BMenuBar(Bounds(), "menu-bar");
	auto* file = new ReportingMenu("File");
	file->AddItem(new BMenuItem("About", new BMessage(kMsgAbout), 'A'));
	file->AddSeparatorItem();
	auto* recent = new ReportingMenu("Open recent");
	recent->AddItem(new BMenuItem("kez.log", new BMessage(kMsgOpenRecent)));
	recent->AddItem(new BMenuItem("samples.db", new BMessage(kMsgOpenRecent)));
	file->AddItem(recent);
	auto* speed = new ReportingMenu("Speed");
	speed->SetRadioMode(true);
	for (const char* label : {"Slow", "Normal", "Fast"})
		speed->AddItem(new BMenuItem(label, new BMessage(kMsgSpeed)));
	speed->ItemAt(1)->SetMarked(true);
	file->AddItem(speed);
	file->AddSeparatorItem();
	file->AddItem(new BMenuItem("Quit", new BMessage(B_QUIT_REQUESTED), 'Q'));
	bar->AddItem(file);

	auto* edit = new ReportingMenu("Edit");
	auto* cut = new BMenuItem("Cut", new BMessage(kMsgEdit), 'X');
	cut->SetEnabled(false);
	edit->AddItem(cut);
	edit->AddItem(new BMenuItem("Copy", new BMessage(kMsgEdit), 'C'));
	edit->AddItem(new BMenuItem("Paste", new BMessage(kMsgEdit), 'V'));
	edit->AddSeparatorItem();
	edit->AddItem(new BMenuItem("Select all", new BMessage(kMsgEdit), 'A', B_SHIFT_KEY));
	bar->AddItem(edit);
	return bar;
}

void GalleryWindow::BuildTabs(BRect frame)
{
	fTabView = new BTabView(frame, "tabs");
	AddChild(fTabView);   // owned by the window
	// Each page is owned by its tab, the tabs by the tab view.
	BRect page = fTabView->ContainerView()->Bounds();
	fTabView->AddTab(new ControlsPage(page));
	fTabView->AddTab(new ColoursPage(page));
	fTabView->AddTab(new MenusPage(page));
	fTabView->AddTab(new ListsPage(page));
}

void GalleryWindow::PrintFrames()
{
	GalleryFrame("window", Frame());
	for (int32 i = 0; i < fMenuBar->CountItems(); i++) {
		BMenuItem* item = fMenuBar->ItemAt(i);
		std::string name = std::string("title-") + item->Label();
		GalleryFrame(name.c_str(), fMenuBar->ConvertToScreen(item->Frame()));
	}
	for (int32 i = 0; i < fTabView->CountTabs(); i++) {
		std::string name = std::string("tab-") + fTabView->TabAt(i)->Label();
		GalleryFrame(name.c_str(), fTabView->ConvertToScreen(fTabView->TabFrame(i)));
	}
}

// The Edit menu's items act on the text field with the focus, as in any desktop program.
void GalleryWindow::EditFocus(const BMessage* message)
{
	void* source = nullptr;
	if (message->FindPointer("source", &source) != B_OK || source == nullptr)
		return;
	const std::string label = static_cast<BMenuItem*>(source)->Label();
	uint32 command = 0;
	if (label == "Cut")
		command = B_CUT;
	else if (label == "Copy")
		command = B_COPY;
	else if (label == "Paste")
		command = B_PASTE;
	else if (label == "Select all")
		command = B_SELECT_ALL;
	kit::HandleEditCommand(CurrentFocus(), command);
}

void GalleryWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kMsgButton:
		case kMsgCheckBox:
		case kMsgSlider:
		case kMsgSliderMoved:
		case kMsgText:
		case kMsgTextEdited:
		case kMsgMenuField:
		case kMsgAbout:
		case kMsgOpenRecent:
		case kMsgListSelection:
		case kMsgListInvoked:
			PrintMessage(message);
			break;
		case kMsgEdit:
			PrintMessage(message);
			EditFocus(message);
			break;
		case kMsgSpeed:
		{
			PrintMessage(message);
			// The radio mark has moved by now: the item marks itself before it sends.
			BMenuItem* marked = fMenuBar->FindItem("Speed")->Submenu()->FindMarked();
			GalleryLinef("marked Speed %s", marked != nullptr ? Word(marked->Label()).c_str()
				: "nothing");
			break;
		}
		default:
			BWindow::MessageReceived(message);
	}
}

bool GalleryWindow::QuitRequested()
{
	GalleryLine("quit");
	be_app->PostMessage(B_QUIT_REQUESTED);
	return true;
}
