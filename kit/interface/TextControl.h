// BTextControl: a label and a one-line text field, split at the divider. The field edits
// UTF-8 text from the keyboard: typing, Backspace, Delete, the arrows, Home and End. Every edit
// sends the modification message; Enter (and leaving the field after edits) sends the
// invocation message. Window thread. FIXME: no selection, clipboard or input methods yet.
#pragma once

#include <memory>
#include <string>

#include "kit/interface/Control.h"

class BTextControl : public BControl {
public:
	// Takes ownership of `message`. The divider starts just right of the label.
	BTextControl(BRect frame, const char* name, const char* label, const char* initialText,
		BMessage* message, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	~BTextControl() override;

	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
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
	// The caret's byte offset in Text().
	int32 CaretOffset() const { return fCaret; }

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
	void InsertDropped(const char* text, int32 length, BPoint dropPoint);

	std::string fText;
	int32 fCaret = 0;          // byte offset, always at a character boundary
	float fScroll = 0;         // pixels of text hidden at the left
	float fDivider = 0;
	int32 fMaxBytes = INT32_MAX;
	bool fEditedSinceInvoke = false;
	std::unique_ptr<BMessage> fModificationMessage;
};
