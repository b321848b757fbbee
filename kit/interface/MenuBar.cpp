// BMenuBar: the row's drawing, the press that opens a title's menu (tracked in a thread of the
// bar, "menu bar"), and the window shortcuts of every item in the bar's tree.
#include "kit/interface/MenuBar.h"

#include "kit/app/Message.h"
#include "kit/interface/ControlLook.h"
#include "kit/interface/MenuItem.h"
#include "kit/interface/MenuTracker.h"
#include "kit/interface/Window.h"
#include "kit/kernel/OS.h"
#include "kit/kernel/ThreadSetup.h"

namespace {

// A window shortcut of a menu item: "item" (pointer) names it, checked before use.
constexpr uint32 kMsgMenuShortcut = '_KMS';
constexpr bigtime_t kLockStep = 10000;

}  // namespace

BMenuBar::BMenuBar(BRect frame, const char* name, uint32 resizingMode, menu_layout layout,
	bool resizeToFit)
	: BMenu(name, layout), fResizeToFit(resizeToFit)
{
	MoveTo(frame.LeftTop());
	ResizeTo(frame.Width(), frame.Height());
	SetResizingMode(resizingMode);
}

BMenuBar::~BMenuBar()
{
	JoinTracking();
}

void BMenuBar::AttachedToWindow()
{
	BMenu::AttachedToWindow();
	if (fResizeToFit) {
		float width = 0;
		float height = 0;
		GetPreferredSize(&width, &height);
		constexpr uint32 kHorizontalRules = 0xf0f0;
		if ((ResizingMode() & kHorizontalRules) == B_FOLLOW_LEFT_RIGHT) {
			BRect parent = Parent() != nullptr ? Parent()->Bounds() : Window()->Bounds();
			width = parent.right - Frame().left;
		} else if (fLayout == B_ITEMS_IN_ROW) {
			width = Frame().Width();
		}
		ResizeTo(width, height);
	}
	RegisterAllShortcuts(this, true);
}

void BMenuBar::DetachedFromWindow()
{
	JoinTracking();
	RegisterAllShortcuts(this, false);
}

void BMenuBar::Draw(BRect updateRect)
{
	LayoutItems();
	rgb_color base = ui_color(B_MENU_BACKGROUND_COLOR);
	SetHighColor(base);
	FillRect(updateRect);
	for (BMenuItem* item : fItems) {
		if (item->Frame().Intersects(updateRect))
			item->Draw();
	}
	BRect bounds = Bounds();
	SetHighColor(kit::ControlLook::ShadowColor(base));
	StrokeLine(BPoint(bounds.left, bounds.bottom), BPoint(bounds.right, bounds.bottom));
}

float BMenuBar::MenuMinWidth(BMenuItem*)
{
	return 0;
}

// Tracking

void BMenuBar::MouseDown(BPoint where)
{
	if (fTracker != nullptr) {
		ForwardToTracker(B_MOUSE_DOWN, where);
		return;
	}
	BMenuItem* item = ItemAt(IndexAt(where));
	if (item == nullptr || !item->IsEnabled())
		return;
	// Without fTracker the last session is past its use of our lock: joining is quick.
	JoinTracking();
	for (BMenuItem* title : fItems) {
		BMenu* submenu = title->Submenu();
		float minWidth = MenuMinWidth(title);
		if (submenu != nullptr && submenu->fMinWidth != minWidth) {
			submenu->fMinWidth = minWidth;
			submenu->InvalidateLayout();
		}
	}
	fSession = std::make_unique<kit::MenuTracker>(false);
	fSession->StartBar(this, IndexOf(item));
	fTracker = fSession.get();
	fLooper = Window();
	fTracking = true;
	fThread = std::thread([this] { Track(); });
}

void BMenuBar::Track()
{
	kit::SetUpCurrentThread("menu bar", B_DISPLAY_PRIORITY);
	kit::MenuTracker* session = fSession.get();
	BMenuItem* item = session->Run();
	// The item is invoked with the window locked: marks and the field's label change here.
	while (fLooper->LockWithTimeout(kLockStep) != B_OK) {
		if (session->IsCancelled())
			return;   // the bar is going; JoinTracking cleans up
	}
	if (item != nullptr)
		item->Invoke();
	SelectItemAt(-1);
	fTracker = nullptr;
	fTracking = false;
	fLooper->Unlock();
}

void BMenuBar::JoinTracking()
{
	if (fSession != nullptr)
		fSession->Cancel();
	if (fThread.joinable())
		fThread.join();
	fSession.reset();
	fTracker = nullptr;
	fTracking = false;
	fLooper = nullptr;
}

// Shortcuts

void BMenuBar::MessageReceived(BMessage* message)
{
	if (message->what != kMsgMenuShortcut) {
		BMenu::MessageReceived(message);
		return;
	}
	void* pointer = nullptr;
	message->FindPointer("item", &pointer);
	// Trusted only once found in this bar's tree: the item may have been deleted since.
	auto* item = static_cast<BMenuItem*>(pointer);
	if (item != nullptr && HoldsItem(this, item) && item->IsEnabled())
		item->Invoke();
}

bool BMenuBar::HoldsItem(const BMenu* menu, const BMenuItem* item) const
{
	for (BMenuItem* candidate : menu->fItems) {
		if (candidate == item)
			return true;
		if (candidate->Submenu() != nullptr && HoldsItem(candidate->Submenu(), item))
			return true;
	}
	return false;
}

void BMenuBar::RegisterShortcuts(BMenuItem* item, bool add)
{
	BWindow* window = Window();
	if (window == nullptr)
		return;
	uint32 modifiers = 0;
	char shortcut = item->Shortcut(&modifiers);
	if (shortcut != 0) {
		uint32 key = uint8(shortcut);
		modifiers &= B_SHIFT_KEY | B_OPTION_KEY;
		if (add) {
			auto* message = new BMessage(kMsgMenuShortcut);   // owned by the window
			message->AddPointer("item", item);
			window->AddShortcut(key, modifiers, message, this);
		} else {
			// FIXME: removes any shortcut on the same keys, even one another item set later.
			window->RemoveShortcut(key, modifiers);
		}
	}
	if (item->Submenu() != nullptr)
		RegisterAllShortcuts(item->Submenu(), add);
}

void BMenuBar::RegisterAllShortcuts(BMenu* menu, bool add)
{
	for (BMenuItem* item : menu->fItems)
		RegisterShortcuts(item, add);
}
