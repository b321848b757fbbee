// BTextView: the selection and the caret, moved by the keys and the pointer, and edits of an
// editable view. Offsets are bytes at character boundaries; lines are the laid-out ones, so
// Up, Down, Home and End follow wrapped lines as they are seen. Window thread.
#include <algorithm>
#include <cmath>

#include "kit/interface/CurrentMessage.h"
#include "kit/interface/TextView.h"

// Positions

size_t BTextView::LineIndexOf(int32 offset) const
{
	// The last line starting at or before the offset: the end of a wrapped line is the start
	// of the next one, where the caret shows.
	size_t index = 0;
	for (size_t i = 0; i < fLines.size(); i++) {
		if (fLines[i].start <= offset)
			index = i;
	}
	return index;
}

BPoint BTextView::PointAt(int32 offset) const
{
	offset = std::clamp(offset, 0, TextLength());
	if (fLines.empty())
		return fTextRect.LeftTop();
	size_t index = LineIndexOf(offset);
	const Line& line = fLines[index];
	int32 within = std::min(offset, line.start + line.length) - line.start;
	return BPoint(fTextRect.left + MeasureRun(line.start, within, 0),
		fTextRect.top + float(index) * LineHeight());
}

int32 BTextView::OffsetAt(BPoint where) const
{
	if (fLines.empty())
		return 0;
	float row = std::floor((where.y - fTextRect.top) / LineHeight());
	if (!std::isfinite(row))
		row = 0;
	const Line& line = fLines[size_t(std::clamp(row, 0.0f, float(fLines.size() - 1)))];
	float x = where.x - fTextRect.left;
	int32 best = line.start;
	float bestDistance = std::fabs(x);
	int32 end = line.start + line.length;
	for (int32 at = kit::NextCharacter(fText, line.start); at <= end && at > line.start;
		 at = kit::NextCharacter(fText, at)) {
		float distance = std::fabs(MeasureRun(line.start, at - line.start, 0) - x);
		if (distance < bestDistance) {
			bestDistance = distance;
			best = at;
		}
		if (at == end)
			break;
	}
	return best;
}

// The selection

void BTextView::GetSelection(int32* start, int32* end) const
{
	if (start != nullptr)
		*start = fSelection.Start();
	if (end != nullptr)
		*end = fSelection.End();
}

void BTextView::Select(int32 start, int32 end)
{
	kit::TextSelection before = fSelection;
	fSelection.Set(start, end, fText);
	SelectionChanged(before);
}

void BTextView::SelectAll()
{
	Select(0, TextLength());
}

std::string BTextView::SelectedText() const
{
	return fSelection.Of(fText);
}

bool BTextView::ReplaceSelection(const char* text, int32 length)
{
	if (!fEditable)
		return false;
	std::string accepted;
	for (int32 i = 0; text != nullptr && i < length; i++) {
		if (text[i] != '\0')
			accepted += text[i];
	}
	int32 start = fSelection.Start();
	int32 selected = fSelection.End() - start;
	if (accepted.empty() && selected == 0)
		return false;
	kit::TextSelection before = fSelection;
	fText.replace(size_t(start), size_t(selected), accepted);
	fSelection.MoveTo(start + int32(accepted.size()), false);
	fGoalX = -1;
	Relayout();
	Invalidate();
	SelectionChanged(before);
	return true;
}

void BTextView::SelectionChanged(const kit::TextSelection& before)
{
	if (before.caret == fSelection.caret && before.anchor == fSelection.anchor)
		return;
	Invalidate();
	if (before.Start() == fSelection.Start() && before.End() == fSelection.End())
		return;
	if (before.IsEmpty() && fSelection.IsEmpty())
		return;
	kit::TextEditHooks hooks = kit::CurrentTextEditHooks();
	if (hooks.selectionChanged != nullptr)
		hooks.selectionChanged(this, this);
}

void BTextView::MakeFocus(bool focus)
{
	if (focus == IsFocus())
		return;
	BView::MakeFocus(focus);
	Invalidate();   // the selection and the caret show only with the focus
}

// The pointer

void BTextView::MouseDown(BPoint where)
{
	if (!fSelectable && !fEditable) {
		BView::MouseDown(where);
		return;
	}
	MakeFocus(true);
	int32 offset = OffsetAt(where);
	if ((kit::CurrentInt32(this, "buttons") & B_TERTIARY_MOUSE_BUTTON) != 0) {
		kit::TextEditHooks hooks = kit::CurrentTextEditHooks();
		if (hooks.middleClick != nullptr)
			hooks.middleClick(this, this, offset);
		return;
	}
	const Line& line = fLines[LineIndexOf(offset)];
	kit::TextSelection before = fSelection;
	fPressClicks = std::max(kit::CurrentInt32(this, "clicks"), 1);
	bool shift = (kit::CurrentInt32(this, "modifiers") & B_SHIFT_KEY) != 0;
	kit::PressAt(&fSelection, fText, offset, fPressClicks, shift, line.start,
		line.start + line.length, &fUnitStart, &fUnitEnd);
	fTracking = true;
	fGoalX = -1;
	SelectionChanged(before);
}

void BTextView::MouseMoved(BPoint where, uint32, const BMessage*)
{
	if (!fTracking)
		return;
	int32 offset = OffsetAt(where);
	const Line& line = fLines[LineIndexOf(offset)];
	kit::TextSelection before = fSelection;
	kit::DragTo(&fSelection, fText, offset, fPressClicks, fUnitStart, fUnitEnd, line.start,
		line.start + line.length);
	SelectionChanged(before);
}

void BTextView::MouseUp(BPoint)
{
	fTracking = false;
}

// The keys

void BTextView::KeyDown(const char* bytes, int32 numBytes)
{
	if ((!fSelectable && !fEditable) || numBytes <= 0) {
		BView::KeyDown(bytes, numBytes);
		return;
	}
	uint8 first = uint8(bytes[0]);
	uint32 modifiers = uint32(kit::CurrentInt32(this, "modifiers"));
	bool command = (modifiers & (B_COMMAND_KEY | B_CONTROL_KEY)) != 0;
	if (numBytes == 1 && (MoveByKey(first, modifiers) || EditByKey(first, modifiers)))
		return;
	if (command) {
		uint8 key = numBytes == 1 && first >= 'A' && first <= 'Z' ? uint8(first + 32) : first;
		if (key == 'a') {
			SelectAll();
			return;
		}
		kit::TextEditHooks hooks = kit::CurrentTextEditHooks();
		if (numBytes == 1 && hooks.commandKey != nullptr && hooks.commandKey(this, this, key))
			return;
		BView::KeyDown(bytes, numBytes);
		return;
	}
	if (!fEditable || first < 0x20 || first == 0x7f || !kit::IsWholeCharacter(bytes, numBytes)) {
		BView::KeyDown(bytes, numBytes);
		return;
	}
	ReplaceSelection(bytes, numBytes);
}

bool BTextView::MoveByKey(uint8 key, uint32 modifiers)
{
	bool shift = (modifiers & B_SHIFT_KEY) != 0;
	bool word = (modifiers & (B_COMMAND_KEY | B_CONTROL_KEY)) != 0;
	int32 caret = fSelection.caret;
	const Line& line = fLines[LineIndexOf(caret)];
	int32 target = caret;
	bool keepGoal = false;
	switch (key) {
		case B_LEFT_ARROW:
		case B_RIGHT_ARROW: {
			bool left = key == B_LEFT_ARROW;
			if (!shift && !fSelection.IsEmpty()) {
				// A selection collapses to the side the arrow points to.
				target = left ? fSelection.Start() : fSelection.End();
				break;
			}
			target = left
				? (word ? kit::PreviousWordStart(fText, caret) : kit::PreviousCharacter(fText, caret))
				: (word ? kit::NextWordEnd(fText, caret) : kit::NextCharacter(fText, caret));
			break;
		}
		case B_UP_ARROW:
		case B_DOWN_ARROW: {
			BPoint point = PointAt(caret);
			if (fGoalX < 0)
				fGoalX = point.x;
			float step = key == B_UP_ARROW ? -LineHeight() : LineHeight();
			size_t index = LineIndexOf(caret);
			if (key == B_UP_ARROW && index == 0)
				target = 0;
			else if (key == B_DOWN_ARROW && index + 1 >= fLines.size())
				target = TextLength();
			else
				target = OffsetAt(BPoint(fGoalX, point.y + step + 1));
			keepGoal = true;
			break;
		}
		case B_HOME:
			target = word ? 0 : line.start;
			break;
		case B_END:
			target = word ? TextLength() : line.start + line.length;
			break;
		default:
			return false;
	}
	if (!keepGoal)
		fGoalX = -1;
	kit::TextSelection before = fSelection;
	fSelection.MoveTo(target, shift);
	SelectionChanged(before);
	return true;
}

bool BTextView::EditByKey(uint8 key, uint32 modifiers)
{
	if (!fEditable)
		return false;
	bool word = (modifiers & (B_COMMAND_KEY | B_CONTROL_KEY)) != 0;
	switch (key) {
		case B_ENTER:
			ReplaceSelection("\n", 1);
			return true;
		case B_TAB:
			if (word)
				return false;   // Ctrl+Tab leaves the view, as navigation keys do
			ReplaceSelection("\t", 1);
			return true;
		case B_BACKSPACE:
		case B_DELETE: {
			if (fSelection.IsEmpty()) {
				int32 caret = fSelection.caret;
				int32 other = key == B_BACKSPACE
					? (word ? kit::PreviousWordStart(fText, caret)
							: kit::PreviousCharacter(fText, caret))
					: (word ? kit::NextWordEnd(fText, caret) : kit::NextCharacter(fText, caret));
				if (other == caret)
					return true;
				fSelection.anchor = other;
			}
			ReplaceSelection("", 0);
			return true;
		}
		default:
			return false;
	}
}
