// BTextControl: a label and a one-line text field, split at the divider. The field edits
// UTF-8 text from the keyboard: typing, Backspace, Delete, the arrows, Home and End, with a
// selection (kit::TextEditing's rules: Shift extends, Ctrl+A, double click for a word, drags)
// that typing replaces and that is drawn highlighted while the field has the focus. Every
// edit sends the modification message; Enter (and leaving the field after edits) sends the
// invocation message. Window thread. FIXME: no input methods yet.
#pragma once

#include <memory>
#include <string>

#include "kit/interface/Control.h"
#include "kit/interface/TextEditing.h"

class BTextControl : public BControl, public kit::EditableText {
public:
	// Takes ownership of `message`. The divider starts just right of the label.
	BTextControl(BRect frame, const char* name, const char* label, const char* initialText,
		BMessage* message, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	~BTextControl() override;

	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void MouseUp(BPoint where) override;
	void KeyDown(const char* bytes, int32 numBytes) override;
	void MakeFocus(bool focus = true) override;
	void FrameResized(float newWidth, float newHeight) override;
	void GetPreferredSize(float* width, float* height) override;
	// A dropped message with plain text ("text/plain", B_MIME_TYPE) goes in where it was
	// dropped: its first line, as far as the field takes its characters and its length.
	void MessageReceived(BMessage* message) override;

	// Replaces the text (null: empty) without sending messages; the caret goes to the end.
	virtual void SetText(const char* text);
	const char* Text() const { return fText.c_str(); }   // valid until the next change
	// The x of the field's left edge, in view coordinates (clamped to the bounds).
	virtual void SetDivider(float x);
	float Divider() const { return fDivider; }
	// Takes ownership of `message` (null: none); sent after every edit.
	virtual void SetModificationMessage(BMessage* message);
	BMessage* ModificationMessage() const { return fModificationMessage.get(); }
	// Edits past this many bytes are refused (default: no limit).
	void SetMaxBytes(int32 max);
	int32 MaxBytes() const { return fMaxBytes; }
	// The caret's byte offset in Text() (the end of a selection the keys or pointer move).
	int32 CaretOffset() const { return fSelection.caret; }

	// kit::EditableText.
	void GetSelection(int32* start, int32* end) const override;
	void Select(int32 start, int32 end) override;
	void SelectAll() override;
	std::string SelectedText() const override;
	bool AcceptsEdits() const override { return IsEnabled(); }
	bool ReplaceSelection(const char* text, int32 length) override;

protected:
	// Whether the typed character `bytes` (one UTF-8 character) may go in; the base takes
	// every printable character.
	virtual bool AcceptsCharacter(const char* bytes, int32 numBytes) const;

private:
	BRect FieldRect() const;
	BRect TextRect() const;   // inside the field's frame and padding
	int32 OffsetAt(float x) const;
	void KeepCaretVisible();
	void Edited();
	bool HandleEditingKey(uint8 key);
	bool DeleteSelection();
	// The part of `length` bytes of `text` that may go in as typed text, at most `room` bytes.
	std::string Acceptable(const char* text, int32 length, int32 room) const;
	void InsertDropped(const char* text, int32 length, BPoint dropPoint);
	void SelectionChanged(const kit::TextSelection& before);
	void DrawSelection(BRect text, float baseline);

	std::string fText;
	kit::TextSelection fSelection;   // byte offsets, always at character boundaries
	int32 fPressClicks = 0;          // while the pointer drags a selection
	int32 fUnitStart = 0;            // the word a double click took
	int32 fUnitEnd = 0;
	float fScroll = 0;         // pixels of text hidden at the left
	float fDivider = 0;
	int32 fMaxBytes = INT32_MAX;
	bool fEditedSinceInvoke = false;
	std::unique_ptr<BMessage> fModificationMessage;
};
