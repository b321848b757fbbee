// kit::Display: the seam between the kit's windows and a screen. Two backends implement it:
// X11 (kit/display/x11, the only code that includes Xlib) and headless (kit/display/headless,
// windows in memory, for tests). BWindow and BScreen talk to the screen only through it.
//
// Threads: every call may come from any thread (window loopers, the application); a backend
// serialises them itself and never calls back into the caller's locks. Events reach the
// window's DisplayListener on the backend's own thread (X11: the display thread; headless: the
// thread that injects them); a listener must not block: it posts to its window's looper.
//
// Coordinates: the content area of a window, in screen pixels, as a BRect with inclusive
// edges (a frame 0..384 wide is 385 pixels). Event positions are in window content pixels.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kit/support/GraphicsDefs.h"
#include "kit/support/Point.h"
#include "kit/support/Rect.h"
#include "kit/support/SupportDefs.h"

namespace kit {

// 32-bit pixels, bytes blue, green, red, alpha (B_RGB32), rows `bytesPerRow` apart. Not owned.
struct PixelBuffer {
	uint32* bits = nullptr;
	int32 width = 0;
	int32 height = 0;
	int32 bytesPerRow = 0;
};

using DisplayWindowId = int32;
inline constexpr DisplayWindowId kNoDisplayWindow = -1;

enum class DisplayEventType {
	MouseDown,
	MouseUp,
	MouseMoved,
	MouseWheel,
	KeyDown,
	KeyUp,
	FrameChanged,      // moved or resized by the user or the window manager
	CloseRequested,    // the window manager's close button
	Activated,         // focus gained or lost (`active`)
	Minimized,         // iconified or restored (`minimized`)
	DisplayLost,       // the connection to the screen is gone; the application should quit
	DataDropped,       // another program dropped data on the window (`dropped`, `bytes`)
};

// What another program dropped (X11: through XDND): text in UTF-8, or a colour as four bytes
// red, green, blue, alpha.
enum class DroppedData { Text, Color };

struct DisplayEvent {
	DisplayEventType type = DisplayEventType::MouseMoved;
	DisplayWindowId window = kNoDisplayWindow;
	bigtime_t when = 0;          // system_time() of the event
	BPoint where;                // window content coordinates
	BPoint screenWhere;
	uint32 buttons = 0;          // B_PRIMARY_MOUSE_BUTTON (1) | SECONDARY (2) | TERTIARY (4)
	uint32 modifiers = 0;        // B_SHIFT_KEY, B_CONTROL_KEY, ... as in InterfaceDefs.h
	float wheelX = 0;
	float wheelY = 0;            // positive: towards the user (scroll down)
	std::string bytes;           // key events: the character in UTF-8 (may be empty)
	int32 key = 0;               // key events: the backend's raw key code
	BRect frame;                 // FrameChanged: the new content frame, screen coordinates
	bool active = false;         // Activated
	bool minimized = false;      // Minimized
	DroppedData dropped = DroppedData::Text;   // DataDropped; `bytes` holds the data and
	                                           // `screenWhere` the drop point
};

class DisplayListener {
public:
	virtual ~DisplayListener() = default;
	virtual void DisplayEventArrived(const DisplayEvent& event) = 0;
};

// The kit window behind a display window: its looper's team, port and handler token. Drags
// read it to find where a drop goes, in this process or another one. Unset (team < 0) for
// windows that are not the kit's.
struct DisplayWindowOwner {
	int32 team = -1;
	int32 port = -1;
	int32 token = -1;

	bool IsSet() const { return team > 0 && port > 0; }
	bool operator==(const DisplayWindowOwner& other) const
	{
		return team == other.team && port == other.port && token == other.token;
	}
};

// What a window asks of the screen when it is created; later changes have their own calls.
struct DisplayWindowSpec {
	BRect frame;                  // content area, screen coordinates
	std::string title;            // UTF-8
	bool bordered = true;         // false: no title bar or border (B_NO_BORDER_WINDOW_LOOK)
	bool modal = false;           // an alert: above its application's other windows
	bool floating = false;        // stays above normal windows
	// A widget on the desktop: below normal windows, on every workspace, in no taskbar or
	// pager (X11: EWMH hints).
	bool desktop = false;
	// Pixels equal to B_TRANSPARENT_MAGIC_RGBA32 show what is behind the window, and clicks
	// on them reach it (X11: the window's shape follows them, or under a compositing manager
	// its alpha does and its input shape follows them).
	bool seeThrough = false;
	bool resizable = true;
	// A menu: placed and stacked by the program alone, never decorated or focused by a window
	// manager (X11: override-redirect), and while shown it takes the keyboard, so the keys of
	// an open menu reach it whichever window had the focus.
	bool popUp = false;
	BRect sizeLimits{0, 0, 16384, 16384};   // min width, min height, max width, max height
	DisplayWindowOwner owner;     // published for drags (X11: a property on the window)
};

// A drag: what follows the pointer until the buttons are released. Either an outline of
// `width` x `height` pixels or, when `image` is not empty, that many B_RGB32 pixels (rows
// packed; alpha below 128 is see-through). `offset` is the pointer's place in it.
struct DragSpec {
	DisplayWindowId source = kNoDisplayWindow;   // the window whose button press it continues
	int32 width = 0;
	int32 height = 0;
	BPoint offset;
	std::vector<uint32> image;
	// What the drag offers to programs that are not the kit's, when it is dropped on one
	// (X11: through XDND): plain text (UTF-8; empty: none) and a colour.
	std::string text;
	bool offersColor = false;
	rgb_color color{0, 0, 0, 255};
};

// The selections that programs share text through (X11: CLIPBOARD, and PRIMARY, which holds
// the text last selected and is pasted with the middle button).
enum class Selection { Clipboard, Primary };

// Where a drag is: the pointer and the kit window under it (this process's or another's;
// unset over the bare desktop or a foreign window).
struct DragPosition {
	BPoint screenWhere;
	DisplayWindowOwner over;
	// Over the bare desktop: the root window, or a window of the desktop's own.
	bool overDesktop = false;
	uint32 buttons = 0;
	uint32 modifiers = 0;
};

// The kit's side of a drag, called on the backend's thread (as DisplayListener is); it must
// not block.
class DragListener {
public:
	virtual ~DragListener() = default;
	virtual void DragMoved(const DragPosition& position) = 0;
	// The last call. `dropped`: the buttons were released at `position`; otherwise the drag
	// was cancelled (Escape, its source window went away, another drag began).
	virtual void DragEnded(const DragPosition& position, bool dropped) = 0;
};

// What a backend has sent to the screen so far: the rectangles of pixels and their bytes (four
// a pixel, whether they travel on the connection or through shared memory). For benchmarks;
// a backend that does not count reports zeros.
struct DisplayTraffic {
	uint64 rects = 0;
	uint64 pixelBytes = 0;
	uint64 shapes = 0;   // shapes of see-through windows sent
};

class Display {
public:
	virtual ~Display() = default;

	// The process's display, opened on first use: the X server of $DISPLAY. Null when none is
	// reachable (callers report it; Kez exits with a clear line). Thread-safe.
	static Display* Default();
	// Replaces the process's display (tests install a headless one). Takes ownership.
	static void SetDefault(std::unique_ptr<Display> display);

	virtual BRect ScreenFrame() const = 0;
	// The connected monitors (X: the RandR outputs), in screen coordinates, the primary one
	// first; never empty. A backend that knows no monitors answers the whole screen.
	virtual std::vector<BRect> MonitorFrames() { return {ScreenFrame()}; }
	// The desktop's colour: the solid background the desktop shows (X11: the pixel under
	// `screenWhere` of the background pixmap a desktop publishes as _XROOTPMAP_ID, black
	// when none does), or the colour SetDesktopColor put there for a test until
	// RestoreDesktopColor. DesktopColor() asks at the screen's centre.
	rgb_color DesktopColor() const;
	virtual rgb_color DesktopColorAt(BPoint screenWhere) const = 0;
	// Paints the screen's background in `color` for a while (X11: the root window's own
	// background, which shows wherever no desktop window covers it). Never lasting: nothing
	// the desktop stores changes, and a new session shows the user's background again.
	virtual void SetDesktopColor(rgb_color color) = 0;
	// Ends SetDesktopColor: the root window gets back the desktop's own background.
	virtual void RestoreDesktopColor() = 0;

	// Windows. `listener` (not owned) must stay valid until DestroyWindow returns.
	virtual status_t CreateWindow(const DisplayWindowSpec& spec, DisplayListener* listener,
		DisplayWindowId* id) = 0;
	virtual void DestroyWindow(DisplayWindowId id) = 0;
	virtual void SetTitle(DisplayWindowId id, const char* title) = 0;
	virtual void SetFrame(DisplayWindowId id, BRect frame) = 0;
	virtual void SetSizeLimits(DisplayWindowId id, BRect limits) = 0;
	virtual void Show(DisplayWindowId id) = 0;
	virtual void Hide(DisplayWindowId id) = 0;
	virtual void Minimize(DisplayWindowId id, bool minimize) = 0;
	virtual void Activate(DisplayWindowId id) = 0;

	// Copies `count` rectangles (window content coordinates, inclusive edges) of `pixels`,
	// the window's backing buffer, to the screen. The backend copies what it needs before
	// returning and keeps no pointer into `pixels`; nothing outside these rectangles is sent
	// (and a backend may leave out what the screen shows already).
	virtual void Present(DisplayWindowId id, const PixelBuffer& pixels, const BRect* rects,
		int32 count) = 0;
	// Returns once everything presented so far has reached the screen.
	virtual void Sync() = 0;
	// Counted from the backend's start; Sync first to include everything presented.
	virtual DisplayTraffic Traffic() const { return {}; }

	virtual status_t GetMouse(BPoint* screenWhere, uint32* buttons) = 0;
	virtual void Beep() = 0;

	// Starts a drag that follows the pointer (grabbing it) until the buttons are released,
	// reporting to `listener`, which the display owns and deletes after DragEnded. A drag
	// still running is cancelled first. B_UNSUPPORTED from backends without drags.
	virtual status_t StartDrag(const DragSpec& spec, std::unique_ptr<DragListener> listener)
	{
		(void)spec;
		(void)listener;
		return B_UNSUPPORTED;
	}

	// Makes this process the holder of `which`, with `text` (UTF-8), for every program until
	// another one takes it. The base keeps it in memory (a process of its own, as headless).
	virtual void SetSelectionText(Selection which, const std::string& text);
	// The text `which` holds, this process's own or asked of the program that holds it,
	// waiting at most `timeout`. B_OK with the text; B_TIMED_OUT when the holder does not
	// answer in time; B_ERROR when nobody holds text. Never call it on the display's thread.
	virtual status_t GetSelectionText(Selection which, std::string* text, bigtime_t timeout);

private:
	std::mutex fSelectionLock;
	std::string fSelections[2];   // guarded by fSelectionLock; in memory only (the base)
};

}  // namespace kit
