// kit::TextEditing: what the kit's text fields share about editing UTF-8 text with a caret
// and a selection (BTextControl's one line, BTextView's many): character and word steps,
// the selection's two ends, and the keys and clicks that move them as desktop users expect:
// Shift with the arrows, Home and End extends, Ctrl+A selects all, a double click selects a
// word, Shift+click extends, typing replaces the selection.
//
// kit::EditableText is the face both fields show to code that works on any of them (the
// clipboard: cut, copy, paste, the PRIMARY selection), and TextEditHooks is where such code
// plugs in without the fields knowing it. Window thread, like the fields.
#pragma once

#include <string>

#include "kit/support/SupportDefs.h"

class BView;

namespace kit {

// Whether `numBytes` bytes are exactly one whole UTF-8 character.
bool IsWholeCharacter(const char* bytes, int32 numBytes);
// Byte offsets in valid UTF-8, always at character boundaries.
int32 PreviousCharacter(const std::string& text, int32 offset);
int32 NextCharacter(const std::string& text, int32 offset);
// The word around `offset` (letters, digits and anything not ASCII; else the run of spaces
// or the single punctuation mark there), as [*start, *end).
void WordAround(const std::string& text, int32 offset, int32* start, int32* end);
// Ctrl+Left and Ctrl+Right: to the start of this or the previous word, past the end of the
// next one.
int32 PreviousWordStart(const std::string& text, int32 offset);
int32 NextWordEnd(const std::string& text, int32 offset);

// The caret and the anchor: the selection runs between them (empty when they meet).
struct TextSelection {
	int32 anchor = 0;
	int32 caret = 0;

	int32 Start() const { return anchor < caret ? anchor : caret; }
	int32 End() const { return anchor < caret ? caret : anchor; }
	bool IsEmpty() const { return anchor == caret; }
	// The caret goes to `offset`; the anchor follows unless `extend`.
	void MoveTo(int32 offset, bool extend)
	{
		caret = offset;
		if (!extend)
			anchor = offset;
	}
	// Clamped to [0, length] and to character boundaries.
	void Clamp(const std::string& text);
	// Selects [min, max) of the two, clamped; the caret at the far end.
	void Set(int32 start, int32 end, const std::string& text)
	{
		anchor = start < end ? start : end;
		caret = start < end ? end : start;
		Clamp(text);
	}
	std::string Of(const std::string& text) const
	{
		return text.substr(size_t(Start()), size_t(End() - Start()));
	}
};

// A press at `offset` in a field whose selection is `selection`: `clicks` 2 selects the word
// there, 3 everything (one line of `text` for a many-line field: callers pass the line's
// bounds as `lineStart` and `lineEnd`); Shift extends from the anchor. Returns the word's
// or line's bounds that a drag of this press keeps whole ([*unitStart, *unitEnd)).
void PressAt(TextSelection* selection, const std::string& text, int32 offset, int32 clicks,
	bool shift, int32 lineStart, int32 lineEnd, int32* unitStart, int32* unitEnd);
// The pointer dragged to `offset` during a press that took [unitStart, unitEnd): the
// selection grows by whole units (characters for a single click).
void DragTo(TextSelection* selection, const std::string& text, int32 offset, int32 clicks,
	int32 unitStart, int32 unitEnd, int32 lineStart, int32 lineEnd);

class EditableText {
public:
	virtual ~EditableText() = default;

	// The selection as byte offsets into the text, start <= end.
	virtual void GetSelection(int32* start, int32* end) const = 0;
	// Selects [start, end) (clamped to the text and its character boundaries); the caret goes
	// to `end`. Redraws and tells the hooks.
	virtual void Select(int32 start, int32 end) = 0;
	virtual void SelectAll() = 0;
	virtual std::string SelectedText() const = 0;
	// What the user could type: false for a text that only shows (and for a disabled field).
	virtual bool AcceptsEdits() const = 0;
	// Replaces the selection with `length` bytes of `text` as if typed (checked the way
	// typed characters are, the field's limits kept, its messages sent); the caret ends
	// after them. Deleting the selection is replacing it with nothing. Returns whether
	// anything changed.
	virtual bool ReplaceSelection(const char* text, int32 length) = 0;
};

// Code outside the fields that acts on their keys and selections. Every hook may be null;
// each is called in the field's window thread with its window locked.
struct TextEditHooks {
	// A Ctrl (command) key other than Ctrl+A in a field (`key` the character, lower case
	// for letters): true when the hook used it.
	bool (*commandKey)(BView* view, EditableText* field, uint8 key) = nullptr;
	// The selection of `field` changed by the user or a call (it may be empty now).
	void (*selectionChanged)(BView* view, EditableText* field) = nullptr;
	// A tertiary (middle) button press at `offset` in the text: true when the hook used it.
	bool (*middleClick)(BView* view, EditableText* field, int32 offset) = nullptr;
};

// Installed once, before windows open (later calls replace it).
void SetTextEditHooks(const TextEditHooks& hooks);
TextEditHooks CurrentTextEditHooks();

}  // namespace kit
