// ShelfWindow: one replicant on the desktop, in a window of its own: no border, below normal
// windows, on every workspace, out of taskbars and pagers, and see-through where the
// replicant leaves its background out (a transparent chart). The window has the replicant's
// size and follows it when the replicant resizes itself (a chart's resizer); the replicant's
// handle moves the window, and the application hears of each new place or size
// (kMsgReplicantChanged). "Remove replicant" on the handle's menu asks the application to
// remove it (kMsgReplicantRemoved); "About", when the replicant does not answer it itself,
// reaches Kez.
//
// Threads: its own looper. The application reads Snapshot() from its thread, with the window
// locked.
#pragma once

#include "kit/app/Message.h"
#include "kit/interface/Window.h"

class ShelfWindow : public BWindow {
public:
	enum : uint32 {
		// To the application: "id" (int32), the replicant to remove.
		kMsgReplicantRemoved = 'shRm',
		// To the application: "id" (int32), a replicant whose place, size or settings
		// changed (the window's moves and sizes; a chart's own notices use it too).
		kMsgReplicantChanged = 'shCh',
	};

	// The message that tells the application replicant `id` changed.
	static BMessage ChangedNotice(int32 id);

	// Takes ownership of `replicant`, placed at the window's left-top; `frame` is the
	// window's content frame. `id` names the replicant to the application.
	ShelfWindow(BView* replicant, BRect frame, int32 id);

	int32 Id() const { return fId; }
	// The replicant's archive and the window's frame as they are now. Lock the window first.
	status_t Snapshot(BMessage* archive, BRect* frame) const;

	void DispatchMessage(BMessage* message, BHandler* handler) override;
	void FrameMoved(BPoint position) override;
	void FrameResized(float width, float height) override;
	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;

private:
	void FollowReplicantSize();
	void TellChanged();

	BView* fReplicant;   // owned by the window (its child)
	const int32 fId;
};
