// BMenu: the item list, marks and radio mode, searching, targets, and passing pointer events of
// an open menu on to its tracking session. Runs in whichever thread owns the menu: its window's
// while it is shown (calls from elsewhere take that window's lock for the change).
#include "kit/interface/Menu.h"

#include <algorithm>
#include <cstring>

#include "kit/interface/MenuBar.h"
#include "kit/interface/MenuItem.h"
#include "kit/interface/MenuTracker.h"
#include "kit/interface/SeparatorItem.h"
#include "kit/interface/Window.h"
#include "kit/support/Errors.h"

BMenu::BMenu(const char* name, menu_layout layout)
	: BView(BRect(0, 0, 0, 0), name, B_FOLLOW_NONE, B_WILL_DRAW), fLayout(layout)
{
	SetViewColor(ui_color(B_MENU_BACKGROUND_COLOR));
	SetLowColor(ui_color(B_MENU_BACKGROUND_COLOR));
}

BMenu::~BMenu()
{
	for (BMenuItem* item : fItems) {
		item->fSuper = nullptr;
		delete item;
	}
}

// Adding and removing

bool BMenu::AddItem(BMenuItem* item)
{
	return InsertItem(item, CountItems());
}

bool BMenu::AddItem(BMenuItem* item, int32 index)
{
	return InsertItem(item, index);
}

bool BMenu::AddItem(BMenu* submenu)
{
	return AddItem(submenu, CountItems());
}

bool BMenu::AddItem(BMenu* submenu, int32 index)
{
	if (submenu == nullptr || submenu->fSuperitem != nullptr || index < 0
		|| index > CountItems())
		return false;
	auto* item = new BMenuItem(submenu);   // owns the submenu from here on
	if (InsertItem(item, index))
		return true;
	item->fSubmenu.release();
	submenu->fSuperitem = nullptr;
	delete item;
	return false;
}

bool BMenu::AddSeparatorItem()
{
	return AddItem(new BSeparatorItem);   // owned by the menu
}

bool BMenu::InsertItem(BMenuItem* item, int32 index)
{
	if (item == nullptr || item->fSuper != nullptr || index < 0 || index > CountItems())
		return false;
	// A menu can not hold itself, even through its submenus.
	for (BMenu* menu = this; menu != nullptr; menu = menu->Supermenu()) {
		if (item->Submenu() == menu)
			return false;
	}
	bool locked = Window() != nullptr && LockLooper();
	fItems.insert(fItems.begin() + index, item);
	item->fSuper = this;
	item->fSelected = false;
	if (fSelected >= index)
		fSelected++;
	if (item->IsMarked())
		ItemMarked(item);
	InvalidateLayout();
	if (BMenuBar* bar = RootBar())
		bar->RegisterShortcuts(item, true);
	InvalidateShown();
	if (locked)
		UnlockLooper();
	return true;
}

void BMenu::DetachItem(BMenuItem* item)
{
	if (BMenuBar* bar = RootBar())
		bar->RegisterShortcuts(item, false);
	int32 index = IndexOf(item);
	fItems.erase(fItems.begin() + index);
	if (fSelected == index)
		fSelected = -1;
	else if (fSelected > index)
		fSelected--;
	item->fSuper = nullptr;
	item->fSelected = false;
	InvalidateLayout();
	InvalidateShown();
}

bool BMenu::RemoveItem(BMenuItem* item)
{
	if (item == nullptr || item->fSuper != this)
		return false;
	bool locked = Window() != nullptr && LockLooper();
	DetachItem(item);
	if (locked)
		UnlockLooper();
	return true;
}

BMenuItem* BMenu::RemoveItem(int32 index)
{
	BMenuItem* item = ItemAt(index);
	return RemoveItem(item) ? item : nullptr;
}

bool BMenu::RemoveItem(BMenu* submenu)
{
	int32 index = IndexOf(submenu);
	if (index < 0)
		return false;
	BMenuItem* item = RemoveItem(index);
	item->fSubmenu.release();   // the caller owns the submenu again
	submenu->fSuperitem = nullptr;
	delete item;
	return true;
}

bool BMenu::RemoveItems(int32 index, int32 count, bool deleteItems)
{
	if (index < 0 || count < 0 || index > CountItems())
		return false;
	count = std::min(count, CountItems() - index);
	for (int32 i = 0; i < count; i++) {
		BMenuItem* item = RemoveItem(index);
		if (deleteItems)
			delete item;
	}
	return true;
}

// Looking up

BMenuItem* BMenu::ItemAt(int32 index) const
{
	if (index < 0 || index >= CountItems())
		return nullptr;
	return fItems[size_t(index)];
}

BMenu* BMenu::SubmenuAt(int32 index) const
{
	BMenuItem* item = ItemAt(index);
	return item != nullptr ? item->Submenu() : nullptr;
}

int32 BMenu::IndexOf(BMenuItem* item) const
{
	auto found = std::find(fItems.begin(), fItems.end(), item);
	return found == fItems.end() ? -1 : int32(found - fItems.begin());
}

int32 BMenu::IndexOf(BMenu* submenu) const
{
	if (submenu == nullptr)
		return -1;
	for (int32 i = 0; i < CountItems(); i++) {
		if (fItems[size_t(i)]->Submenu() == submenu)
			return i;
	}
	return -1;
}

BMenuItem* BMenu::FindItem(const char* label) const
{
	if (label == nullptr)
		return nullptr;
	for (BMenuItem* item : fItems) {
		if (std::strcmp(item->Label(), label) == 0)
			return item;
	}
	for (BMenuItem* item : fItems) {
		BMenuItem* found = item->Submenu() != nullptr ? item->Submenu()->FindItem(label)
			: nullptr;
		if (found != nullptr)
			return found;
	}
	return nullptr;
}

BMenuItem* BMenu::FindItem(uint32 command) const
{
	for (BMenuItem* item : fItems) {
		if (item->Message() != nullptr && item->Command() == command)
			return item;
	}
	for (BMenuItem* item : fItems) {
		BMenuItem* found = item->Submenu() != nullptr ? item->Submenu()->FindItem(command)
			: nullptr;
		if (found != nullptr)
			return found;
	}
	return nullptr;
}

BMenuItem* BMenu::FindMarked() const
{
	return ItemAt(FindMarkedIndex());
}

int32 BMenu::FindMarkedIndex() const
{
	for (int32 i = 0; i < CountItems(); i++) {
		if (fItems[size_t(i)]->IsMarked())
			return i;
	}
	return -1;
}

status_t BMenu::SetTargetForItems(BHandler* handler)
{
	status_t result = B_OK;
	for (BMenuItem* item : fItems) {
		status_t status = item->SetTarget(handler);
		if (result == B_OK)
			result = status;
	}
	return result;
}

status_t BMenu::SetTargetForItems(BMessenger messenger)
{
	for (BMenuItem* item : fItems)
		item->SetTarget(messenger);
	return B_OK;
}

// State

void BMenu::SetEnabled(bool enabled)
{
	if (enabled == fEnabled)
		return;
	fEnabled = enabled;
	InvalidateShown();
	if (fSuperitem != nullptr)
		fSuperitem->InvalidateItem();
}

bool BMenu::IsEnabled() const
{
	if (!fEnabled)
		return false;
	BMenu* super = Supermenu();
	return super == nullptr || super->IsEnabled();
}

void BMenu::SetRadioMode(bool on)
{
	fRadioMode = on;
	if (!on)
		return;
	// Keep the first mark only.
	BMenuItem* marked = FindMarked();
	for (BMenuItem* item : fItems) {
		if (item != marked)
			item->SetMarked(false);
	}
}

void BMenu::SetLabelFromMarked(bool on)
{
	fLabelFromMarked = on;
	if (on)
		UpdateSuperitemLabel();
}

void BMenu::ItemMarked(BMenuItem* item)
{
	if (item->IsMarked() && fRadioMode) {
		for (BMenuItem* other : fItems) {
			if (other != item && other->IsMarked()) {
				other->fMarked = false;
				other->InvalidateItem();
			}
		}
	}
	UpdateSuperitemLabel();
}

void BMenu::UpdateSuperitemLabel()
{
	if (!fLabelFromMarked || fSuperitem == nullptr)
		return;
	// With nothing marked the button keeps its last label.
	if (BMenuItem* marked = FindMarked())
		fSuperitem->SetLabel(marked->Label());
}

BMenu* BMenu::Supermenu() const
{
	return fSuperitem != nullptr ? fSuperitem->Menu() : nullptr;
}

BMenu* BMenu::Root()
{
	BMenu* root = this;
	while (root->Supermenu() != nullptr)
		root = root->Supermenu();
	return root;
}

BMenuBar* BMenu::RootBar()
{
	auto* bar = dynamic_cast<BMenuBar*>(Root());
	return bar != nullptr && bar->Window() != nullptr ? bar : nullptr;
}

void BMenu::InvalidateShown(BRect rect)
{
	if (Window() == nullptr || !LockLooper())
		return;
	Invalidate(rect);
	UnlockLooper();
}

void BMenu::InvalidateShown()
{
	InvalidateShown(Bounds());
}

// Events of an open menu: the session decides what they mean.

void BMenu::ForwardToTracker(uint32 what, BPoint where)
{
	if (fTracker != nullptr)
		fTracker->PointerEvent(what, ConvertToScreen(where));
}

void BMenu::MouseDown(BPoint where)
{
	ForwardToTracker(B_MOUSE_DOWN, where);
}

void BMenu::MouseMoved(BPoint where, uint32, const BMessage*)
{
	ForwardToTracker(B_MOUSE_MOVED, where);
}

void BMenu::MouseUp(BPoint where)
{
	ForwardToTracker(B_MOUSE_UP, where);
}

void BMenu::KeyDown(const char* bytes, int32 numBytes)
{
	if (fTracker != nullptr && numBytes > 0)
		fTracker->KeyEvent(uint8(bytes[0]));
}
