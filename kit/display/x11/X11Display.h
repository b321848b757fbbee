// X11Display: the display seam on an X server. A display thread owns the connection: every
// Xlib call happens there. Callers on other threads queue commands and wake it through a
// pipe; Present copies pixels into the backend's own image memory under the lock, notes what
// of them differs from what was there, and leaves sending that to the display thread.
// Exposes are served from that memory.
//
// Files: X11Display.cpp (the calls of the seam), X11DisplayLoop.cpp (the thread and its poll
// loop), X11Events.cpp (the event dispatch table), X11Present.cpp (image memory and damage),
// X11Drag.cpp (drags), X11Transfer.cpp (data to and from other programs), X11Compositor.cpp
// (following the compositing manager).
//
// When the server goes away every window is told (DisplayLost) and the thread stays to serve
// the remaining calls without touching X, so the application can quit normally.
#pragma once

#include <X11/Xlib.h>

#include <array>
#include <atomic>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "kit/display/Display.h"
#include "kit/display/x11/DamageList.h"
#include "kit/display/x11/MappedPixels.h"
#include "kit/display/x11/X11Drag.h"
#include "kit/display/x11/X11Atoms.h"
#include "kit/display/x11/X11Connection.h"
#include "kit/display/x11/X11TransferAtoms.h"
#include "kit/display/x11/XdndSource.h"
#include "kit/display/x11/XdndTarget.h"
#include "kit/storage/FileDescriptor.h"

namespace kit {

class X11Window;

class X11Display : public Display {
public:
	// Connects to `name` (null: $DISPLAY) and starts the display thread; null when the server
	// cannot be reached.
	static std::unique_ptr<X11Display> Open(const char* name);
	// Ends the display thread and closes the connection. Windows must be destroyed first.
	~X11Display() override;

	BRect ScreenFrame() const override;
	// Asks the server each time (RandR 1.5 monitors): outputs come and go while Kez runs.
	std::vector<BRect> MonitorFrames() override;
	// Read from the server once per point and remembered until the desktop publishes another
	// background (charts ask at every sample).
	rgb_color DesktopColorAt(BPoint screenWhere) const override;
	void SetDesktopColor(rgb_color color) override;
	void RestoreDesktopColor() override;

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
	DisplayTraffic Traffic() const override;

	status_t GetMouse(BPoint* screenWhere, uint32* buttons) override;
	void Beep() override;
	status_t StartDrag(const DragSpec& spec, std::unique_ptr<DragListener> listener) override;
	void SetSelectionText(Selection which, const std::string& text) override;
	status_t GetSelectionText(Selection which, std::string* text, bigtime_t timeout) override;

	// Whether windows are sent through shared memory (XShm) rather than XPutImage.
	bool UsesSharedMemory() const { return fUseShm; }
	// The X window of `id` (None before it exists); for tests that read the server back.
	Window XidForTesting(DisplayWindowId id);
	// How many pixels of `id` the backend holds besides its X image; for tests of memory.
	size_t OwnCopyForTesting(DisplayWindowId id);

private:
	enum class WakeReason : char { Commands, Damage, Stop };
	using Command = std::function<void()>;

	// What callers and the display thread share about a window: the pixels presented to it,
	// what the server shows or will once `damage` is sent, and the base that only changed
	// pixels are sent against. That is the window's X image itself (`image`, lent by the
	// display thread while its layout is the buffers'), so the pixels are not held twice; a
	// copy of their own (`pixels`) serves only while there is no such image, or the server
	// may be reading it, or the window is shaped (the shape is read from the copy).
	struct WindowPixels {
		MappedPixels pixels;
		uint32* image = nullptr;    // rows imageStride pixels apart
		int32 imageStride = 0;
		bool imageFree = false;     // nobody but Present writes or reads it meanwhile
		int32 width = 0;
		int32 height = 0;
		DamageList damage;

		// Takes a copy of the image before it may not be written (or goes away).
		void KeepOwnCopy();
	};

	explicit X11Display(std::unique_ptr<X11Connection> connection);

	// X11Display.cpp: queueing.
	void Post(Command command);
	void PostToWindow(DisplayWindowId id, std::function<void(X11Window&)> action);
	// Runs `command` on the display thread and returns when it is done. Without
	// `evenWhenLost` it is skipped once the connection is lost.
	void Call(bool evenWhenLost, const Command& command);
	void Wake(WakeReason reason);
	bool OnDisplayThread() const;

	// X11DisplayLoop.cpp: the display thread.
	void Start();
	void Loop();
	void RunCommands();
	void DrainEvents();
	void WaitForActivity();
	void LoseConnection();
	bool Connected() const;

	// X11Events.cpp: the dispatch table.
	using EventHandler = void (X11Display::*)(XEvent&);
	static const std::array<EventHandler, LASTEvent> kEventHandlers;
	void Dispatch(XEvent& event);
	void Deliver(X11Window& window, DisplayEvent& event);
	X11Window* WindowOf(Window xid);
	void OnButtonPress(XEvent& event);
	void OnButtonRelease(XEvent& event);
	void OnMotion(XEvent& event);
	void OnCrossing(XEvent& event);
	void OnKey(XEvent& event);
	void OnExpose(XEvent& event);
	void OnConfigure(XEvent& event);
	void OnFocus(XEvent& event);
	void OnProperty(XEvent& event);
	void OnClientMessage(XEvent& event);
	void OnMapping(XEvent& event);
	void OnRootProperty(XPropertyEvent& event);
	void WatchCompositor();
	void OnCompositorChange(XEvent& event);

	// X11Desktop.cpp: the desktop's background, on the display thread.
	Pixmap DesktopPixmap();
	rgb_color ReadDesktopColor(int x, int y);
	unsigned long PixelOf(rgb_color color) const;
	rgb_color ColorOf(unsigned long pixel) const;

	// X11Display.cpp: open menus take the keyboard, the newest one first.
	void PopUpShown(X11Window& window, bool shown);
	void GrabForPopUps();

	// X11Drag.cpp: the running drag takes the pointer (true: the event is used up).
	bool DragMotion(XEvent& event);
	void DragRelease(XEvent& event);
	bool DragKey(XEvent& event);
	void CancelDragFrom(DisplayWindowId source);

	// X11Transfer.cpp: data to and from other programs: XDND drops both ways and the
	// selections, all through one unmapped transfer window.
	class TransferWire;
	using FetchAnswer = std::shared_ptr<std::promise<std::pair<status_t, std::string>>>;
	// A request for a selection another program holds, and who waits for its answer.
	struct SelectionFetch {
		std::vector<FetchAnswer> waiting;
		bool triedString = false;   // UTF8_STRING was refused; STRING was asked for
		bigtime_t deadline = 0;
	};
	void StartTransfers();
	void MakeXdndAware(Window xid);
	bool TransferMessage(XClientMessageEvent& message);
	void OnSelectionNotify(XEvent& event);
	void OnSelectionRequest(XEvent& event);
	void OnSelectionClear(XEvent& event);
	void FetchSelection(Selection which, FetchAnswer answer, bigtime_t timeout);
	void SelectionArrived(Selection which, const XSelectionEvent& event);
	void AnswerFetch(Selection which, status_t status, const std::string& text);
	Atom SelectionAtom(Selection which) const;
	Atom SelectionProperty(Selection which) const;
	bigtime_t TransferDeadline() const;
	void ExpireTransfers();

	// X11Present.cpp: image memory and sending damage.
	void AddDamage(DisplayWindowId id, const PixelRect& rect);
	void SendDamage();
	void SendWindowDamage(X11Window& window, int32 width, int32 height);
	// Lends the window's image to Present again (the server has read it) or not.
	void SetImageFree(DisplayWindowId id, bool free);
	void FillOutsideImage(X11Window& window, const PixelRect& exposed);
	void OnShmCompletion(XEvent& event);
	void SyncAll();

	// Fixed at Open.
	std::unique_ptr<X11Connection> fConnection;
	FileDescriptor fWakeRead;
	FileDescriptor fWakeWrite;
	X11Atoms fAtoms;
	bool fUseShm = false;
	bool fHasMonitors = false;   // the server speaks RandR 1.5
	int fShmCompletionType = -1;
	int fCompositorNotifyType = -1;   // XFixes: the compositing manager's selection changed

	mutable std::mutex fLock;
	std::deque<Command> fCommands;                        // guarded by fLock
	std::map<DisplayWindowId, WindowPixels> fPixels;      // guarded by fLock
	std::set<DisplayWindowId> fDirty;                     // guarded by fLock
	DisplayWindowId fNextId = 1;                          // guarded by fLock
	BRect fScreenFrame;                                   // guarded by fLock
	std::optional<rgb_color> fTestDesktop;                // guarded by fLock
	// Desktop colours read, by screen point; cleared when _XROOTPMAP_ID changes.
	mutable std::map<std::pair<int, int>, rgb_color> fDesktopColors;   // guarded by fLock
	bool fStopping = false;                               // guarded by fLock
	DisplayTraffic fTraffic;                              // guarded by fLock
	std::string fSelectionTexts[2];                       // guarded by fLock; ours to offer

	// Display thread only.
	std::thread fThread;
	std::atomic<std::thread::id> fThreadId{};           // set by the thread itself
	XIM fInputMethod = nullptr;
	GC fGC = nullptr;
	bool fLostHandled = false;
	std::map<DisplayWindowId, std::unique_ptr<X11Window>> fWindows;
	std::unordered_map<Window, X11Window*> fByXid;         // links into fWindows
	X11TransferAtoms fTransferAtoms;
	Window fTransferWindow = None;
	std::unique_ptr<XdndTarget::Wire> fTransferWire;
	std::unique_ptr<XdndTarget> fXdndTarget;
	std::unique_ptr<SelectionFetch> fFetches[2];
	// Serves the data of the last drag that offered some until its target is done with it;
	// the running drag (below) links to it, so it goes after it.
	std::unique_ptr<XdndSource> fXdndSource;
	std::vector<Window> fPopUps;                           // shown menus, oldest first
	bool fKeyboardGrabbed = false;
	bool fPointerGrabbed = false;
	bool fCompositing = false;   // a compositing manager owns the screen's selection
	// Last, so it goes first: ending a drag tells its listener while the rest still stands.
	std::unique_ptr<X11Drag> fDrag;
};

}  // namespace kit
