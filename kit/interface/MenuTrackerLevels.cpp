// kit::MenuTracker: opening, placing, highlighting and closing the menus of a session. Only the
// tracking thread runs this. A menu window is locked for each change; a menu bar's window only
// with a time-out, giving up once the session is cancelled (its owner may be waiting for us
// with that lock held).
#include <algorithm>

#include "kit/interface/MenuItem.h"
#include "kit/interface/MenuTracker.h"
#include "kit/interface/MenuWindow.h"

namespace kit {

namespace {

constexpr bigtime_t kBarLockStep = 10000;

}  // namespace

bool MenuTracker::LockLevel(Level& level)
{
	if (!level.isBar)
		return level.looper->Lock();
	while (!fCancelled) {
		if (level.looper->LockWithTimeout(kBarLockStep) == B_OK)
			return true;
	}
	return false;
}

void MenuTracker::UnlockLevel(Level& level)
{
	level.looper->Unlock();
}

// Item frames in screen coordinates, read once per opening so that hit tests need no lock.
// Called with the level's looper locked.
void MenuTracker::Snapshot(Level& level)
{
	level.menu->LayoutItems();
	BPoint origin = level.menu->ConvertToScreen(BPoint(0, 0));
	level.items.clear();
	for (int32 i = 0; i < level.menu->CountItems(); i++) {
		BMenuItem* item = level.menu->ItemAt(i);
		ItemInfo info;
		info.item = item;
		info.frame = item->Frame().OffsetByCopy(origin);
		info.enabled = item->IsEnabled();
		info.submenu = item->Submenu();
		level.items.push_back(info);
	}
	level.selected = level.menu->SelectedIndex();
}

void MenuTracker::Select(int32 levelIndex, int32 index)
{
	Level& level = fLevels[size_t(levelIndex)];
	if (level.selected == index)
		return;
	level.selected = index;
	level.selectedAt = system_time();
	level.selectedByKey = false;
	if (!LockLevel(level))
		return;
	level.menu->SelectItemAt(index);
	UnlockLevel(level);
}

bool MenuTracker::OpenSubmenu(int32 levelIndex)
{
	const Level& parent = fLevels[size_t(levelIndex)];
	if (parent.selected < 0 || size_t(levelIndex) + 1 != fLevels.size())
		return false;
	ItemInfo info = parent.items[size_t(parent.selected)];
	// A menu shows in one place at a time, and an empty one is not worth a window.
	if (info.submenu == nullptr || !info.enabled || info.submenu->Window() != nullptr
		|| info.submenu->CountItems() == 0)
		return false;
	float width = 0;
	float height = 0;
	info.submenu->GetPreferredSize(&width, &height);
	BRect frame = PlaceSubmenu(parent, info, BPoint(width, height), fScreen);
	return OpenLevel(info.submenu, frame);
}

bool MenuTracker::OpenLevel(BMenu* menu, BRect frame)
{
	// The window quits in CloseLevel; it holds the menu view only while open.
	auto* window = new MenuWindow(frame, menu->Name());
	menu->MoveTo(0, 0);
	menu->ResizeTo(frame.Width(), frame.Height());
	window->AddChild(menu);
	menu->fTracker = this;
	menu->SelectItemAt(-1);
	menu->MakeFocus(true);
	Level level;
	level.menu = menu;
	level.window = window;
	level.looper = window;
	level.frame = window->Frame();
	Snapshot(level);
	fLevels.push_back(std::move(level));
	// Show() runs the window and gives up the lock its constructor took.
	window->Show();
	return true;
}

void MenuTracker::CloseAbove(int32 levelIndex)
{
	while (fLevels.size() > size_t(levelIndex) + 1) {
		CloseLevel(fLevels.back());
		fLevels.pop_back();
	}
	if (levelIndex >= 0 && size_t(levelIndex) < fLevels.size()) {
		// The highlight of the item whose menu closed goes on resting from now.
		fLevels[size_t(levelIndex)].selectedAt = system_time();
	}
}

void MenuTracker::CloseLevel(Level& level)
{
	if (level.isBar || level.window == nullptr)
		return;
	MenuWindow* window = level.window;
	level.window = nullptr;
	window->Lock();
	level.menu->SelectItemAt(-1);
	level.menu->fTracker = nullptr;
	window->RemoveChild(level.menu);   // the menu's owner has it back
	window->Quit();
}

BRect MenuTracker::PlacePopUp(BPoint where, BPoint size, BRect screen)
{
	float left = where.x;
	float top = where.y;
	// Past an edge, the menu opens to the other side of the point, then is clamped.
	if (left + size.x > screen.right)
		left = where.x - size.x;
	if (top + size.y > screen.bottom)
		top = where.y - size.y;
	left = std::max(screen.left, std::min(left, screen.right - size.x));
	top = std::max(screen.top, std::min(top, screen.bottom - size.y));
	return BRect(left, top, left + size.x, top + size.y);
}

BRect MenuTracker::PlaceSubmenu(const Level& parent, const ItemInfo& item, BPoint size,
	BRect screen)
{
	float left = 0;
	float top = 0;
	if (parent.isBar) {
		// Below the title; above the bar when there is no room below.
		left = item.frame.left;
		top = parent.frame.bottom + 1;
		if (top + size.y > screen.bottom)
			top = parent.frame.top - size.y - 1;
	} else {
		// Beside the item, sharing the parent's border column, its first item level with the
		// item; to the left when there is no room on the right.
		left = parent.frame.right - 1;
		top = item.frame.top - 1;
		if (left + size.x > screen.right)
			left = parent.frame.left - size.x + 1;
	}
	left = std::max(screen.left, std::min(left, screen.right - size.x));
	top = std::max(screen.top, std::min(top, screen.bottom - size.y));
	return BRect(left, top, left + size.x, top + size.y);
}

}  // namespace kit
