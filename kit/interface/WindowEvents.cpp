// BWindow: display events in, hooks out. The listener half runs on the display's thread and
// only posts; the rest runs in the window thread: mouse messages go to the view under the
// pointer (or the view that got the mouse down, until every button is up) with "where" in
// that view's coordinates and "clicks" counted here; keys go to shortcuts, then the focus view.
#include <cctype>
#include <cmath>
#include <cstring>

#include "kit/app/Application.h"
#include "kit/app/Delivery.h"
#include "kit/app/Looper.h"
#include "kit/app/Message.h"
#include "kit/app/Messenger.h"
#include "kit/interface/Button.h"
#include "kit/interface/DragSession.h"
#include "kit/interface/ForeignDrop.h"
#include "kit/interface/TextViewClipboard.h"
#include "kit/interface/View.h"
#include "kit/interface/Window.h"
#include "kit/interface/WindowListener.h"
#include "kit/interface/WindowShortcut.h"

namespace {

// A second press within this time and distance of the first, with the same buttons, is a
// double click (a third, a triple click ...).
constexpr bigtime_t kClickInterval = 500000;
constexpr float kClickDistance = 4;

constexpr uint32 kComparedModifiers = B_SHIFT_KEY | B_OPTION_KEY;

// The marker a listener puts on frame messages: the display already has this frame.
constexpr const char* kFromDisplay = "_kit:display";

uint32 WhatOfMouse(kit::DisplayEventType type)
{
	switch (type) {
		case kit::DisplayEventType::MouseDown:
			return B_MOUSE_DOWN;
		case kit::DisplayEventType::MouseUp:
			return B_MOUSE_UP;
		default:
			return B_MOUSE_MOVED;
	}
}

void ReplacePoint(BMessage* message, const char* name, BPoint point)
{
	if (message->ReplacePoint(name, point) != B_OK)
		message->AddPoint(name, point);
}

// The letter of a key pressed with Ctrl: some keyboards report the control character.
uint32 ShortcutKey(const char* bytes)
{
	if (bytes == nullptr || bytes[0] == '\0')
		return 0;
	uint8 byte = uint8(bytes[0]);
	if (byte >= 1 && byte <= 26)
		byte = uint8('a' + byte - 1);
	return uint32(std::tolower(byte));
}

}  // namespace

// The listener (display thread)

void BWindow::Listener::Post(BMessage* message)
{
	// A full queue drops the event: a stalled window must not stall the display.
	fWindow->PostMessage(message);
}

bool BWindow::Listener::PointerState(BPoint* screen, uint32* buttons)
{
	std::lock_guard<std::mutex> guard(fMutex);
	*screen = fScreenWhere;
	*buttons = fButtons;
	return fKnown;
}

void BWindow::Listener::DisplayEventArrived(const kit::DisplayEvent& event)
{
	using Type = kit::DisplayEventType;
	BMessage message;
	switch (event.type) {
		case Type::MouseDown:
		case Type::MouseUp:
		case Type::MouseMoved: {
			{
				std::lock_guard<std::mutex> guard(fMutex);
				fScreenWhere = event.screenWhere;
				fButtons = event.buttons;
				fKnown = true;
			}
			message.what = WhatOfMouse(event.type);
			message.AddInt64("when", event.when);
			message.AddPoint("where", event.where);
			message.AddPoint("screen_where", event.screenWhere);
			message.AddInt32("buttons", int32(event.buttons));
			message.AddInt32("modifiers", int32(event.modifiers));
			break;
		}
		case Type::MouseWheel:
			message.what = B_MOUSE_WHEEL_CHANGED;
			message.AddInt64("when", event.when);
			message.AddPoint("where", event.where);
			message.AddFloat("be:wheel_delta_x", event.wheelX);
			message.AddFloat("be:wheel_delta_y", event.wheelY);
			break;
		case Type::KeyDown:
		case Type::KeyUp:
			message.what = event.type == Type::KeyDown ? B_KEY_DOWN : B_KEY_UP;
			message.AddInt64("when", event.when);
			message.AddString("bytes", event.bytes);
			message.AddInt8("byte", int8(event.bytes.empty() ? 0 : event.bytes[0]));
			message.AddInt32("key", event.key);
			message.AddInt32("raw_char", event.bytes.empty() ? 0 : uint8(event.bytes[0]));
			message.AddInt32("modifiers", int32(event.modifiers));
			break;
		case Type::FrameChanged:
			message.what = B_WINDOW_RESIZED;
			message.AddRect("frame", event.frame);
			message.AddFloat("width", event.frame.Width());
			message.AddFloat("height", event.frame.Height());
			message.AddBool(kFromDisplay, true);
			break;
		case Type::CloseRequested:
			message.what = B_QUIT_REQUESTED;
			break;
		case Type::Activated:
			message.what = B_WINDOW_ACTIVATED;
			message.AddBool("active", event.active);
			break;
		case Type::Minimized:
			message.what = B_MINIMIZE;
			message.AddBool("minimize", event.minimized);
			message.AddBool(kFromDisplay, true);
			break;
		case Type::DisplayLost:
			message.what = kMsgDisplayLost;
			break;
		case Type::DataDropped:
			// Posting would clear the drop marks; the window's own address keeps them.
			(void)kit::Deliver(kit::LooperPrivate::AddressOf(fWindow),
				kit::ForeignDropMessage(event.dropped, event.bytes, event.screenWhere), 0);
			return;
	}
	Post(&message);
}

// Dispatching (window thread, locked)

void BWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (handler != this) {
		BLooper::DispatchMessage(message, handler);
		return;
	}
	if (message->WasDropped()) {
		DispatchDrop(message);
		return;
	}
	switch (message->what) {
		case kit::kMsgDragMoved:
			DispatchDrag(message);
			break;
		case B_MOUSE_DOWN:
		case B_MOUSE_UP:
		case B_MOUSE_MOVED:
			DispatchMouse(message);
			break;
		case B_MOUSE_WHEEL_CHANGED: {
			BPoint where;
			message->FindPoint("where", &where);
			BView* view = kit::ViewPrivate::ViewAt(*fTopView, where);
			if (view != nullptr && view != fTopView.get())
				BLooper::DispatchMessage(message, view);
			break;
		}
		case B_KEY_DOWN:
		case B_KEY_UP:
			DispatchKey(message);
			break;
		case B_WINDOW_RESIZED:
		case B_WINDOW_MOVED:
		case B_WINDOW_ACTIVATED:
		case B_MINIMIZE:
		case kMsgDisplayLost:
		case kMsgWindowUpdate:
			DispatchDisplayState(message);
			break;
		default:
			BLooper::DispatchMessage(message, handler);
			break;
	}
}

void BWindow::MessageReceived(BMessage* message)
{
	// An Edit menu's commands act on the text with the focus (a dropped colour is no paste).
	if (!message->WasDropped() && kit::HandleEditCommand(fFocus, message->what))
		return;
	BLooper::MessageReceived(message);
}

void BWindow::DispatchDisplayState(BMessage* message)
{
	switch (message->what) {
		case B_WINDOW_RESIZED:
		case B_WINDOW_MOVED: {
			BRect frame;
			if (message->HasBool(kFromDisplay) && message->FindRect("frame", &frame) == B_OK)
				SetFrame(frame, true);
			ReportFrame();
			break;
		}
		case B_WINDOW_ACTIVATED: {
			bool active = false;
			message->FindBool("active", &active);
			if (active == fActive)
				break;
			fActive = active;
			WindowActivated(active);
			kit::ViewPrivate::ForEach(*fTopView, [active](BView& view) {
				view.WindowActivated(active);
			});
			break;
		}
		case B_MINIMIZE: {
			bool minimize = false;
			message->FindBool("minimize", &minimize);
			if (message->HasBool(kFromDisplay))
				fMinimized = minimize;
			else
				Minimize(minimize);
			break;
		}
		case kMsgDisplayLost:
			if (be_app != nullptr)
				be_app->PostMessage(B_QUIT_REQUESTED);
			break;
		case kMsgWindowUpdate:
			RunUpdate();
			break;
	}
}

// Mouse

void BWindow::DispatchMouse(BMessage* message)
{
	BPoint where;
	if (message->FindPoint("where", &where) != B_OK)
		return;
	if (message->what == B_MOUSE_DOWN)
		MouseDownMessage(message, where);
	else if (message->what == B_MOUSE_UP)
		MouseUpMessage(message, where);
	else
		MouseMovedMessage(message, where);
}

void BWindow::MouseDownMessage(BMessage* message, BPoint where)
{
	int32 buttons = 0;
	bigtime_t when = 0;
	message->FindInt32("buttons", &buttons);
	message->FindInt64("when", &when);
	BPoint moved = where - fLastClickWhere;
	bool again = fClicks > 0 && uint32(buttons) == fLastClickButtons
		&& when - fLastClickTime <= kClickInterval
		&& std::hypot(moved.x, moved.y) <= kClickDistance;
	fClicks = again ? fClicks + 1 : 1;
	fLastClickTime = when;
	fLastClickWhere = where;
	fLastClickButtons = uint32(buttons);
	message->RemoveName("clicks");
	message->AddInt32("clicks", fClicks);

	BView* view = kit::ViewPrivate::ViewAt(*fTopView, where);
	if (view == nullptr)
		return;
	fGrabView = view;
	fGrabInside = true;
	BPoint local = where - kit::ViewPrivate::HostOffset(*view);
	ReplacePoint(message, "where", local);
	view->MouseDown(local);
}

void BWindow::MouseUpMessage(BMessage* message, BPoint where)
{
	int32 buttons = 0;
	message->FindInt32("buttons", &buttons);
	BView* view = fGrabView != nullptr ? fGrabView : kit::ViewPrivate::ViewAt(*fTopView, where);
	if (buttons == 0)
		fGrabView = nullptr;
	if (view == nullptr)
		return;
	BPoint local = where - kit::ViewPrivate::HostOffset(*view);
	ReplacePoint(message, "where", local);
	view->MouseUp(local);
}

// Transit codes: a grabbing view hears about the pointer leaving and coming back; otherwise
// the view left gets B_EXITED_VIEW and the one entered B_ENTERED_VIEW.
void BWindow::MouseMovedMessage(BMessage* message, BPoint where)
{
	BView* under = kit::ViewPrivate::ViewAt(*fTopView, where);
	if (fGrabView != nullptr) {
		BView* view = fGrabView;
		bool inside = kit::ViewPrivate::VisibleHostRect(*view).Contains(where);
		uint32 transit = inside ? (fGrabInside ? B_INSIDE_VIEW : B_ENTERED_VIEW)
			: (fGrabInside ? B_EXITED_VIEW : B_OUTSIDE_VIEW);
		fGrabInside = inside;
		fMouseView = under;
		BPoint local = where - kit::ViewPrivate::HostOffset(*view);
		ReplacePoint(message, "where", local);
		view->MouseMoved(local, transit, nullptr);
		return;
	}
	BView* last = fMouseView;
	fMouseView = under;
	if (last != nullptr && last != under)
		last->MouseMoved(where - kit::ViewPrivate::HostOffset(*last), B_EXITED_VIEW, nullptr);
	// The exit hook may have removed `under`.
	if (fMouseView != under || under == nullptr)
		return;
	BPoint local = where - kit::ViewPrivate::HostOffset(*under);
	ReplacePoint(message, "where", local);
	under->MouseMoved(local, last == under ? B_INSIDE_VIEW : B_ENTERED_VIEW, nullptr);
}

// Keys

void BWindow::DispatchKey(BMessage* message)
{
	if (message->what == B_KEY_DOWN && HandleShortcut(message))
		return;
	const char* bytes = nullptr;
	if (message->FindString("bytes", &bytes) != B_OK || bytes == nullptr)
		bytes = "";
	int32 length = int32(strlen(bytes));
	if (message->what == B_KEY_DOWN && fDefaultButton != nullptr && length == 1
		&& bytes[0] == B_ENTER && !kit::ViewUsesEnter(fFocus)) {
		fDefaultButton->KeyDown(bytes, length);
		return;
	}
	// A modifier alone (Shift, Ctrl) types nothing; the hooks promise one character.
	if (fFocus == nullptr || length == 0)
		return;
	if (message->what == B_KEY_DOWN)
		fFocus->KeyDown(bytes, length);
	else
		fFocus->KeyUp(bytes, length);
}

bool BWindow::HandleShortcut(BMessage* message)
{
	int32 modifiers = 0;
	message->FindInt32("modifiers", &modifiers);
	if ((uint32(modifiers) & B_COMMAND_KEY) == 0)
		return false;
	const char* bytes = nullptr;
	message->FindString("bytes", &bytes);
	uint32 key = ShortcutKey(bytes);
	uint32 compared = uint32(modifiers) & kComparedModifiers;
	for (const Shortcut& shortcut : fShortcuts) {
		if (shortcut.key != key || shortcut.modifiers != compared)
			continue;
		BMessage copy(*shortcut.message);
		copy.AddInt64("when", system_time());
		if (shortcut.target == nullptr)
			PostMessage(&copy);
		else
			BMessenger(shortcut.target).SendMessage(&copy);
		return true;
	}
	// The platform's standing shortcuts: close the window, quit the application.
	if (key == 'w' && compared == 0 && (fFlags & B_NOT_CLOSABLE) == 0) {
		PostMessage(B_QUIT_REQUESTED);
		return true;
	}
	if (key == 'q' && compared == 0 && be_app != nullptr) {
		be_app->PostMessage(B_QUIT_REQUESTED);
		return true;
	}
	return false;
}

void BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message)
{
	AddShortcut(key, modifiers, message, nullptr);
}

void BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message, BHandler* target)
{
	if (message == nullptr)
		return;
	std::unique_ptr<BMessage> owned(message);
	RemoveShortcut(key, modifiers);
	Shortcut shortcut;
	shortcut.key = uint32(std::tolower(int(key & 0xff)));
	shortcut.modifiers = modifiers & kComparedModifiers;
	shortcut.message = std::move(owned);
	shortcut.target = target;
	fShortcuts.push_back(std::move(shortcut));
}

void BWindow::RemoveShortcut(uint32 key, uint32 modifiers)
{
	uint32 lower = uint32(std::tolower(int(key & 0xff)));
	std::erase_if(fShortcuts, [&](const Shortcut& shortcut) {
		return shortcut.key == lower && shortcut.modifiers == (modifiers & kComparedModifiers);
	});
}

bool BWindow::HasShortcut(uint32 key, uint32 modifiers)
{
	uint32 lower = uint32(std::tolower(int(key & 0xff)));
	for (const Shortcut& shortcut : fShortcuts) {
		if (shortcut.key == lower && shortcut.modifiers == (modifiers & kComparedModifiers))
			return true;
	}
	return false;
}
