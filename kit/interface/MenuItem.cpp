// BMenuItem: state, invoking and drawing of one menu entry. Changes that show on screen redraw
// the item through its menu, which takes an open menu window's lock itself.
#include "kit/interface/MenuItem.h"

#include <cctype>

#include "kit/app/Message.h"
#include "kit/interface/ControlLook.h"
#include "kit/interface/Menu.h"
#include "kit/interface/MenuBar.h"
#include "kit/interface/Window.h"
#include "kit/kernel/OS.h"
#include "kit/support/Errors.h"

namespace {

// Column items: the check mark's column on the left, the arrow of a submenu on the right.
constexpr float kMarkColumn = 20;
constexpr float kArrowColumn = 16;
constexpr float kShortcutGap = 24;
constexpr float kColumnRightPad = 10;
constexpr float kColumnVerticalPad = 3;
// Row items (a menu bar's titles).
constexpr float kRowPad = 8;

}  // namespace

BMenuItem::BMenuItem(const char* label, BMessage* message, char shortcut, uint32 modifiers)
	: BInvoker(message, nullptr), fLabel(label != nullptr ? label : ""), fShortcut(shortcut),
	  fModifiers(modifiers)
{
}

BMenuItem::BMenuItem(BMenu* submenu, BMessage* message)
	: BInvoker(message, nullptr), fSubmenu(submenu)
{
	if (submenu == nullptr)
		return;
	fLabel = submenu->Name() != nullptr ? submenu->Name() : "";
	submenu->fSuperitem = this;
	submenu->UpdateSuperitemLabel();
}

BMenuItem::~BMenuItem()
{
	// Deleted while still in a menu: leave it rather than dangle in its list.
	if (fSuper != nullptr)
		fSuper->RemoveItem(this);
	if (fSubmenu != nullptr)
		fSubmenu->fSuperitem = nullptr;
}

void BMenuItem::SetLabel(const char* label)
{
	std::string text = label != nullptr ? label : "";
	if (text == fLabel)
		return;
	fLabel = std::move(text);
	if (fSuper != nullptr) {
		fSuper->InvalidateLayout();
		fSuper->InvalidateShown();
	}
}

void BMenuItem::SetEnabled(bool enabled)
{
	if (enabled == fEnabled)
		return;
	fEnabled = enabled;
	InvalidateItem();
}

bool BMenuItem::IsEnabled() const
{
	if (fSubmenu != nullptr)
		return fSubmenu->IsEnabled();
	if (!fEnabled)
		return false;
	return fSuper == nullptr || fSuper->IsEnabled();
}

void BMenuItem::SetMarked(bool marked)
{
	if (marked == fMarked)
		return;
	fMarked = marked;
	if (fSuper != nullptr)
		fSuper->ItemMarked(this);
	InvalidateItem();
}

void BMenuItem::SetShortcut(char shortcut, uint32 modifiers)
{
	if (shortcut == fShortcut && modifiers == fModifiers)
		return;
	BMenuBar* bar = fSuper != nullptr ? fSuper->RootBar() : nullptr;
	if (bar != nullptr)
		bar->RegisterShortcuts(this, false);
	fShortcut = shortcut;
	fModifiers = modifiers;
	if (bar != nullptr)
		bar->RegisterShortcuts(this, true);
	if (fSuper != nullptr) {
		fSuper->InvalidateLayout();
		fSuper->InvalidateShown();
	}
}

char BMenuItem::Shortcut(uint32* modifiers) const
{
	if (modifiers != nullptr)
		*modifiers = fModifiers;
	return fShortcut;
}

status_t BMenuItem::Invoke(BMessage* message)
{
	if (!IsEnabled())
		return B_ERROR;
	if (fSuper != nullptr && fSuper->IsRadioMode())
		SetMarked(true);
	BMessage* model = message != nullptr ? message : Message();
	if (model == nullptr)
		return B_BAD_VALUE;
	BMessage copy(*model);
	copy.AddInt64("when", system_time());
	copy.AddPointer("source", this);
	copy.AddInt32("index", fSuper != nullptr ? fSuper->IndexOf(this) : -1);
	if (Messenger().IsValid())
		return BInvoker::Invoke(&copy);
	// Untargeted items of a menu bar (or menu field) talk to its window, as the window's own
	// shortcuts do.
	BMenu* root = fSuper != nullptr ? fSuper->Root() : nullptr;
	BWindow* window = root != nullptr && dynamic_cast<BMenuBar*>(root) != nullptr
		? root->Window() : nullptr;
	if (window == nullptr)
		return B_BAD_PORT_ID;
	return BMessenger(window).SendMessage(&copy);
}

void BMenuItem::InvalidateItem()
{
	if (fSuper != nullptr)
		fSuper->InvalidateShown(fBounds);
}

std::string BMenuItem::ShortcutText() const
{
	if (fShortcut == 0)
		return "";
	std::string text = "Ctrl+";
	if ((fModifiers & B_OPTION_KEY) != 0)
		text += "Alt+";
	if ((fModifiers & B_SHIFT_KEY) != 0)
		text += "Shift+";
	text += char(std::toupper(uint8(fShortcut)));
	return text;
}

void BMenuItem::GetContentSize(float* width, float* height)
{
	if (fSuper == nullptr) {
		*width = 0;
		*height = 0;
		return;
	}
	*width = fSuper->StringWidth(fLabel.c_str());
	*height = kit::ControlLook::FontLineHeight(fSuper);
	if (fSuper->Layout() == B_ITEMS_IN_ROW) {
		*width += 2 * kRowPad;
		*height += 2 * kColumnVerticalPad;
		return;
	}
	*width += kMarkColumn + kColumnRightPad;
	std::string shortcut = ShortcutText();
	if (!shortcut.empty())
		*width += kShortcutGap + fSuper->StringWidth(shortcut.c_str());
	if (fSubmenu != nullptr)
		*width += kArrowColumn;
	*height += 2 * kColumnVerticalPad;
}

BPoint BMenuItem::ContentLocation() const
{
	float left = fSuper != nullptr && fSuper->Layout() == B_ITEMS_IN_ROW ? kRowPad : kMarkColumn;
	return BPoint(fBounds.left + left, fBounds.top);
}

void BMenuItem::Draw()
{
	if (fSuper == nullptr)
		return;
	bool highlighted = fSelected && IsEnabled();
	rgb_color background = highlighted ? ui_color(B_MENU_SELECTED_BACKGROUND_COLOR)
		: ui_color(B_MENU_BACKGROUND_COLOR);
	fSuper->SetHighColor(background);
	fSuper->FillRect(fBounds);
	if (highlighted && fSuper->Layout() == B_ITEMS_IN_ROW) {
		BRect frame = fBounds;
		kit::ControlLook::DrawFrame(fSuper, frame, ui_color(B_MENU_SELECTED_BORDER_COLOR));
	}
	if (fMarked && fSuper->Layout() != B_ITEMS_IN_ROW) {
		float side = 11;
		float top = fBounds.top + (fBounds.Height() - side) / 2;
		BRect mark(fBounds.left + 5, top, fBounds.left + 5 + side, top + side);
		kit::ControlLook::DrawCheckMark(fSuper, mark, IsEnabled());
	}
	DrawContent();
	if (fSuper->Layout() == B_ITEMS_IN_ROW)
		return;
	float right = fBounds.right - kColumnRightPad + 4;
	if (fSubmenu != nullptr) {
		BRect arrow(right - 9, fBounds.top, right, fBounds.bottom);
		kit::ControlLook::DrawArrow(fSuper, arrow, B_RIGHT_ARROW, IsEnabled());
		right -= kArrowColumn;
	}
	std::string shortcut = ShortcutText();
	if (!shortcut.empty()) {
		float x = right - fSuper->StringWidth(shortcut.c_str());
		float baseline = kit::ControlLook::CenteredBaseline(fSuper, fBounds);
		kit::ControlLook::DrawLabel(fSuper, shortcut.c_str(), BPoint(x, baseline), IsEnabled(),
			background);
	}
}

void BMenuItem::DrawContent()
{
	if (fSuper == nullptr)
		return;
	bool highlighted = fSelected && IsEnabled();
	rgb_color background = highlighted ? ui_color(B_MENU_SELECTED_BACKGROUND_COLOR)
		: ui_color(B_MENU_BACKGROUND_COLOR);
	float baseline = kit::ControlLook::CenteredBaseline(fSuper, fBounds);
	kit::ControlLook::DrawLabel(fSuper, fLabel.c_str(), BPoint(ContentLocation().x, baseline),
		IsEnabled(), background);
}
