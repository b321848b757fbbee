// PrefsWindow: the tab view and the button strip, the three buttons' messages, and the
// layout that keeps the strip at its height along the bottom.
#include "settings_ui/PrefsWindow.h"

#include <algorithm>

#include "app/KezMessages.h"
#include "kit/app/Message.h"
#include "settings_ui/DDTabView.h"
#include "settings_ui/PrefsButtonView.h"
#include "settings_ui/PrefsTab.h"

PrefsWindow::PrefsWindow(BRect frame, const char* title, BHandler* handler, PrefsWindow** owner)
	:
	SmartWindow(frame, title, handler, owner, 0)
{
	initialise();
}

PrefsWindow::PrefsWindow(BMessage* archive, BHandler* handler, PrefsWindow** owner)
	:
	SmartWindow(archive, handler, owner)
{
	initialise();
}

PrefsWindow::~PrefsWindow() = default;

void PrefsWindow::initialise()
{
	if (!Lock())
		return;
	BRect bounds = Bounds();
	buttonView = new PrefsButtonView(bounds);
	AddChild(buttonView);   // owned by the window from here on
	float height = 0;
	buttonView->GetPreferredSize(nullptr, &height);
	buttonView->ResizeTo(bounds.Width(), height);
	buttonView->MoveTo(0, bounds.Height() - height + 1);
	tabView = new DDTabView(BRect(bounds.left, bounds.top, bounds.right, bounds.bottom - height));
	AddChild(tabView);
	Layout(bounds.Width(), bounds.Height());
	Unlock();
}

void PrefsWindow::AddPrefsTab(PrefsTab* page)
{
	if (page == nullptr)
		return;
	const bool first = tabView->CountTabs() == 0;
	// The owner first: attaching the page asks it for the space it may take.
	page->SetOwner(tabView);
	// Pages take the tab view's width less their 5-pixel margins (PrefsTab::AllAttached).
	fittingWidth = std::max(fittingWidth, page->NarrowestWidth() + 10);
	if (Bounds().Width() < fittingWidth) {
		ResizeTo(fittingWidth, Bounds().Height());
		Layout(Bounds().Width(), Bounds().Height());
	}
	tabView->AddTab(page);
	if (first)
		tabView->Select(0);
}

std::vector<PrefsTab*> PrefsWindow::Pages() const
{
	std::vector<PrefsTab*> pages;
	for (int32 i = 0; i < tabView->CountTabs(); i++) {
		BTab* tab = tabView->TabAt(i);
		if (auto* page = dynamic_cast<PrefsTab*>(tab != nullptr ? tab->View() : nullptr))
			pages.push_back(page);
	}
	return pages;
}

PrefsTab* PrefsWindow::SelectedPage() const
{
	BTab* tab = tabView->TabAt(tabView->Selection());
	return dynamic_cast<PrefsTab*>(tab != nullptr ? tab->View() : nullptr);
}

void PrefsWindow::RevertAll()
{
	for (PrefsTab* page : Pages())
		page->Revert();
}

void PrefsWindow::GetState()
{
	for (PrefsTab* page : Pages())
		page->GetState();
}

void PrefsWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case MSG_REVERT_PAGE:
			if (PrefsTab* page = SelectedPage())
				page->Revert();
			GetState();
			return;
		case MSG_REVERT_ALL_PAGES:
			RevertAll();
			GetState();
			return;
		case MSG_CANCEL_PREFS:
			RevertAll();
			PostMessage(B_QUIT_REQUESTED);
			return;
	}
	SmartWindow::MessageReceived(message);
}

void PrefsWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
	SmartWindow::DispatchMessage(message, handler);
	for (PrefsTab* page : Pages()) {
		if (page->ObjectGone()) {
			// From the window's own thread: the loop ends after this message.
			Quit();
			return;
		}
	}
}

void PrefsWindow::FrameResized(float width, float height)
{
	DisableUpdates();
	Layout(width, height);
	EnableUpdates();
	SmartWindow::FrameResized(width, height);
	PostArchive();
}

void PrefsWindow::FrameMoved(BPoint position)
{
	SmartWindow::FrameMoved(position);
	PostArchive();
}

void PrefsWindow::Layout(float width, float height)
{
	float strip = 0;
	buttonView->GetPreferredSize(nullptr, &strip);
	tabView->ResizeTo(width, height - strip);
	buttonView->MoveTo(0, height - strip + 1);
	buttonView->ResizeTo(width, strip);
}
