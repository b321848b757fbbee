// BMenuItem: one entry of a BMenu: a label, a message sent when the user chooses it, an optional
// keyboard shortcut (Ctrl, the command key, plus a character), a check mark, and optionally a
// submenu that opens from it. An item is an invoker: the message goes to its target, or, when
// none is set, to the window of the menu bar (or menu field) the item belongs to.
//
// Threads: an item belongs to its menu and is changed with the menu's window locked while the
// menu is shown; a menu that is not shown may be changed from any one thread at a time.
#pragma once

#include <memory>
#include <string>

#include "kit/interface/Invoker.h"
#include "kit/support/Rect.h"

class BMenu;

namespace kit {
class MenuTracker;
}

class BMenuItem : public BInvoker {
public:
	// Takes ownership of `message` (may be null). `shortcut` is the character typed with Ctrl
	// (0 for none); `modifiers` may add B_SHIFT_KEY or B_OPTION_KEY (B_COMMAND_KEY is implied).
	BMenuItem(const char* label, BMessage* message, char shortcut = 0, uint32 modifiers = 0);
	// An item that opens `submenu`; the item takes ownership of it. Its label is the submenu's
	// name, or the submenu's marked item when the submenu takes its label from the mark.
	explicit BMenuItem(BMenu* submenu, BMessage* message = nullptr);
	// Deletes the submenu. An item still in a menu must be removed from it first.
	~BMenuItem() override;

	virtual void SetLabel(const char* label);
	const char* Label() const { return fLabel.c_str(); }
	virtual void SetEnabled(bool enabled);
	// False when the item, its menu or any menu above it is disabled; an item with a submenu
	// follows that submenu's state.
	bool IsEnabled() const;
	// In a radio-mode menu, marking an item unmarks the others.
	virtual void SetMarked(bool marked);
	bool IsMarked() const { return fMarked; }
	virtual void SetShortcut(char shortcut, uint32 modifiers);
	char Shortcut(uint32* modifiers = nullptr) const;

	BMenu* Submenu() const { return fSubmenu.get(); }
	BMenu* Menu() const { return fSuper; }   // the menu holding the item; null when loose
	// In the menu's coordinates; meaningful once the menu has been laid out (shown or sized).
	BRect Frame() const { return fBounds; }
	// Highlighted by the pointer while its menu is open.
	bool IsSelected() const { return fSelected; }

	// Sends a copy of `message` (or of Message()) with "when" (int64), "source" (pointer: this
	// item) and "index" (int32: its index in its menu). Marks the item first when its menu is
	// in radio mode. B_ERROR for a disabled item, B_BAD_VALUE without a message, B_BAD_PORT_ID
	// without a target.
	status_t Invoke(BMessage* message = nullptr) override;

	// Drawing hooks, called by the menu with its window locked.
	virtual void GetContentSize(float* width, float* height);
	virtual void Draw();
	virtual void DrawContent();

protected:
	BPoint ContentLocation() const;
	// The text shown right of the label for the shortcut ("Ctrl+P"), empty for none.
	std::string ShortcutText() const;
	// Redraws the item if its menu is on screen.
	void InvalidateItem();

private:
	friend class BMenu;
	friend class kit::MenuTracker;

	std::string fLabel;
	std::unique_ptr<BMenu> fSubmenu;
	BMenu* fSuper = nullptr;        // not owned: the menu that owns this item
	BRect fBounds;                  // set by the menu's layout
	char fShortcut = 0;
	uint32 fModifiers = 0;
	bool fEnabled = true;
	bool fMarked = false;
	bool fSelected = false;
};
