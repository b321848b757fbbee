// BMenu: a list of BMenuItems laid out in a column (a pull-down or pop-up menu) or a row (a menu
// bar). A menu is a view: a column menu is shown in a menu window of its own while it is open
// (kit::MenuWindow, placed by kit::MenuTracker), a row menu (BMenuBar) lives in a window like
// any view. The menu owns its items, and each item owns its submenu.
//
// Radio mode keeps at most one item marked; "label from marked" makes the item that opens this
// menu (its superitem, e.g. a menu field's button) show the marked item's label.
//
// Threads: a menu on screen belongs to its window's thread; change it with that window locked
// (the calls here take the lock of an open menu window themselves). Files: Menu.cpp (items,
// marks, searching), MenuLayout.cpp (sizes, frames, drawing), MenuTracker.cpp (tracking).
#pragma once

#include <string>
#include <vector>

#include "kit/app/Messenger.h"
#include "kit/interface/View.h"

class BMenuBar;
class BMenuItem;

namespace kit {
class MenuTracker;
}

enum menu_layout {
	B_ITEMS_IN_ROW = 0,
	B_ITEMS_IN_COLUMN = 1,
	B_ITEMS_IN_MATRIX = 2,   // FIXME: laid out as a column
};

class BMenu : public BView {
public:
	explicit BMenu(const char* name, menu_layout layout = B_ITEMS_IN_COLUMN);
	// Deletes the items (and with them their submenus).
	~BMenu() override;

	// Adding takes ownership of the item; it goes last, or at `index` (0..CountItems()).
	// False (and the caller keeps the item) for null, an item already in a menu, or a bad
	// index. The submenu forms wrap `submenu` (owned from now on) in a new item.
	bool AddItem(BMenuItem* item);
	bool AddItem(BMenuItem* item, int32 index);
	bool AddItem(BMenu* submenu);
	bool AddItem(BMenu* submenu, int32 index);
	bool AddSeparatorItem();
	// Removing gives the item back to the caller. RemoveItem(BMenu*) deletes the item that
	// held the submenu and gives the submenu back.
	bool RemoveItem(BMenuItem* item);
	BMenuItem* RemoveItem(int32 index);
	bool RemoveItem(BMenu* submenu);
	// Removes `count` items from `index` on (fewer at the end); deletes them if asked.
	bool RemoveItems(int32 index, int32 count, bool deleteItems = false);

	BMenuItem* ItemAt(int32 index) const;   // null outside 0..CountItems()-1
	BMenu* SubmenuAt(int32 index) const;
	int32 CountItems() const { return int32(fItems.size()); }
	int32 IndexOf(BMenuItem* item) const;    // -1 if not an item of this menu
	int32 IndexOf(BMenu* submenu) const;
	// Searches this menu, then its submenus (depth first); null if none. A null label finds
	// nothing.
	BMenuItem* FindItem(const char* label) const;
	BMenuItem* FindItem(uint32 command) const;
	// The first marked item of this menu (submenus are not searched), or null / -1.
	BMenuItem* FindMarked() const;
	int32 FindMarkedIndex() const;

	// Targets of this menu's items (not its submenus'); the first error is returned.
	virtual status_t SetTargetForItems(BHandler* handler);
	virtual status_t SetTargetForItems(BMessenger messenger);

	virtual void SetEnabled(bool enabled);
	bool IsEnabled() const;   // false when this menu or a menu above it is disabled
	virtual void SetRadioMode(bool on);
	bool IsRadioMode() const { return fRadioMode; }
	virtual void SetLabelFromMarked(bool on);
	bool IsLabelFromMarked() const { return fLabelFromMarked; }

	BMenu* Supermenu() const;                     // the menu of the superitem, or null
	BMenuItem* Superitem() const { return fSuperitem; }
	menu_layout Layout() const { return fLayout; }

	// The size that shows every item; ResizeToPreferred applies it.
	virtual void GetPreferredSize(float* width, float* height);
	virtual void ResizeToPreferred();
	// The item whose frame holds `where` (menu coordinates), or -1.
	int32 IndexAt(BPoint where);

	void AttachedToWindow() override;
	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void MouseUp(BPoint where) override;
	void KeyDown(const char* bytes, int32 numBytes) override;

protected:
	// Recomputes the item frames when they are out of date (MenuLayout.cpp).
	virtual void LayoutItems();
	static void SetItemFrame(BMenuItem* item, BRect frame);
	void InvalidateLayout();
	// Highlights item `index` (-1: none) and redraws what changed.
	void SelectItemAt(int32 index);
	int32 SelectedIndex() const { return fSelected; }
	// Passes a pointer event (menu coordinates) to the tracking session, if one runs.
	void ForwardToTracker(uint32 what, BPoint where);

	kit::MenuTracker* fTracker = nullptr;   // not owned: the session showing this menu

private:
	friend class BMenuItem;
	friend class BMenuBar;
	friend class kit::MenuTracker;

	bool InsertItem(BMenuItem* item, int32 index);
	void DetachItem(BMenuItem* item);
	// An item of this menu changed its mark: radio mode and the superitem's label follow.
	void ItemMarked(BMenuItem* item);
	void UpdateSuperitemLabel();
	// Redraws `rect` (menu coordinates) if the menu is on screen, taking its window's lock.
	void InvalidateShown(BRect rect);
	void InvalidateShown();
	// The menu bar at the top of this menu's tree, or null.
	BMenuBar* RootBar();
	BMenu* Root();

	std::vector<BMenuItem*> fItems;   // owned
	BMenuItem* fSuperitem = nullptr;  // not owned: the item that owns this menu
	menu_layout fLayout;
	int32 fSelected = -1;
	bool fEnabled = true;
	bool fRadioMode = false;
	bool fLabelFromMarked = false;
	bool fLayoutValid = false;
	float fMinWidth = 0;              // a menu field's menu is at least as wide as the field
	BPoint fPreferred;                // width and height from the last layout
};
