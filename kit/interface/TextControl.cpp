// BTextControl: label, field drawing and one-line UTF-8 editing. Window thread.
#include "kit/interface/TextControl.h"

#include <algorithm>
#include <cmath>

#include "kit/app/Message.h"
#include "kit/interface/Window.h"
#include "kit/interface/ControlLook.h"
#include "kit/interface/Region.h"

using kit::ControlLook;

namespace {

constexpr float kPadding = 3;   // between the field's frame and its text

bool IsContinuation(char c)
{
	return (uint8(c) & 0xc0) == 0x80;
}

// Rejects broken UTF-8 so the text always stays valid.
bool IsWholeCharacter(const char* bytes, int32 numBytes)
{
	uint8 first = uint8(bytes[0]);
	int32 expected = first < 0x80 ? 1 : first >= 0xf0 ? 4 : first >= 0xe0 ? 3 : first >= 0xc0 ? 2 : 0;
	if (expected != numBytes)
		return false;
	for (int32 i = 1; i < numBytes; i++) {
		if (!IsContinuation(bytes[i]))
			return false;
	}
	return true;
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
	if (IsFocusShown() && IsEnabled()) {
		float x = std::floor(text.left - fScroll + StringWidth(fText.c_str(), fCaret));
		font_height fh;
		GetFontHeight(&fh);
		SetHighColor(ControlLook::DocumentTextColor(true));
		StrokeLine(BPoint(x, baseline - std::ceil(fh.ascent)),
			BPoint(x, baseline + std::ceil(fh.descent) - 1));
	}
	ConstrainClippingRegion(nullptr);
}

void BTextControl::MouseDown(BPoint where)
{
	if (!IsEnabled())
		return;
	MakeFocus(true);
	if (FieldRect().Contains(where)) {
		fCaret = OffsetAt(where.x);
		Invalidate();
	}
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
	if ((CurrentModifiers() & (B_COMMAND_KEY | B_CONTROL_KEY)) != 0)
		return;
	if (first < 0x20 || first == 0x7f || !IsWholeCharacter(bytes, numBytes)
		|| !AcceptsCharacter(bytes, numBytes))
		return;
	if (int32(fText.size()) + numBytes > fMaxBytes)
		return;
	fText.insert(size_t(fCaret), bytes, size_t(numBytes));
	fCaret += numBytes;
	Edited();
}

bool BTextControl::HandleEditingKey(uint8 key)
{
	int32 length = int32(fText.size());
	auto previous = [&](int32 at) {
		do
			at--;
		while (at > 0 && IsContinuation(fText[size_t(at)]));
		return std::max(at, 0);
	};
	auto next = [&](int32 at) {
		do
			at++;
		while (at < length && IsContinuation(fText[size_t(at)]));
		return std::min(at, length);
	};
	switch (key) {
		case B_BACKSPACE: {
			if (fCaret == 0)
				return true;
			int32 from = previous(fCaret);
			fText.erase(size_t(from), size_t(fCaret - from));
			fCaret = from;
			Edited();
			return true;
		}
		case B_DELETE: {
			if (fCaret >= length)
				return true;
			fText.erase(size_t(fCaret), size_t(next(fCaret) - fCaret));
			Edited();
			return true;
		}
		case B_LEFT_ARROW:
			fCaret = fCaret > 0 ? previous(fCaret) : 0;
			break;
		case B_RIGHT_ARROW:
			fCaret = fCaret < length ? next(fCaret) : length;
			break;
		case B_HOME:
		case B_UP_ARROW:
			fCaret = 0;
			break;
		case B_END:
		case B_DOWN_ARROW:
			fCaret = length;
			break;
		default:
			return false;
	}
	KeepCaretVisible();
	Invalidate();
	return true;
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
	float caretX = StringWidth(fText.c_str(), fCaret);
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
	fCaret = int32(fText.size());
	KeepCaretVisible();
	Invalidate();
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

void BTextControl::InsertDropped(const char* text, int32 length, BPoint dropPoint)
{
	// Dropped bytes come from anywhere (another process): each character is checked as a
	// typed one would be, and the text stops at the first that does not fit a one-line field.
	std::string accepted;
	for (int32 at = 0; at < length;) {
		uint8 first = uint8(text[at]);
		int32 count = first < 0x80 ? 1 : first >= 0xf0 ? 4 : first >= 0xe0 ? 3 : 2;
		if (count > length - at || first < 0x20 || first == 0x7f
			|| !IsWholeCharacter(text + at, count) || !AcceptsCharacter(text + at, count)
			|| int32(fText.size() + accepted.size()) + count > fMaxBytes)
			break;
		accepted.append(text + at, size_t(count));
		at += count;
	}
	if (accepted.empty())
		return;
	MakeFocus(true);
	fCaret = OffsetAt(ConvertFromScreen(dropPoint).x);
	fText.insert(size_t(fCaret), accepted);
	fCaret += int32(accepted.size());
	Edited();
}

bool BTextControl::AcceptsCharacter(const char*, int32) const
{
	return true;
}
