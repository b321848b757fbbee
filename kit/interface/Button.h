// BButton: a push button. Pressing it (primary button released over it, or space / Enter
// while it has the focus) invokes its message. A window's default button also answers Enter
// wherever the focus is, unless the focus view uses Enter itself (text fields). Window thread.
#pragma once

#include "kit/interface/Control.h"

class BButton : public BControl {
public:
	// Takes ownership of `message`.
	BButton(BRect frame, const char* name, const char* label, BMessage* message,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	~BButton() override;

	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void MouseUp(BPoint where) override;
	void KeyDown(const char* bytes, int32 numBytes) override;
	void DetachedFromWindow() override;

	// At least 75 pixels wide and tall enough for the font; a default button adds its ring.
	void GetPreferredSize(float* width, float* height) override;

	// Makes this the window's default button (or stops being it); the window must be locked.
	virtual void MakeDefault(bool isDefault);
	bool IsDefault() const { return fIsDefault; }

private:
	friend class BWindow;
	// Called by BWindow::SetDefaultButton only.
	void SetDefaultFlag(bool isDefault);

	bool fIsDefault = false;
};

namespace kit {
// True when `focus` consumes Enter itself, so the default button must not take it.
bool ViewUsesEnter(const BView* focus);
}  // namespace kit
