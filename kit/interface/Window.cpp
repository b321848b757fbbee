// BWindow: construction and destruction, the window list, showing and hiding, frame and size
// limits, title, look and feel, views, shortcuts' storage, pulse and quitting. Runs in the
// window thread, or in another thread holding the window's lock (the creator before Show).
#include "kit/interface/Window.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>

#include "kit/app/Application.h"
#include "kit/app/LooperThreads.h"
#include "kit/app/Message.h"
#include "kit/interface/Button.h"
#include "kit/interface/ScreenPlacement.h"
#include "kit/interface/View.h"
#include "kit/interface/WindowListener.h"
#include "kit/interface/WindowShortcut.h"

namespace {

constexpr float kMaxSide = 16384;

std::mutex sWindowsMutex;
std::vector<BWindow*> sWindows;   // guarded by sWindowsMutex
std::condition_variable sWindowGone;
uint64 sWindowsGone = 0;   // guarded by sWindowsMutex

float SaneNumber(float value, float low, float high)
{
	if (!std::isfinite(value))
		return low;
	return std::clamp(value, low, high);
}

window_look LookOfType(window_type type)
{
	switch (type) {
		case B_MODAL_WINDOW:
			return B_MODAL_WINDOW_LOOK;
		case B_DOCUMENT_WINDOW:
			return B_DOCUMENT_WINDOW_LOOK;
		case B_BORDERED_WINDOW:
			return B_BORDERED_WINDOW_LOOK;
		case B_FLOATING_WINDOW:
			return B_FLOATING_WINDOW_LOOK;
		default:
			return B_TITLED_WINDOW_LOOK;
	}
}

window_feel FeelOfType(window_type type)
{
	switch (type) {
		case B_MODAL_WINDOW:
			return B_MODAL_APP_WINDOW_FEEL;
		case B_FLOATING_WINDOW:
			return B_FLOATING_APP_WINDOW_FEEL;
		default:
			return B_NORMAL_WINDOW_FEEL;
	}
}

}  // namespace

BWindow::BWindow(BRect frame, const char* title, window_type type, uint32 flags, uint32 workspace)
	: BLooper(title)
{
	fWorkspaces = workspace;
	Init(frame, title, LookOfType(type), FeelOfType(type), flags);
}

BWindow::BWindow(BRect frame, const char* title, window_look look, window_feel feel,
	uint32 flags, uint32 workspace)
	: BLooper(title)
{
	fWorkspaces = workspace;
	Init(frame, title, look, feel, flags);
}

void BWindow::Init(BRect frame, const char* title, window_look look, window_feel feel,
	uint32 flags)
{
	fTitle = title != nullptr ? title : "";
	fLook = look;
	fFeel = feel;
	fFlags = flags;
	fFrame = SaneFrame(frame);
	fReportedPosition = fFrame.LeftTop();
	fReportedSize = BPoint(fFrame.Width(), fFrame.Height());
	fListener = std::make_unique<Listener>(this);
	fDisplay = kit::Display::Default();
	ResizeBuffer();
	fTopView.reset(kit::ViewPrivate::MakeTopView(Bounds(), "top view"));
	// Nothing may paint over the see-through pixels the buffer starts with.
	if ((flags & B_SEE_THROUGH_WINDOW) != 0)
		fTopView->SetViewColor(B_TRANSPARENT_COLOR);
	kit::ViewPrivate::AttachTo(*fTopView, this);
	fPulseTimer = Sources().AddTimer(0, [this] { Pulse(); });
	HostInvalidate(Bounds());
	std::lock_guard<std::mutex> guard(sWindowsMutex);
	sWindows.push_back(this);
}

BWindow::~BWindow()
{
	{
		std::lock_guard<std::mutex> guard(sWindowsMutex);
		std::erase(sWindows, this);
		sWindowsGone++;
	}
	sWindowGone.notify_all();
	// No display event may reach a half-destroyed window.
	if (fDisplay != nullptr && fDisplayWindow != kit::kNoDisplayWindow)
		fDisplay->DestroyWindow(fDisplayWindow);
	fDisplayWindow = kit::kNoDisplayWindow;
	if (fTopView != nullptr)
		kit::ViewPrivate::DetachFromHost(*fTopView);
	fTopView.reset();
}

void BWindow::Quit()
{
	if (!IsLocked() && !Lock())
		return;
	if (fDisplay != nullptr && fDisplayWindow != kit::kNoDisplayWindow)
		fDisplay->Hide(fDisplayWindow);
	if ((fFlags & B_QUIT_ON_WINDOW_CLOSE) != 0 && be_app != nullptr)
		be_app->PostMessage(B_QUIT_REQUESTED);
	BLooper::Quit();
}

// Showing

kit::DisplayWindowSpec BWindow::MakeSpec() const
{
	kit::DisplayWindowSpec spec;
	spec.frame = fFrame;
	spec.title = fTitle;
	spec.bordered = fLook != B_NO_BORDER_WINDOW_LOOK;
	spec.modal = fFeel == B_MODAL_APP_WINDOW_FEEL || fFeel == B_MODAL_SUBSET_WINDOW_FEEL
		|| fFeel == B_MODAL_ALL_WINDOW_FEEL;
	spec.floating = fFeel == B_FLOATING_APP_WINDOW_FEEL || fFeel == B_FLOATING_SUBSET_WINDOW_FEEL
		|| fFeel == B_FLOATING_ALL_WINDOW_FEEL;
	spec.desktop = fFeel == B_DESKTOP_WINDOW_FEEL;
	spec.seeThrough = (fFlags & B_SEE_THROUGH_WINDOW) != 0;
	spec.resizable = (fFlags & B_NOT_RESIZABLE) == 0;
	spec.popUp = fPopUp;
	spec.sizeLimits = fSizeLimits;
	// Drags find the window by this address, also from other processes.
	kit::Address address = kit::LooperPrivate::AddressOf(this);
	spec.owner = kit::DisplayWindowOwner{address.team, address.port, address.token};
	return spec;
}

bool BWindow::EnsureDisplayWindow()
{
	if (fDisplayWindow != kit::kNoDisplayWindow)
		return true;
	if (fDisplay == nullptr)
		fDisplay = kit::Display::Default();
	if (fDisplay == nullptr)
		return false;
	kit::DisplayWindowId id = kit::kNoDisplayWindow;
	if (fDisplay->CreateWindow(MakeSpec(), fListener.get(), &id) != B_OK)
		return false;
	fDisplayWindow = id;
	return true;
}

void BWindow::Show()
{
	bool running = Thread() >= 0;
	if (running && !Lock())
		return;
	if (fShowLevel > 0 && --fShowLevel == 0 && EnsureDisplayWindow()) {
		fDisplay->Show(fDisplayWindow);
		if (fMinimized)
			fDisplay->Minimize(fDisplayWindow, true);
		else if ((fFlags & B_AVOID_FOCUS) == 0)
			fDisplay->Activate(fDisplayWindow);
		// Whatever was drawn while hidden goes out with the first present.
		fDamage.Include(Bounds());
	}
	if (running)
		Unlock();
	else
		Run();
}

void BWindow::Hide()
{
	if (fShowLevel++ == 0 && fDisplay != nullptr && fDisplayWindow != kit::kNoDisplayWindow)
		fDisplay->Hide(fDisplayWindow);
}

void BWindow::Minimize(bool minimize)
{
	fMinimized = minimize;
	if (fDisplay != nullptr && fDisplayWindow != kit::kNoDisplayWindow && fShowLevel == 0)
		fDisplay->Minimize(fDisplayWindow, minimize);
}

void BWindow::Activate(bool active)
{
	if (!active || fShowLevel > 0)
		return;
	if (fMinimized)
		Minimize(false);
	if (fDisplay != nullptr && fDisplayWindow != kit::kNoDisplayWindow)
		fDisplay->Activate(fDisplayWindow);
}

// State

BRect BWindow::Bounds() const
{
	return BRect(0, 0, fFrame.Width(), fFrame.Height());
}

void BWindow::SetTitle(const char* title)
{
	fTitle = title != nullptr ? title : "";
	SetName(fTitle.c_str());
	if (fDisplay != nullptr && fDisplayWindow != kit::kNoDisplayWindow)
		fDisplay->SetTitle(fDisplayWindow, fTitle.c_str());
}

window_type BWindow::Type() const
{
	if (fLook == B_TITLED_WINDOW_LOOK && fFeel == B_NORMAL_WINDOW_FEEL)
		return B_TITLED_WINDOW;
	if (fLook == B_DOCUMENT_WINDOW_LOOK && fFeel == B_NORMAL_WINDOW_FEEL)
		return B_DOCUMENT_WINDOW;
	if (fLook == B_MODAL_WINDOW_LOOK && fFeel == B_MODAL_APP_WINDOW_FEEL)
		return B_MODAL_WINDOW;
	if (fLook == B_FLOATING_WINDOW_LOOK && fFeel == B_FLOATING_APP_WINDOW_FEEL)
		return B_FLOATING_WINDOW;
	if (fLook == B_BORDERED_WINDOW_LOOK && fFeel == B_NORMAL_WINDOW_FEEL)
		return B_BORDERED_WINDOW;
	return B_UNTYPED_WINDOW;
}

// FIXME: a look or feel change after the display window exists is kept but not sent to it.
status_t BWindow::SetLook(window_look look)
{
	fLook = look;
	return B_OK;
}

status_t BWindow::SetFeel(window_feel feel)
{
	fFeel = feel;
	return B_OK;
}

status_t BWindow::SetFlags(uint32 flags)
{
	fFlags = flags;
	return B_OK;
}

void BWindow::SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight)
{
	minWidth = SaneNumber(minWidth, 0, kMaxSide);
	minHeight = SaneNumber(minHeight, 0, kMaxSide);
	maxWidth = std::max(SaneNumber(maxWidth, 0, kMaxSide), minWidth);
	maxHeight = std::max(SaneNumber(maxHeight, 0, kMaxSide), minHeight);
	fSizeLimits.Set(minWidth, minHeight, maxWidth, maxHeight);
	if (fDisplay != nullptr && fDisplayWindow != kit::kNoDisplayWindow)
		fDisplay->SetSizeLimits(fDisplayWindow, fSizeLimits);
	SetFrame(fFrame, false);
}

void BWindow::GetSizeLimits(float* minWidth, float* maxWidth, float* minHeight,
	float* maxHeight) const
{
	if (minWidth != nullptr)
		*minWidth = fSizeLimits.left;
	if (maxWidth != nullptr)
		*maxWidth = fSizeLimits.right;
	if (minHeight != nullptr)
		*minHeight = fSizeLimits.top;
	if (maxHeight != nullptr)
		*maxHeight = fSizeLimits.bottom;
}

// A frame from anywhere (the program, an archive, the display) inside the limits.
BRect BWindow::SaneFrame(BRect frame) const
{
	float left = SaneNumber(frame.left, -1e6f, 1e6f);
	float top = SaneNumber(frame.top, -1e6f, 1e6f);
	float width = SaneNumber(frame.right - frame.left, fSizeLimits.left, fSizeLimits.right);
	float height = SaneNumber(frame.bottom - frame.top, fSizeLimits.top, fSizeLimits.bottom);
	return BRect(left, top, left + width, top + height);
}

void BWindow::MoveTo(BPoint where)
{
	SetFrame(fFrame.OffsetToCopy(where), false);
}

void BWindow::MoveBy(float dx, float dy)
{
	SetFrame(fFrame.OffsetByCopy(dx, dy), false);
}

void BWindow::ResizeTo(float width, float height)
{
	SetFrame(BRect(fFrame.left, fFrame.top, fFrame.left + width, fFrame.top + height), false);
}

void BWindow::ResizeBy(float dx, float dy)
{
	ResizeTo(fFrame.Width() + dx, fFrame.Height() + dy);
}

void BWindow::MoveOnScreen()
{
	std::vector<BRect> monitors;
	if (kit::Display* display = kit::Display::Default())
		monitors = display->MonitorFrames();
	SetFrame(kit::FrameOnMonitors(fFrame, monitors, fSizeLimits.left, fSizeLimits.top), false);
}

void BWindow::SetFrame(BRect frame, bool fromDisplay)
{
	frame = SaneFrame(frame);
	if (frame == fFrame)
		return;
	bool resized = frame.Width() != fFrame.Width() || frame.Height() != fFrame.Height();
	fFrame = frame;
	if (!fromDisplay && fDisplay != nullptr && fDisplayWindow != kit::kNoDisplayWindow)
		fDisplay->SetFrame(fDisplayWindow, frame);
	if (resized) {
		ResizeBuffer();
		kit::ViewPrivate::SetHostFrame(*fTopView, Bounds());
		HostInvalidate(Bounds());
	}
	// The hooks run from the queue, as they would after the window manager's answer.
	BMessage message(resized ? B_WINDOW_RESIZED : B_WINDOW_MOVED);
	message.AddRect("frame", frame);
	PostMessage(&message);
}

// Tells the hooks about the frame, once per change.
void BWindow::ReportFrame()
{
	BPoint size(fFrame.Width(), fFrame.Height());
	if (fFrame.LeftTop() != fReportedPosition) {
		fReportedPosition = fFrame.LeftTop();
		FrameMoved(fReportedPosition);
	}
	if (size != fReportedSize) {
		fReportedSize = size;
		FrameResized(size.x, size.y);
	}
}

void BWindow::FrameMoved(BPoint)
{
}

void BWindow::FrameResized(float, float)
{
}

void BWindow::WindowActivated(bool)
{
}

// Views

void BWindow::AddChild(BView* child, BView* before)
{
	fTopView->AddChild(child, before);
}

bool BWindow::RemoveChild(BView* child)
{
	return fTopView->RemoveChild(child);
}

int32 BWindow::CountChildren() const
{
	return fTopView->CountChildren();
}

BView* BWindow::ChildAt(int32 index) const
{
	return fTopView->ChildAt(index);
}

BView* BWindow::FindView(const char* name) const
{
	for (int32 i = 0; i < fTopView->CountChildren(); i++) {
		if (BView* found = fTopView->ChildAt(i)->FindView(name))
			return found;
	}
	return nullptr;
}

BView* BWindow::FindView(BPoint point) const
{
	BView* view = kit::ViewPrivate::ViewAt(*fTopView, point);
	return view != fTopView.get() ? view : nullptr;
}

void BWindow::SetDefaultButton(BButton* button)
{
	if (button == fDefaultButton)
		return;
	if (fDefaultButton != nullptr)
		fDefaultButton->SetDefaultFlag(false);
	fDefaultButton = button;
	if (button != nullptr)
		button->SetDefaultFlag(true);
}

void BWindow::HostViewRemoved(BView* view)
{
	if (fFocus == view)
		fFocus = nullptr;
	if (fDefaultButton == view)
		fDefaultButton = nullptr;
	if (fMouseView == view)
		fMouseView = nullptr;
	if (fGrabView == view)
		fGrabView = nullptr;
	if (fDragView == view)
		fDragView = nullptr;
}

// Pulse

void BWindow::SetPulseRate(bigtime_t rate)
{
	fPulseRate = std::max<bigtime_t>(rate, 0);
	if (fPulseWanted)
		Sources().SetTimerPeriod(fPulseTimer, fPulseRate);
}

void BWindow::HostPulseNeeded()
{
	if (fPulseWanted)
		return;
	fPulseWanted = true;
	Sources().SetTimerPeriod(fPulseTimer, fPulseRate);
}

void BWindow::Pulse()
{
	bool wanted = false;
	kit::ViewPrivate::ForEach(*fTopView, [&wanted](BView& view) {
		if ((view.Flags() & B_PULSE_NEEDED) == 0)
			return;
		wanted = true;
		if (!view.IsHidden())
			view.Pulse();
	});
	// The views that pulsed are gone (a tab view put their page away): the window stops
	// waking for nothing until one is attached again (HostPulseNeeded).
	if (!wanted) {
		fPulseWanted = false;
		Sources().SetTimerPeriod(fPulseTimer, 0);
	}
}

namespace kit {

void WindowPrivate::SetFocus(BWindow& window, BView* view)
{
	window.fFocus = view;
}

LoopSources& WindowPrivate::Sources(BWindow& window)
{
	return window.Sources();
}

void WindowPrivate::PointerState(BWindow& window, BPoint* screen, uint32* buttons)
{
	if (!window.fListener->PointerState(screen, buttons) && window.fDisplay != nullptr)
		window.fDisplay->GetMouse(screen, buttons);
}

std::vector<BWindow*> WindowPrivate::AllWindows()
{
	std::lock_guard<std::mutex> guard(sWindowsMutex);
	return sWindows;
}

std::vector<BMessenger> WindowPrivate::WindowMessengers()
{
	std::lock_guard<std::mutex> guard(sWindowsMutex);
	std::vector<BMessenger> messengers;
	for (BWindow* window : sWindows)
		messengers.emplace_back(window);
	return messengers;
}

bool QuitAllWindows(bigtime_t timeout)
{
	const bigtime_t deadline = system_time() + std::max<bigtime_t>(timeout, 0);
	for (;;) {
		uint64 goneBefore;
		{
			std::lock_guard<std::mutex> guard(sWindowsMutex);
			goneBefore = sWindowsGone;
		}
		std::vector<BMessenger> windows = WindowPrivate::WindowMessengers();
		if (windows.empty())
			break;
		// Quit() joins the thread of each window quit here; one that fails the lock is
		// already on its way out, or was quit by another window meanwhile. A busy window is
		// waited for, but not past the deadline.
		for (const BMessenger& messenger : windows) {
			if (messenger.LockTargetWithTimeout(std::max<bigtime_t>(deadline - system_time(), 0))
				!= B_OK) {
				continue;
			}
			BLooper* looper = nullptr;
			messenger.Target(&looper);
			if (looper != nullptr)
				looper->Quit();
		}
		// Windows left are deleting themselves in their own threads: wait until one is gone.
		std::unique_lock<std::mutex> guard(sWindowsMutex);
		const bool changed = sWindowGone.wait_for(guard,
			std::chrono::microseconds(std::max<bigtime_t>(deadline - system_time(), 0)),
			[&] { return sWindows.empty() || sWindowsGone != goneBefore; });
		if (!changed)
			return false;
	}
	// Their threads may still be ending once the windows are gone from the list.
	return AwaitSelfEndedLoopers(std::max<bigtime_t>(deadline - system_time(), 0));
}

}  // namespace kit
