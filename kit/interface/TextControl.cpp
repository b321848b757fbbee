// BTextControl: label, field drawing and one-line UTF-8 editing with a selection. Window
// thread.
#include "kit/interface/TextControl.h"

#include <algorithm>
#include <cmath>

#include "kit/app/Message.h"
#include "kit/interface/Window.h"
#include "kit/interface/ControlLook.h"
#include "kit/interface/CurrentMessage.h"
#include "kit/interface/Region.h"

using kit::ControlLook;

namespace {

constexpr float kPadding = 3;   // between the field's frame and its text

bool IsContinuation(char c)
{
	return (uint8(c) & 0xc0) == 0x80;
}

}  // namespace

BTextControl::BTextControl(BRect frame, const char* name, const char* label,
	const char* initialText, BMessage* message, uint32 resizingMode, uint32 flags)
	: BControl(frame, name, label, message, resizingMode, flags | B_WILL_DRAW | B_FRAME_EVENTS)
{
	SetFont(be_plain_font);
	if (label != nullptr && label[0] != '\0')
		fDivider = std::ceil(StringWidth(label)) + 6;
	fDivider = std::min(fDivider, Bounds().Width());
	SetText(initialText);
}

BTextControl::~BTextControl() = default;

BRect BTextControl::FieldRect() const
{
	BRect bounds = Bounds();
	return BRect(std::min(fDivider, bounds.right), bounds.top, bounds.right, bounds.bottom);
}

BRect BTextControl::TextRect() const
{
	return FieldRect().InsetByCopy(1 + kPadding, 1);
}

void BTextControl::Draw(BRect)
{
	BRect bounds = Bounds();
	ControlLook::DrawLabel(this, Label(), BPoint(0, ControlLook::CenteredBaseline(this, bounds)),
		IsEnabled(), ViewColor());

	BRect field = FieldRect();
	ControlLook::DrawTextFieldFrame(this, field, IsEnabled(), IsFocusShown());
	rgb_color inside = LowColor();
	BRect text = TextRect();
	if (!text.IsValid())
		return;
	BRegion clip(text);
	ConstrainClippingRegion(&clip);
	float baseline = ControlLook::CenteredBaseline(this, text);
	SetHighColor(ControlLook::DocumentTextColor(IsEnabled()));
	SetLowColor(inside);
	DrawString(fText.c_str(), BPoint(text.left - fScroll, baseline));
	if (IsFocus() && IsEnabled() && !fSelection.IsEmpty())
		DrawSelection(text, baseline);
	else if (IsFocusShown() && IsEnabled()) {
		float x = std::floor(text.left - fScroll + StringWidth(fText.c_str(), fSelection.caret));
		font_height fh;
		GetFontHeight(&fh);
		SetHighColor(ControlLook::DocumentTextColor(true));
		StrokeLine(BPoint(x, baseline - std::ceil(fh.ascent)),
			BPoint(x, baseline + std::ceil(fh.descent) - 1));
	}
	ConstrainClippingRegion(nullptr);
}

// The selected run drawn again over the selection colour.
void BTextControl::DrawSelection(BRect text, float baseline)
{
	int32 start = fSelection.Start();
	int32 end = fSelection.End();
	float left = text.left - fScroll + StringWidth(fText.c_str(), start);
	float right = text.left - fScroll + StringWidth(fText.c_str(), end);
	rgb_color highlight = ControlLook::SelectionColor();
	SetHighColor(highlight);
	FillRect(BRect(std::floor(left), text.top, std::ceil(right) - 1, text.bottom));
	SetHighColor(ControlLook::DocumentTextColor(true));
	SetLowColor(highlight);
	DrawString(fText.c_str() + start, end - start, BPoint(left, baseline));
}

void BTextControl::MouseDown(BPoint where)
{
	if (!IsEnabled())
		return;
	MakeFocus(true);
	if (!FieldRect().Contains(where))
		return;
	int32 offset = OffsetAt(where.x);
	if ((kit::CurrentInt32(this, "buttons") & B_TERTIARY_MOUSE_BUTTON) != 0) {
		kit::TextEditHooks hooks = kit::CurrentTextEditHooks();
		if (hooks.middleClick != nullptr)
			hooks.middleClick(this, this, offset);
		return;
	}
	kit::TextSelection before = fSelection;
	fPressClicks = std::max(kit::CurrentInt32(this, "clicks"), 1);
	bool shift = (CurrentModifiers() & B_SHIFT_KEY) != 0;
	kit::PressAt(&fSelection, fText, offset, fPressClicks, shift, 0, int32(fText.size()),
		&fUnitStart, &fUnitEnd);
	SetTracking(true);
	SelectionChanged(before);
}

void BTextControl::MouseMoved(BPoint where, uint32, const BMessage*)
{
	if (!IsTracking())
		return;
	kit::TextSelection before = fSelection;
	kit::DragTo(&fSelection, fText, OffsetAt(where.x), fPressClicks, fUnitStart, fUnitEnd, 0,
		int32(fText.size()));
	SelectionChanged(before);
}

void BTextControl::MouseUp(BPoint)
{
	SetTracking(false);
}

void BTextControl::SelectionChanged(const kit::TextSelection& before)
{
	if (before.caret == fSelection.caret && before.anchor == fSelection.anchor)
		return;
	KeepCaretVisible();
	Invalidate();
	if (before.Start() == fSelection.Start() && before.End() == fSelection.End())
		return;
	kit::TextEditHooks hooks = kit::CurrentTextEditHooks();
	if (hooks.selectionChanged != nullptr)
		hooks.selectionChanged(this, this);
}

int32 BTextControl::OffsetAt(float x) const
{
	float local = x - TextRect().left + fScroll;
	int32 best = 0;
	float bestDistance = std::fabs(local);
	for (int32 i = 1; i <= int32(fText.size()); i++) {
		if (i < int32(fText.size()) && IsContinuation(fText[size_t(i)]))
			continue;
		float distance = std::fabs(StringWidth(fText.c_str(), i) - local);
		if (distance < bestDistance) {
			bestDistance = distance;
			best = i;
		}
	}
	return best;
}

void BTextControl::KeyDown(const char* bytes, int32 numBytes)
{
	if (!IsEnabled() || numBytes <= 0)
		return;
	uint8 first = uint8(bytes[0]);
	if (numBytes == 1 && first == B_TAB) {
		BControl::KeyDown(bytes, numBytes);
		return;
	}
	if (numBytes == 1 && first == B_ENTER) {
		fEditedSinceInvoke = false;
		Invoke();
		return;
	}
	if (numBytes == 1 && HandleEditingKey(first))
		return;
	// Ctrl-combinations are commands, never text.
	if ((CurrentModifiers() & (B_COMMAND_KEY | B_CONTROL_KEY)) != 0) {
		uint8 key = numBytes == 1 && first >= 'A' && first <= 'Z' ? uint8(first + 32) : first;
		if (key == 'a') {
			SelectAll();
			return;
		}
		kit::TextEditHooks hooks = kit::CurrentTextEditHooks();
		if (numBytes == 1 && hooks.commandKey != nullptr)
			hooks.commandKey(this, this, key);
		return;
	}
	if (first < 0x20 || first == 0x7f || !kit::IsWholeCharacter(bytes, numBytes))
		return;
	ReplaceSelection(bytes, numBytes);
}

bool BTextControl::HandleEditingKey(uint8 key)
{
	uint32 modifiers = CurrentModifiers();
	bool shift = (modifiers & B_SHIFT_KEY) != 0;
	bool word = (modifiers & (B_COMMAND_KEY | B_CONTROL_KEY)) != 0;
	int32 length = int32(fText.size());
	int32 caret = fSelection.caret;
	kit::TextSelection before = fSelection;
	switch (key) {
		case B_BACKSPACE:
		case B_DELETE: {
			if (DeleteSelection())
				return true;
			int32 other = key == B_BACKSPACE
				? (word ? kit::PreviousWordStart(fText, caret) : kit::PreviousCharacter(fText, caret))
				: (word ? kit::NextWordEnd(fText, caret) : kit::NextCharacter(fText, caret));
			if (other == caret)
				return true;
			int32 from = std::min(other, caret);
			fText.erase(size_t(from), size_t(std::abs(other - caret)));
			fSelection.MoveTo(from, false);
			Edited();
			return true;
		}
		case B_LEFT_ARROW:
		case B_RIGHT_ARROW: {
			bool left = key == B_LEFT_ARROW;
			if (!shift && !fSelection.IsEmpty()) {
				// A selection collapses to the side the arrow points to.
				fSelection.MoveTo(left ? fSelection.Start() : fSelection.End(), false);
				break;
			}
			int32 target = left
				? (word ? kit::PreviousWordStart(fText, caret) : kit::PreviousCharacter(fText, caret))
				: (word ? kit::NextWordEnd(fText, caret) : kit::NextCharacter(fText, caret));
			fSelection.MoveTo(target, shift);
			break;
		}
		case B_HOME:
		case B_UP_ARROW:
			fSelection.MoveTo(0, shift);
			break;
		case B_END:
		case B_DOWN_ARROW:
			fSelection.MoveTo(length, shift);
			break;
		default:
			return false;
	}
	SelectionChanged(before);
	return true;
}

bool BTextControl::DeleteSelection()
{
	if (fSelection.IsEmpty())
		return false;
	return ReplaceSelection("", 0);
}

void BTextControl::Edited()
{
	fEditedSinceInvoke = true;
	KeepCaretVisible();
	Invalidate();
	if (fModificationMessage != nullptr)
		Invoke(fModificationMessage.get());
}

void BTextControl::KeepCaretVisible()
{
	float width = TextRect().Width();
	float caretX = StringWidth(fText.c_str(), fSelection.caret);
	if (caretX - fScroll > width)
		fScroll = caretX - width;
	if (caretX < fScroll)
		fScroll = caretX;
	// Never leave empty space at the right while text is hidden at the left.
	float textWidth = StringWidth(fText.c_str());
	fScroll = std::max(0.0f, std::min(fScroll, textWidth - width));
}

void BTextControl::MakeFocus(bool focus)
{
	if (focus == IsFocus())
		return;
	BControl::MakeFocus(focus);
	// Leaving the field commits what was typed, as Enter does.
	if (!focus && fEditedSinceInvoke) {
		fEditedSinceInvoke = false;
		Invoke();
	}
}

void BTextControl::FrameResized(float newWidth, float newHeight)
{
	BControl::FrameResized(newWidth, newHeight);
	KeepCaretVisible();
	Invalidate();
}

void BTextControl::GetPreferredSize(float* width, float* height)
{
	if (width != nullptr)
		*width = std::max(Bounds().Width(), fDivider + 60);
	if (height != nullptr)
		*height = ControlLook::FontLineHeight(this) + 2 * (1 + kPadding) - 1;
}

void BTextControl::SetText(const char* text)
{
	std::string next = text != nullptr ? text : "";
	if (int32(next.size()) > fMaxBytes) {
		size_t cut = size_t(fMaxBytes);
		while (cut > 0 && IsContinuation(next[cut]))   // never keep half a character
			cut--;
		next.resize(cut);
	}
	fText = std::move(next);
	kit::TextSelection before = fSelection;
	fSelection.MoveTo(int32(fText.size()), false);
	KeepCaretVisible();
	Invalidate();
	if (!before.IsEmpty()) {
		kit::TextEditHooks hooks = kit::CurrentTextEditHooks();
		if (hooks.selectionChanged != nullptr)
			hooks.selectionChanged(this, this);
	}
}

void BTextControl::SetDivider(float x)
{
	if (!std::isfinite(x))
		return;
	x = std::clamp(std::floor(x), 0.0f, Bounds().Width());
	if (x == fDivider)
		return;
	fDivider = x;
	KeepCaretVisible();
	Invalidate();
}

void BTextControl::SetModificationMessage(BMessage* message)
{
	fModificationMessage.reset(message);
}

void BTextControl::SetMaxBytes(int32 max)
{
	fMaxBytes = std::max(max, 0);
}

void BTextControl::MessageReceived(BMessage* message)
{
	const void* data = nullptr;
	ssize_t size = 0;
	if (!message->WasDropped() || !IsEnabled()
		|| message->FindData("text/plain", B_MIME_TYPE, &data, &size) != B_OK) {
		BControl::MessageReceived(message);
		return;
	}
	InsertDropped(static_cast<const char*>(data), int32(size), message->DropPoint());
}

// Bytes from elsewhere (a drop, possibly from another process; a paste) are checked as typed
// characters would be, and the text stops at the first that does not fit a one-line field.
std::string BTextControl::Acceptable(const char* text, int32 length, int32 room) const
{
	std::string accepted;
	for (int32 at = 0; text != nullptr && at < length;) {
		uint8 first = uint8(text[at]);
		int32 count = first < 0x80 ? 1 : first >= 0xf0 ? 4 : first >= 0xe0 ? 3 : 2;
		if (count > length - at || first < 0x20 || first == 0x7f
			|| !kit::IsWholeCharacter(text + at, count) || !AcceptsCharacter(text + at, count)
			|| int32(accepted.size()) + count > room)
			break;
		accepted.append(text + at, size_t(count));
		at += count;
	}
	return accepted;
}

void BTextControl::InsertDropped(const char* text, int32 length, BPoint dropPoint)
{
	if (Acceptable(text, length, fMaxBytes - int32(fText.size())).empty())
		return;
	MakeFocus(true);
	kit::TextSelection before = fSelection;
	fSelection.MoveTo(OffsetAt(ConvertFromScreen(dropPoint).x), false);
	ReplaceSelection(text, length);
	SelectionChanged(before);
}

void BTextControl::GetSelection(int32* start, int32* end) const
{
	if (start != nullptr)
		*start = fSelection.Start();
	if (end != nullptr)
		*end = fSelection.End();
}

void BTextControl::Select(int32 start, int32 end)
{
	kit::TextSelection before = fSelection;
	fSelection.Set(start, end, fText);
	SelectionChanged(before);
}

void BTextControl::SelectAll()
{
	Select(0, int32(fText.size()));
}

std::string BTextControl::SelectedText() const
{
	return fSelection.Of(fText);
}

bool BTextControl::ReplaceSelection(const char* text, int32 length)
{
	int32 start = fSelection.Start();
	int32 selected = fSelection.End() - start;
	int32 room = fMaxBytes - (int32(fText.size()) - selected);
	std::string accepted = Acceptable(text, length, room);
	if (accepted.empty() && (length > 0 || selected == 0))
		return false;   // nothing of it may go in: the selection stays
	fText.replace(size_t(start), size_t(selected), accepted);
	fSelection.MoveTo(start + int32(accepted.size()), false);
	Edited();
	if (selected > 0) {
		kit::TextEditHooks hooks = kit::CurrentTextEditHooks();
		if (hooks.selectionChanged != nullptr)
			hooks.selectionChanged(this, this);
	}
	return true;
}

bool BTextControl::AcceptsCharacter(const char*, int32) const
{
	return true;
}
