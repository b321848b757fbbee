// kit::MenuTracker: the session loop. Events from the menu windows and the polled pointer feed
// one state machine; a button state kept here drops the duplicates the two sources give (a
// press is seen once through the window and once through the poll).
//
// The rules, as users expect them of menus: the press that opened a menu may be dragged onto
// an item and released there to choose it; released without moving it leaves the menu open
// for a click. A click outside every menu closes them all; Escape closes the deepest menu.
// Submenus open when the pointer rests on their item (at once on a menu bar's titles). The
// keys are HandleKey's.
#include "kit/interface/MenuTracker.h"

#include <cmath>

#include "kit/display/Display.h"
#include "kit/interface/MenuItem.h"
#include "kit/interface/MenuWindow.h"

namespace kit {

namespace {

constexpr bigtime_t kPollPeriod = 10000;
constexpr bigtime_t kSubmenuDelay = 150000;
// A release this far from the opening press is the end of a drag, not of a click.
constexpr float kDragDistance = 4;

}  // namespace

MenuTracker::MenuTracker(bool keepOpen) : fKeepOpen(keepOpen)
{
}

MenuTracker::~MenuTracker() = default;

// Feeds (any thread)

void MenuTracker::PointerEvent(uint32 what, BPoint screenWhere)
{
	{
		std::lock_guard<std::mutex> guard(fQueueMutex);
		fQueue.push_back(Event{what, screenWhere, 0});
	}
	fQueueChanged.notify_one();
}

void MenuTracker::KeyEvent(uint8 byte)
{
	{
		std::lock_guard<std::mutex> guard(fQueueMutex);
		fQueue.push_back(Event{B_KEY_DOWN, BPoint(), byte});
	}
	fQueueChanged.notify_one();
}

void MenuTracker::Cancel()
{
	{
		std::lock_guard<std::mutex> guard(fQueueMutex);
		fCancelled = true;
	}
	fQueueChanged.notify_all();
}

// Starting

BMenuItem* MenuTracker::TrackPopUp(BMenu* menu, BPoint where)
{
	Display* display = Display::Default();
	if (display == nullptr || menu == nullptr || menu->CountItems() == 0)
		return nullptr;
	fScreen = display->ScreenFrame();
	display->GetMouse(&fPollWhere, &fPollButtons);
	fDown = fPollButtons != 0;
	fOpeningPress = fDown;
	fStart = fPollWhere;
	fLastPoll = system_time();
	float width = 0;
	float height = 0;
	menu->GetPreferredSize(&width, &height);
	if (!OpenLevel(menu, PlacePopUp(where, BPoint(width, height), fScreen)))
		return nullptr;
	return Run();
}

void MenuTracker::StartBar(BMenu* bar, int32 index)
{
	Display* display = Display::Default();
	fScreen = display != nullptr ? display->ScreenFrame() : BRect(0, 0, 16383, 16383);
	if (display != nullptr)
		display->GetMouse(&fPollWhere, &fPollButtons);
	// The press on the title started this, whatever the display says by now.
	fDown = true;
	fOpeningPress = true;
	fStart = fPollWhere;
	fLastPoll = system_time();
	Level level;
	level.menu = bar;
	level.looper = bar->Window();
	level.isBar = true;
	level.frame = bar->ConvertToScreen(bar->Bounds());
	Snapshot(level);
	fLevels.push_back(std::move(level));
	fBarIndex = index;
}

// The loop (tracking thread)

BMenuItem* MenuTracker::Run()
{
	if (!fLevels.empty() && fLevels[0].isBar && fBarIndex >= 0)
		Hover(0, fBarIndex);
	while (!fDone && !fCancelled) {
		Event event;
		if (NextEvent(&event, kPollPeriod))
			Handle(event);
		if (!fDone && system_time() - fLastPoll >= kPollPeriod)
			Poll();
		if (!fDone)
			OpenRestingSubmenu();
	}
	ConfirmResult();
	CloseAbove(0);
	if (!fLevels.empty() && !fLevels[0].isBar) {
		CloseLevel(fLevels[0]);
		fLevels.clear();
	}
	return fCancelled ? nullptr : fResult;
}

bool MenuTracker::NextEvent(Event* event, bigtime_t timeout)
{
	std::unique_lock<std::mutex> guard(fQueueMutex);
	fQueueChanged.wait_for(guard, std::chrono::microseconds(timeout),
		[this] { return !fQueue.empty() || fCancelled; });
	if (fQueue.empty() || fCancelled)
		return false;
	*event = fQueue.front();
	fQueue.pop_front();
	return true;
}

void MenuTracker::Poll()
{
	fLastPoll = system_time();
	Display* display = Display::Default();
	BPoint where;
	uint32 buttons = 0;
	if (display == nullptr || display->GetMouse(&where, &buttons) != B_OK)
		return;
	bool wasPressed = fPollButtons != 0;
	bool pressed = buttons != 0;
	fPollButtons = buttons;
	bool moved = where != fPollWhere;
	fPollWhere = where;
	if (pressed != wasPressed)
		Handle(Event{pressed ? B_MOUSE_DOWN : B_MOUSE_UP, where, 0});
	else if (moved)
		Handle(Event{B_MOUSE_MOVED, where, 0});
}

void MenuTracker::Handle(Event event)
{
	if (event.what == B_KEY_DOWN) {
		HandleKey(event.key);
		return;
	}
	uint32 what = event.what;
	if (what == B_MOUSE_DOWN) {
		if (fDown)
			what = B_MOUSE_MOVED;
		fDown = true;
	} else if (what == B_MOUSE_UP) {
		if (!fDown)
			what = B_MOUSE_MOVED;
		fDown = false;
	}
	int32 level = -1;
	int32 index = -1;
	HitTest(event.where, &level, &index);
	if (what == B_MOUSE_DOWN) {
		fOpeningPress = false;
		HandleDown(level, index);
	} else if (what == B_MOUSE_UP) {
		HandleUp(event.where, level, index);
	} else if (level >= 0) {
		Hover(level, index);
	} else if (!fLevels.back().isBar) {
		// Off every menu: the deepest one shows no highlight (its parents keep theirs).
		Select(int32(fLevels.size()) - 1, -1);
	}
}

void MenuTracker::HandleDown(int32 level, int32 index)
{
	if (level < 0) {
		Finish(nullptr);
		return;
	}
	if (index < 0)
		return;
	ItemInfo info = fLevels[size_t(level)].items[size_t(index)];
	if (!info.enabled)
		return;
	// A second click on the title whose menu is open closes it.
	bool childOpen = size_t(level) + 1 < fLevels.size();
	if (fLevels[size_t(level)].isBar && childOpen
		&& fLevels[size_t(level)].selected == index) {
		Finish(nullptr);
		return;
	}
	Hover(level, index);
	if (info.submenu != nullptr && size_t(level) + 1 == fLevels.size())
		OpenSubmenu(level);
}

void MenuTracker::HandleUp(BPoint where, int32 level, int32 index)
{
	bool opening = fOpeningPress;
	fOpeningPress = false;
	BPoint moved = where - fStart;
	bool dragged = std::hypot(moved.x, moved.y) >= kDragDistance;
	// The click that opened a menu leaves it open; on a bar, a click on a title without a menu
	// is that title's command.
	bool onBar = level >= 0 && fLevels[size_t(level)].isBar;
	if (opening && !dragged && !onBar)
		return;
	if (level < 0) {
		if (opening && !fKeepOpen)
			Finish(nullptr);
		return;
	}
	if (index < 0)
		return;
	const ItemInfo& info = fLevels[size_t(level)].items[size_t(index)];
	if (info.enabled && info.submenu == nullptr)
		Finish(info.item);
}

void MenuTracker::Hover(int32 level, int32 index)
{
	if (index < 0)
		return;   // borders change nothing
	Level& current = fLevels[size_t(level)];
	ItemInfo info = current.items[size_t(index)];
	if (!info.enabled) {
		if (!current.isBar && current.selected != -1) {
			CloseAbove(level);
			Select(level, -1);
		}
		return;
	}
	if (current.selected != index) {
		CloseAbove(level);
		Select(level, index);
	}
	current.selectedByKey = false;   // the pointer rests here now
	if (fLevels[size_t(level)].isBar && info.submenu != nullptr
		&& size_t(level) + 1 == fLevels.size())
		OpenSubmenu(level);
}

void MenuTracker::OpenRestingSubmenu()
{
	const Level& top = fLevels.back();
	if (top.isBar || top.selected < 0)
		return;
	const ItemInfo& info = top.items[size_t(top.selected)];
	if (info.submenu == nullptr || !info.enabled)
		return;
	if (top.selectedByKey || system_time() - top.selectedAt < kSubmenuDelay)
		return;
	OpenSubmenu(int32(fLevels.size()) - 1);
}

// Keys as desktop menus take them: Up and Down walk the deepest menu's enabled items (round
// the ends), Home and End jump to its first and last; Right opens the highlighted submenu, or
// on a menu bar moves to the next title that has a menu; Left closes the deepest submenu, or
// moves to the previous such title; Return and Space choose (or open a submenu); Escape
// closes one level.
void MenuTracker::HandleKey(uint8 key)
{
	int32 last = int32(fLevels.size()) - 1;
	Level& top = fLevels.back();
	bool barMenuOpen = last == 1 && fLevels[0].isBar;
	switch (key) {
		case B_ESCAPE:
			// The deepest menu closes; the last one (or a bar's only menu) ends the session.
			if (last > 1 || (last == 1 && !fLevels[0].isBar))
				CloseSubmenuByKey(last - 1);
			else
				Finish(nullptr);
			break;
		case B_UP_ARROW:
		case B_DOWN_ARROW:
			if (top.isBar)
				OpenByKey(last);   // a bar title highlighted without its menu
			else
				SelectByKey(last, NextEnabled(top, top.selected, key == B_DOWN_ARROW ? 1 : -1));
			break;
		case B_HOME:
		case B_END:
			if (!top.isBar)
				SelectByKey(last, NextEnabled(top, -1, key == B_HOME ? 1 : -1));
			break;
		case B_RIGHT_ARROW:
			if (top.isBar)
				MoveAlongBar(1);
			else if (!OpenByKey(last) && fLevels[0].isBar)
				MoveAlongBar(1);
			break;
		case B_LEFT_ARROW:
			if (top.isBar || barMenuOpen)
				MoveAlongBar(-1);
			else if (last > 0)
				CloseSubmenuByKey(last - 1);
			break;
		case B_RETURN:
		case B_SPACE: {
			if (top.selected < 0)
				break;
			const ItemInfo& info = top.items[size_t(top.selected)];
			if (!info.enabled)
				break;
			if (info.submenu == nullptr)
				Finish(info.item);
			else
				OpenByKey(last);
			break;
		}
	}
}

void MenuTracker::CloseSubmenuByKey(int32 level)
{
	CloseAbove(level);
	// Closed by a key, it stays closed while the pointer rests on its item: the resting that
	// opened it is spent until the pointer moves there again.
	fLevels[size_t(level)].selectedByKey = true;
}

void MenuTracker::SelectByKey(int32 level, int32 index)
{
	if (index < 0)
		return;
	CloseAbove(level);
	Select(level, index);
	// Walking onto a submenu's item with the keys does not open it; Right or Return does.
	fLevels[size_t(level)].selectedByKey = true;
}

bool MenuTracker::OpenByKey(int32 level)
{
	if (!OpenSubmenu(level))
		return false;
	SelectByKey(level + 1, NextEnabled(fLevels.back(), -1, 1));
	return true;
}

void MenuTracker::MoveAlongBar(int32 step)
{
	// Only to titles with a menu: with none open the keys would go back to the bar's window.
	Level& bar = fLevels[0];
	int32 count = int32(bar.items.size());
	for (int32 i = 1; i < count; i++) {
		int32 index = ((bar.selected + step * i) % count + count) % count;
		const ItemInfo& info = bar.items[size_t(index)];
		if (!info.enabled || info.submenu == nullptr || info.submenu->CountItems() == 0)
			continue;
		CloseAbove(0);
		Select(0, index);
		OpenByKey(0);
		return;
	}
}

int32 MenuTracker::NextEnabled(const Level& level, int32 from, int32 step) const
{
	int32 count = int32(level.items.size());
	// With nothing highlighted, Up starts from the bottom as Down does from the top.
	if (from < 0 && step < 0)
		from = count;
	for (int32 i = 1; i <= count; i++) {
		int32 index = ((from + step * i) % count + count) % count;
		if (level.items[size_t(index)].enabled)
			return index;
	}
	return -1;
}

void MenuTracker::Finish(BMenuItem* item)
{
	fResult = item;
	fDone = true;
}

// The choice came from a snapshot; the menu's owner may have removed the item since.
void MenuTracker::ConfirmResult()
{
	if (fResult == nullptr || fCancelled)
		return;
	for (Level& level : fLevels) {
		bool listed = false;
		for (const ItemInfo& info : level.items)
			listed = listed || info.item == fResult;
		if (!listed)
			continue;
		if (!LockLevel(level)) {
			fResult = nullptr;
			return;
		}
		if (level.menu->IndexOf(fResult) < 0)
			fResult = nullptr;
		UnlockLevel(level);
		return;
	}
	fResult = nullptr;
}

void MenuTracker::HitTest(BPoint where, int32* level, int32* index) const
{
	*level = -1;
	*index = -1;
	// Deeper menus lie on top.
	for (int32 i = int32(fLevels.size()) - 1; i >= 0; i--) {
		const Level& candidate = fLevels[size_t(i)];
		if (!candidate.frame.Contains(where))
			continue;
		*level = i;
		for (size_t j = 0; j < candidate.items.size(); j++) {
			if (candidate.items[j].frame.Contains(where)) {
				*index = int32(j);
				break;
			}
		}
		return;
	}
}

}  // namespace kit
