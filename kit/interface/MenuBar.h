// BMenuBar: a row of menu titles across the top of a window. A click on a title opens its menu
// (and the pointer then moves across titles and into the menus); a click on a title without a
// menu invokes that item. Every item of the bar's tree with a shortcut registers Ctrl plus its
// character with the window while the bar is in it, so the key invokes the item.
//
// Threads: the bar lives in its window's thread. An open menu is tracked by a thread of the bar
// (the window keeps handling messages meanwhile); the chosen item is invoked from that thread
// with the window locked.
#pragma once

#include <atomic>
#include <memory>
#include <thread>

#include "kit/interface/Menu.h"

class BMenuBar : public BMenu {
public:
	// With `resizeToFit`, the bar takes the height its items need when it joins a window (and
	// the width of its parent when it follows left and right).
	BMenuBar(BRect frame, const char* name,
		uint32 resizingMode = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
		menu_layout layout = B_ITEMS_IN_ROW, bool resizeToFit = true);
	// Ends an open menu and waits for its thread.
	~BMenuBar() override;

	void AttachedToWindow() override;
	void DetachedFromWindow() override;
	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void MessageReceived(BMessage* message) override;

	// True while one of the bar's menus is open.
	bool IsTracking() const { return fTracking.load(); }

protected:
	// The least width of a title's menu when it opens; the menu field's button makes its menu
	// at least as wide as itself.
	virtual float MenuMinWidth(BMenuItem* item);

private:
	friend class BMenu;
	friend class BMenuItem;

	// Shortcuts of `item` and everything below it, with the window locked.
	void RegisterShortcuts(BMenuItem* item, bool add);
	void RegisterAllShortcuts(BMenu* menu, bool add);
	bool HoldsItem(const BMenu* menu, const BMenuItem* item) const;
	// Cancels a session still open and waits for its thread.
	void JoinTracking();
	void Track();   // the tracking thread's body

	bool fResizeToFit;
	std::unique_ptr<kit::MenuTracker> fSession;
	std::thread fThread;
	BLooper* fLooper = nullptr;      // not owned: the window while a session runs
	std::atomic<bool> fTracking{false};
};
