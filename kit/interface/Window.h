// BWindow: a looper with its own thread (started by the first Show()) that owns a tree of
// views, a backing buffer they draw into, and a window on the display. Display events arrive
// on the display's thread and are posted to the window as the platform's messages
// (B_MOUSE_DOWN, B_KEY_DOWN, B_WINDOW_RESIZED, ...); the window thread routes them to its
// views. Drawing reaches the display as damaged rectangles when the last lock is released,
// at Flush/Sync, and after each message.
//
// The frame is the content area in screen coordinates with inclusive edges: a frame of width
// 384 is 385 pixels wide. Sizes are kept within 0..16384 pixels a side and the size limits.
// Files: Window.cpp (life, state, showing), WindowEvents.cpp (display events and routing),
// WindowDrawing.cpp (backing buffer, updates, presenting), WindowArchive.cpp, WindowDrag.cpp
// (drags passing over and drops).
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kit/app/Looper.h"
#include "kit/app/Messenger.h"
#include "kit/display/Display.h"
#include "kit/interface/InterfaceDefs.h"
#include "kit/interface/Region.h"
#include "kit/interface/ViewHost.h"

class BButton;
class BView;

namespace kit {
class WindowPrivate;
}

class BWindow : public BLooper, public kit::ViewHost {
public:
	BWindow(BRect frame, const char* title, window_type type, uint32 flags,
		uint32 workspace = B_CURRENT_WORKSPACE);
	BWindow(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
		uint32 workspace = B_CURRENT_WORKSPACE);
	// Restores what Archive wrote; unknown looks and feels fall back to titled and normal,
	// bad sizes are clamped. Deep archives bring their views back ("_views").
	explicit BWindow(BMessage* archive);
	// Deletes the views and the display window. Windows are deleted by Quit(), not directly.
	~BWindow() override;

	// Writes "_frame", "_title", "_wlook", "_wfeel", "_flags", "_wspace", "_sizel" (four
	// floats: min width, max width, min height, max height), "_pulse" and, deep, "_views".
	status_t Archive(BMessage* into, bool deep = true) const override;
	static BArchivable* Instantiate(BMessage* archive);

	// Closes the display window and ends the looper (see BLooper::Quit).
	void Quit() override;
	void DispatchMessage(BMessage* message, BHandler* handler) override;
	void MessageReceived(BMessage* message) override;

	// Hooks, in the window thread.
	virtual void FrameMoved(BPoint newPosition);
	virtual void FrameResized(float newWidth, float newHeight);
	virtual void WindowActivated(bool active);
	// Iconifies (true) or restores the window; before the first Show it is remembered.
	virtual void Minimize(bool minimize);

	// Showing nests like BView's: the window starts hidden; the first Show also starts the
	// looper's thread. Call them with the window locked, or (first Show) from its creator.
	virtual void Show();
	virtual void Hide();
	bool IsHidden() const { return fShowLevel > 0; }
	bool IsMinimized() const { return fMinimized; }
	void Activate(bool active = true);
	bool IsActive() const { return fActive; }

	BRect Frame() const { return fFrame; }
	BRect Bounds() const;
	const char* Title() const { return fTitle.c_str(); }
	void SetTitle(const char* title);
	window_look Look() const { return fLook; }
	window_feel Feel() const { return fFeel; }
	uint32 Flags() const { return fFlags; }
	window_type Type() const;
	status_t SetLook(window_look look);
	status_t SetFeel(window_feel feel);
	status_t SetFlags(uint32 flags);
	uint32 Workspaces() const { return fWorkspaces; }
	void SetWorkspaces(uint32 workspaces) { fWorkspaces = workspaces; }

	// Limits on the frame's Width() and Height(); the frame is brought inside them.
	void SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight);
	void GetSizeLimits(float* minWidth, float* maxWidth, float* minHeight,
		float* maxHeight) const;
	void MoveTo(BPoint where);
	void MoveTo(float x, float y) { MoveTo(BPoint(x, y)); }
	void MoveBy(float dx, float dy);
	// Width and height as BRect measures them (a width of 384 is 385 pixels).
	void ResizeTo(float width, float height);
	void ResizeBy(float dx, float dy);
	// Brings the window onto a connected monitor when no monitor holds it whole: moved the
	// least onto the one it overlaps most (or the nearest), shrunk to fit within the size
	// limits. A window that is already on a monitor stays where it is.
	void MoveOnScreen();

	// The views. AddChild takes ownership of `child` (deleted with the window unless removed
	// first); RemoveChild gives it back to the caller.
	void AddChild(BView* child, BView* before = nullptr);
	bool RemoveChild(BView* child);
	int32 CountChildren() const;
	BView* ChildAt(int32 index) const;
	BView* FindView(const char* name) const;
	BView* FindView(BPoint point) const;   // window coordinates
	BView* CurrentFocus() const { return fFocus; }
	// The button that Enter invokes when the focus view does not use Enter itself; null for
	// none. Not owned; cleared when the button leaves the window.
	void SetDefaultButton(BButton* button);
	BButton* DefaultButton() const { return fDefaultButton; }

	// Ctrl (the command key) plus `key`, with the other `modifiers` (shift, option) as given,
	// sends `message` (the window takes ownership) to `target` (null: the window).
	void AddShortcut(uint32 key, uint32 modifiers, BMessage* message);
	void AddShortcut(uint32 key, uint32 modifiers, BMessage* message, BHandler* target);
	void RemoveShortcut(uint32 key, uint32 modifiers);
	bool HasShortcut(uint32 key, uint32 modifiers);

	// How often views with B_PULSE_NEEDED get Pulse(), in microseconds (default 500 000;
	// 0 stops it).
	void SetPulseRate(bigtime_t rate);
	bigtime_t PulseRate() const { return fPulseRate; }

	// While disabled, nothing is drawn by updates nor presented; enabling catches up.
	void DisableUpdates();
	void EnableUpdates();
	// Runs a pending update now (in the window thread).
	void UpdateIfNeeded();
	bool NeedsUpdate() const { return !fPendingUpdate.IsEmpty(); }
	// Presents the damage now; Sync also waits until the display has it.
	void Flush() const;
	void Sync() const;

	BPoint ConvertToScreen(BPoint point) const { return point + fFrame.LeftTop(); }
	BRect ConvertToScreen(BRect rect) const { return rect.OffsetByCopy(fFrame.LeftTop()); }
	BPoint ConvertFromScreen(BPoint point) const { return point - fFrame.LeftTop(); }
	BRect ConvertFromScreen(BRect rect) const { return rect.OffsetByCopy(-fFrame.LeftTop()); }

	// The display window, or kNoDisplayWindow before the first Show or without a display.
	kit::DisplayWindowId DisplayWindow() const { return fDisplayWindow; }

	// kit::ViewHost, for the views.
	kit::PixelBuffer HostPixels() override;
	void HostDamaged(BRect rect) override;
	void HostInvalidate(BRect rect) override;
	BLooper* HostLooper() override { return this; }
	BWindow* HostWindow() override { return this; }
	BPoint HostScreenOrigin() override { return fFrame.LeftTop(); }
	void HostViewRemoved(BView* view) override;
	void HostPulseNeeded() override;

protected:
	void LastUnlocking() override;
	// A menu's window: shown without the window manager (no frame, no focus stealing) and
	// given the keyboard while it is up. Set before the first Show.
	void SetPopUp(bool popUp) { fPopUp = popUp; }

private:
	friend class kit::WindowPrivate;
	class Listener;
	struct Shortcut;

	void Init(BRect frame, const char* title, window_look look, window_feel feel,
		uint32 flags);
	void RestoreViews(BMessage* archive);
	// State changes from the program (tell the display) and from the display (do not).
	void SetFrame(BRect frame, bool fromDisplay);
	BRect SaneFrame(BRect frame) const;
	void ReportFrame();
	bool EnsureDisplayWindow();
	kit::DisplayWindowSpec MakeSpec() const;
	// Events (WindowEvents.cpp).
	void DispatchMouse(BMessage* message);
	void MouseDownMessage(BMessage* message, BPoint where);
	void MouseMovedMessage(BMessage* message, BPoint where);
	void MouseUpMessage(BMessage* message, BPoint where);
	void DispatchKey(BMessage* message);
	bool HandleShortcut(BMessage* message);
	void DispatchDisplayState(BMessage* message);
	// Drags over the window and drops on it (WindowDrag.cpp).
	void DispatchDrag(BMessage* message);
	void DispatchDrop(BMessage* message);
	void Pulse();
	// Drawing (WindowDrawing.cpp).
	void ResizeBuffer();
	void RunUpdate();
	void Present();
	void PostUpdate();

	std::string fTitle;
	window_look fLook = B_TITLED_WINDOW_LOOK;
	window_feel fFeel = B_NORMAL_WINDOW_FEEL;
	uint32 fFlags = 0;
	bool fPopUp = false;
	uint32 fWorkspaces = B_CURRENT_WORKSPACE;
	BRect fFrame;
	BRect fSizeLimits{0, 0, 16384, 16384};   // min width, min height, max width, max height
	BPoint fReportedPosition;                // what FrameMoved/FrameResized last said
	BPoint fReportedSize;

	std::unique_ptr<BView> fTopView;
	BView* fFocus = nullptr;                 // not owned
	BButton* fDefaultButton = nullptr;       // not owned
	BView* fMouseView = nullptr;             // the view under the pointer; not owned
	BView* fGrabView = nullptr;              // got the mouse down; not owned
	bool fGrabInside = false;
	BView* fDragView = nullptr;              // under a drag passing over; not owned
	bigtime_t fLastClickTime = 0;
	BPoint fLastClickWhere;
	uint32 fLastClickButtons = 0;
	int32 fClicks = 0;

	int32 fShowLevel = 1;
	bool fMinimized = false;
	bool fActive = false;
	kit::Display* fDisplay = nullptr;        // not owned; the process's display
	kit::DisplayWindowId fDisplayWindow = kit::kNoDisplayWindow;
	std::unique_ptr<Listener> fListener;

	std::vector<uint32> fPixels;             // the backing buffer
	int32 fPixelWidth = 0;
	int32 fPixelHeight = 0;
	BRegion fDamage;                         // window pixels drawn, not yet presented
	// Damage as it comes, joined into fDamage at once before anyone reads it: a refresh
	// damages many small rectangles, and keeping the region canonical at each would sort
	// them all again every time.
	std::vector<clipping_rect> fNewDamage;
	void JoinDamage();
	BRegion fPendingUpdate;                  // window pixels to redraw
	bool fUpdatePosted = false;
	int32 fUpdatesDisabled = 0;

	std::vector<Shortcut> fShortcuts;
	bigtime_t fPulseRate = 500000;
	int32 fPulseTimer = -1;
	bool fPulseWanted = false;
};

namespace kit {
// The views' and the application's access to window internals.
class WindowPrivate {
public:
	static void SetFocus(BWindow& window, BView* view);
	// The newest pointer position (screen) and buttons the window has heard of.
	static void PointerState(BWindow& window, BPoint* screen, uint32* buttons);
	// Every window of the process, in creation order (application thread; see
	// BApplication::WindowAt for the rules).
	static std::vector<BWindow*> AllWindows();
	// Messengers to them, made while none of them can be deleted.
	static std::vector<BMessenger> WindowMessengers();
	// The window thread's timers, for kit views that act while a button is held.
	static LoopSources& Sources(BWindow& window);
};

// Quits every window of the process, each in its own thread, and waits until none is left
// and the threads of those that quit themselves meanwhile (a window quitting may quit others)
// have ended, or until `timeout` has passed; true when all are gone. Not from a window's
// thread; a caller holding a lock the windows may need gives it up first.
bool QuitAllWindows(bigtime_t timeout);
}  // namespace kit
