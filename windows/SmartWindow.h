// SmartWindow: the base of every window whose place the program remembers (the main window,
// the settings windows). When it is asked to close, it hands its archive to a handler of its
// owner's choosing (MSG_STORE_ARCHIVE); when it is destroyed, it tells the same receiver that
// it is gone (kMsgWindowGone), and the owner clears its pointer to it in its own thread.
//
// The owner keeps a pointer (its "is open", and the identity that "Container" carries) and a
// BMessenger to the window beside it; it calls into the window only through
// BMessenger::LockTarget(), which fails once the window is gone. The window never writes
// into its owner, so there is no field shared between the two threads.
//
// Runs in the window's own thread, except construction and archiving by a locked owner.
#pragma once

#include "kit/app/Messenger.h"
#include "kit/interface/Window.h"

class BHandler;

// Posted by a SmartWindow's destructor to its receiver: "Window" (pointer, the window that
// was), "Container" (pointer, the owner's pointer's address). A receiver clears that pointer
// when it still points at "Window". Local to the process, outside the program's own codes.
inline constexpr uint32 kMsgWindowGone = 'swGn';
// Posted to a SmartWindow by an owner that wants the window's current archive without
// closing it (a chart saving its settings): the window answers with MSG_STORE_ARCHIVE, as
// at closing. Posting keeps the owner from ever waiting on the window's lock.
inline constexpr uint32 kMsgSendArchive = 'swAr';
// Posted to a SmartWindow to bring it to the front, by an owner that must not lock it.
inline constexpr uint32 kMsgActivateWindow = 'swAc';

class SmartWindow : public BWindow {
public:
	// A titled window with asynchronous controls. `handler` receives the archive (null: the
	// application); `owner` is the address of the owner's pointer to this window (may be
	// null), used only as the "Container" identity. Bits of `flags` beyond bit 0 make the
	// closing archive deep.
	SmartWindow(BRect frame, const char* title, BHandler* handler, void* owner, uint32 flags);
	// A window restored from `archive` (frame, title, look, feel, flags, size limits) and
	// brought onto a connected monitor; "sw:flags" gives the flags (0 when missing).
	SmartWindow(BMessage* archive, BHandler* handler, void* owner);
	~SmartWindow() override;

	// The window's archive, "class" "SmartWindow" after the class names already there,
	// "sw:flags", and no "_wspace" (a restored window opens on the current workspace).
	status_t Archive(BMessage* data, bool deep) const override;
	// Posts MSG_STORE_ARCHIVE and agrees to close.
	bool QuitRequested() override;
	// kMsgSendArchive: PostArchive(); kMsgActivateWindow: Activate(); the rest to BWindow.
	void MessageReceived(BMessage* message) override;
	// Posts MSG_STORE_ARCHIVE with the current archive to the receiver. Window thread, or
	// with the window locked.
	void PostArchive() const;

	uint32 SmartFlags() const { return flags; }

protected:
	// Reaches the receiver: the handler's looper with the handler as target, the application
	// for a null handler, nobody for a handler that was in no looper.
	void PostToReceiver(BMessage* message) const;

	BMessenger handler;   // empty when the handler was in no looper; the application for null
	void* owner;          // not owned, never dereferenced: the owner's identity for this window
	uint32 flags;

private:
	void SetReceiver(BHandler* receiver);
};
