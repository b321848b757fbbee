// kit::HeadlessDisplay: the display seam without a screen. Windows live in memory: each keeps
// the pixels presented to it, its frame, title, limits and visibility. Tests drive it from
// their own thread: the Inject* calls build DisplayEvents and hand them to the window's
// listener (the same path the X11 backend's events take), and the readers return what the
// window presented. Every call is thread-safe.
//
// Like a window manager, it clamps frames that the "user" sets (InjectFrame) to the window's
// size limits; frames set by the program through SetFrame are taken as given.
//
// Drags (HeadlessDrag.cpp): while one runs, injected moves go to the drag instead of the
// windows, and the release goes to the drag's source window and then drops. The window under a screen
// point is the injected window when it holds the point, else the newest shown one.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "kit/display/Display.h"

namespace kit {

class HeadlessDisplay : public Display {
public:
	// A screen of `width` x `height` pixels at the origin.
	explicit HeadlessDisplay(int32 width = 1280, int32 height = 1024);
	~HeadlessDisplay() override;

	BRect ScreenFrame() const override;
	std::vector<BRect> MonitorFrames() override;
	// Test side: a layout of monitors inside the screen, the primary first (as a window
	// manager would see them). Empty: one monitor, the whole screen.
	void SetMonitorFrames(std::vector<BRect> frames);
	// The desktop's own colour (SetUserDesktopColor), or the test colour while one is set.
	rgb_color DesktopColorAt(BPoint screenWhere) const override;
	void SetDesktopColor(rgb_color color) override;
	void RestoreDesktopColor() override;
	// Test side: the colour the user's desktop has (what a desktop program set), and whether
	// a test colour covers it now.
	void SetUserDesktopColor(rgb_color color);
	bool ShowsTestDesktopColor() const;

	status_t CreateWindow(const DisplayWindowSpec& spec, DisplayListener* listener,
		DisplayWindowId* id) override;
	void DestroyWindow(DisplayWindowId id) override;
	void SetTitle(DisplayWindowId id, const char* title) override;
	void SetFrame(DisplayWindowId id, BRect frame) override;
	void SetSizeLimits(DisplayWindowId id, BRect limits) override;
	void Show(DisplayWindowId id) override;
	void Hide(DisplayWindowId id) override;
	void Minimize(DisplayWindowId id, bool minimize) override;
	void Activate(DisplayWindowId id) override;
	void Present(DisplayWindowId id, const PixelBuffer& pixels, const BRect* rects,
		int32 count) override;
	void Sync() override;
	status_t GetMouse(BPoint* screenWhere, uint32* buttons) override;
	void Beep() override;
	status_t StartDrag(const DragSpec& spec, std::unique_ptr<DragListener> listener) override;

	// Test side: events. Positions are window content coordinates. Each call delivers its
	// event(s) to the window's listener before returning; B_BAD_VALUE for an unknown window.
	status_t InjectMouseDown(DisplayWindowId id, BPoint where, uint32 buttons,
		uint32 modifiers = 0, bigtime_t when = -1);
	status_t InjectMouseUp(DisplayWindowId id, BPoint where, uint32 modifiers = 0,
		bigtime_t when = -1);
	status_t InjectMouseMoved(DisplayWindowId id, BPoint where, uint32 modifiers = 0);
	status_t InjectWheel(DisplayWindowId id, BPoint where, float dx, float dy);
	// A key press and release: `bytes` the UTF-8 character, `key` the raw code.
	status_t InjectKey(DisplayWindowId id, const char* bytes, uint32 modifiers = 0,
		int32 key = 0);
	// The user moved or resized the window: the frame is clamped to its size limits first.
	status_t InjectFrame(DisplayWindowId id, BRect frame);
	status_t InjectClose(DisplayWindowId id);
	// The screen connection went away: every window hears DisplayLost.
	void InjectDisplayLost();
	// Delivers an arbitrary event (its `window` field picks the listener).
	status_t Inject(const DisplayEvent& event);

	// Test side: state. Ids in creation order.
	std::vector<DisplayWindowId> Windows() const;
	// The first window with this title, or kNoDisplayWindow.
	DisplayWindowId FindWindow(const char* title) const;
	BRect Frame(DisplayWindowId id) const;
	std::string Title(DisplayWindowId id) const;
	DisplayWindowSpec Spec(DisplayWindowId id) const;   // as created, with later changes
	bool IsShown(DisplayWindowId id) const;
	bool IsMinimized(DisplayWindowId id) const;
	DisplayWindowId ActiveWindow() const;
	int32 BeepCount() const;

	// The presented pixel at window coordinates (x, y), as a B_RGB32 word; 0 outside.
	uint32 PixelAt(DisplayWindowId id, int32 x, int32 y) const;
	rgb_color ColorAt(DisplayWindowId id, int32 x, int32 y) const;
	// A copy of everything presented to the window, rows packed; width and height set.
	std::vector<uint32> Pixels(DisplayWindowId id, int32* width, int32* height) const;
	// How many Present calls the window had, and the rectangles of the last one.
	int32 PresentCount(DisplayWindowId id) const;
	std::vector<BRect> LastPresentedRects(DisplayWindowId id) const;
	// Writes the presented pixels as a PNG file.
	status_t SavePng(DisplayWindowId id, const char* path) const;

	// Test side: drags. What the running drag shows, and where (screen coordinates; an
	// invalid rectangle when no drag runs).
	bool IsDragging() const;
	DragSpec CurrentDrag() const;
	BRect DragFrame() const;

private:
	struct Window {
		DisplayWindowSpec spec;
		DisplayListener* listener = nullptr;   // not owned
		bool shown = false;
		bool minimized = false;
		int32 width = 0;
		int32 height = 0;
		std::vector<uint32> pixels;
		int32 presentCount = 0;
		std::vector<BRect> lastRects;
	};

	const Window* Find(DisplayWindowId id) const;   // fMutex held
	Window* Find(DisplayWindowId id);
	static void ResizePixels(Window& window);
	void Deliver(DisplayEvent event);
	status_t InjectMouse(DisplayEventType type, DisplayWindowId id, BPoint where,
		uint32 buttons, uint32 modifiers, bigtime_t when);
	// HeadlessDrag.cpp. Each takes fDragMutex itself.
	struct Drag {
		DragSpec spec;
		std::unique_ptr<DragListener> listener;
	};
	bool Dragging() const;
	// Readdresses a release to the drag's source window, as the pointer grab would.
	void DragSourceRelease(DisplayEvent* event) const;
	void DragPointer(DisplayWindowId id, bool released, uint32 modifiers);
	// Cancels the drag (if `source` is set, only a drag started from that window).
	void CancelDrag(DisplayWindowId source = kNoDisplayWindow);
	DragPosition PositionLocked(DisplayWindowId preferred, uint32 modifiers) const;

	const BRect fScreen;
	mutable std::mutex fMutex;
	// Held while a listener runs, so DestroyWindow never returns under a running listener.
	std::mutex fDeliverMutex;
	std::map<DisplayWindowId, Window> fWindows;   // guarded by fMutex
	DisplayWindowId fNextId = 1;                  // guarded by fMutex
	DisplayWindowId fActive = kNoDisplayWindow;   // guarded by fMutex
	rgb_color fDesktop = make_color(51, 102, 152);  // guarded by fMutex
	std::optional<rgb_color> fTestDesktop;        // guarded by fMutex
	std::vector<BRect> fMonitors;                 // guarded by fMutex
	BPoint fMouse;                                // screen; guarded by fMutex
	uint32 fButtons = 0;                          // guarded by fMutex
	int32 fBeeps = 0;                             // guarded by fMutex
	// Held while a drag listener runs; taken before fMutex, never inside it.
	std::mutex fDragMutex;
	std::unique_ptr<Drag> fDrag;                  // guarded by fMutex
};

}  // namespace kit
