// DDTabView: remembering which page's label was pressed, and the drag that leaving the tab
// row with a button held starts.
#include "settings_ui/DDTabView.h"

#include <memory>

#include "kit/app/Message.h"
#include "kit/interface/Window.h"
#include "settings_ui/DDTab.h"
#include "settings_ui/PrefsTab.h"

DDTabView::DDTabView(BRect frame)
	:
	BTabView(frame, "", B_WIDTH_AS_USUAL, B_FOLLOW_NONE,
		B_WILL_DRAW | B_NAVIGABLE_JUMP | B_NAVIGABLE | B_FRAME_EVENTS)
{
}

DDTabView::~DDTabView() = default;

void DDTabView::AddTab(BView* target, BTab* tab)
{
	// Every tab must know its label's place; a tab handed in is not used.
	delete tab;
	BTabView::AddTab(target, new DDTab(target));
}

void DDTabView::MouseDown(BPoint where)
{
	BTabView::MouseDown(where);
	auto* tab = dynamic_cast<DDTab*>(TabAt(Selection()));
	if (tab != nullptr && tab->LabelRect().Contains(where))
		draggedPage = dynamic_cast<PrefsTab*>(tab->View());
}

void DDTabView::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	BTabView::MouseMoved(where, transit, dragMessage);
	if (transit != B_EXITED_VIEW || Window() == nullptr)
		return;
	BMessage* current = Window()->CurrentMessage();
	int32 buttons = 0;
	if (current == nullptr || current->FindInt32("buttons", &buttons) != B_OK || buttons == 0)
		return;
	if (where.y >= TabHeight())
		return;
	BMessage drag;
	BRect rect;
	if (MakeDrag(uint32(buttons), &drag, &rect))
		DragMessage(&drag, rect, nullptr);
}

bool DDTabView::MakeDrag(uint32 buttons, BMessage* message, BRect* rect) const
{
	auto* selected = dynamic_cast<DDTab*>(TabAt(Selection()));
	if (selected == nullptr)
		return false;
	if ((buttons & B_PRIMARY_MOUSE_BUTTON) != 0) {
		if (draggedPage == nullptr || !draggedPage->SavePrefsForDD(message))
			return false;
		*rect = selected->LabelRect();
		return true;
	}
	// Every page adds its keys to the one message; a page that cannot be dragged (or a tab
	// whose view is no page) adds nothing and does not widen the rectangle.
	*rect = BRect(0, 0, 0, 0);
	bool any = false;
	for (int32 i = 0; i < CountTabs(); i++) {
		auto* tab = dynamic_cast<DDTab*>(TabAt(i));
		if (tab == nullptr)
			break;
		auto* page = dynamic_cast<PrefsTab*>(tab->View());
		if (page == nullptr || !page->SavePrefsForDD(message))
			continue;
		*rect = any ? (*rect | tab->LabelRect()) : tab->LabelRect();
		any = true;
	}
	return true;
}
