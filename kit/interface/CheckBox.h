// BCheckBox: a box that toggles between B_CONTROL_OFF and B_CONTROL_ON, with its label to the
// right. A click (released over it) or space toggles it and invokes the message with the new
// value. Window thread.
#pragma once

#include "kit/interface/Control.h"

class BCheckBox : public BControl {
public:
	// Takes ownership of `message`.
	BCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	~BCheckBox() override;

	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void MouseUp(BPoint where) override;
	void KeyDown(const char* bytes, int32 numBytes) override;
	// Any value other than B_CONTROL_OFF is stored as B_CONTROL_ON.
	void SetValue(int32 value) override;
	void GetPreferredSize(float* width, float* height) override;

private:
	BRect BoxRect() const;
	void Toggle();

	bool fPressed = false;   // pointer held down over the box while tracking
};
