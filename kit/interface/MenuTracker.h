// kit::MenuTracker: one session of an open menu: the stack of open menus (a pop-up menu or a
// menu bar at the bottom, then each open submenu), which item of each is highlighted, and how
// the session ends (an item chosen, or dismissed).
//
// Threads: the session runs in one thread (Run), which alone opens, draws into and closes the
// menu windows. Pointer and key events reach it from the menu windows' threads and the bar's
// window thread (PointerEvent, KeyEvent) through a small queue, and it also polls the display's
// pointer: the press that opened a pop-up belongs to the window under the pointer, which hears
// its moves and release, and a click outside every menu may land in another program. The
// session never holds its queue lock while taking a window's lock, and takes a menu bar's
// window lock only with a time-out, so Cancel and a join from that window cannot deadlock.
//
// Start reading at Run() and Handle() in MenuTracker.cpp; MenuTrackerLevels.cpp opens, places
// and closes the menus.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "kit/interface/Menu.h"

class BMenuItem;
class BLooper;

namespace kit {

class MenuWindow;

class MenuTracker {
public:
	// `keepOpen`: releasing the button outside the menus after a drag leaves them open.
	explicit MenuTracker(bool keepOpen);
	~MenuTracker();

	MenuTracker(const MenuTracker&) = delete;
	MenuTracker& operator=(const MenuTracker&) = delete;

	// Events, from any thread: B_MOUSE_DOWN, B_MOUSE_MOVED or B_MOUSE_UP at `screenWhere`, and
	// the first byte of a key press.
	void PointerEvent(uint32 what, BPoint screenWhere);
	void KeyEvent(uint8 byte);
	// Ends the session without a choice as soon as it looks; idempotent, any thread.
	void Cancel();
	bool IsCancelled() const { return fCancelled.load(); }

	// Opens `menu` at `where` (screen; kept on the screen) in a menu window and tracks until
	// the session ends. Returns the chosen item (not invoked), or null. Calling thread.
	BMenuItem* TrackPopUp(BMenu* menu, BPoint where);
	// For a menu bar: records the bar (call with its window locked, from the press on title
	// `index`), then Run() tracks in another thread. The bar's level is never closed here.
	void StartBar(BMenu* bar, int32 index);
	BMenuItem* Run();

private:
	struct Event {
		uint32 what = 0;    // a mouse message code, or B_KEY_DOWN
		BPoint where;
		uint8 key = 0;
	};
	struct ItemInfo {
		BMenuItem* item = nullptr;   // not owned
		BRect frame;                 // screen
		bool enabled = false;
		BMenu* submenu = nullptr;    // not owned
	};
	struct Level {
		BMenu* menu = nullptr;          // not owned
		MenuWindow* window = nullptr;   // quits when the level closes; null for a bar
		BLooper* looper = nullptr;      // whose lock guards `menu`
		BRect frame;                    // screen
		bool isBar = false;
		float minWidth = 0;             // for the next level: a menu field's width
		std::vector<ItemInfo> items;
		int32 selected = -1;
		bigtime_t selectedAt = 0;
		bool selectedByKey = false;     // so resting there opens no submenu
	};

	// The loop (MenuTracker.cpp).
	bool NextEvent(Event* event, bigtime_t timeout);
	void Poll();
	void Handle(Event event);
	void HandleDown(int32 level, int32 index);
	void HandleUp(BPoint where, int32 level, int32 index);
	void HandleKey(uint8 key);
	void SelectByKey(int32 level, int32 index);
	// Escape or Left: the submenus above `level` close, and resting there opens none again.
	void CloseSubmenuByKey(int32 level);
	bool OpenByKey(int32 level);
	void MoveAlongBar(int32 step);
	void Hover(int32 level, int32 index);
	void OpenRestingSubmenu();
	void Finish(BMenuItem* item);
	void ConfirmResult();
	void HitTest(BPoint where, int32* level, int32* index) const;
	int32 NextEnabled(const Level& level, int32 from, int32 step) const;

	// The menus (MenuTrackerLevels.cpp).
	bool LockLevel(Level& level);
	void UnlockLevel(Level& level);
	static void Snapshot(Level& level);
	void Select(int32 level, int32 index);
	bool OpenSubmenu(int32 level);
	bool OpenLevel(BMenu* menu, BRect frame);
	void CloseAbove(int32 level);
	void CloseLevel(Level& level);
	static BRect PlacePopUp(BPoint where, BPoint size, BRect screen);
	static BRect PlaceSubmenu(const Level& parent, const ItemInfo& item, BPoint size,
		BRect screen);

	const bool fKeepOpen;
	std::vector<Level> fLevels;          // tracking thread only
	BMenuItem* fResult = nullptr;
	bool fDone = false;
	bool fDown = false;                  // a button is held, as far as the session knows
	bool fOpeningPress = false;          // that button is the press that opened the menu
	BPoint fStart;                       // where the opening press was, screen
	int32 fBarIndex = -1;                // the bar title pressed to start
	uint32 fPollButtons = 0;
	BPoint fPollWhere;
	bigtime_t fLastPoll = 0;
	BRect fScreen;

	std::atomic<bool> fCancelled{false};
	std::mutex fQueueMutex;
	std::condition_variable fQueueChanged;
	std::deque<Event> fQueue;            // guarded by fQueueMutex
};

}  // namespace kit
