// BControl: the base of the kit's controls: a view with a label, an int32 value, an enabled
// state and an invoker (message and target). Subclasses draw and track input; BControl keeps
// the shared rules: a disabled control ignores pointer and keys, the target defaults to the
// window, focus changes redraw, Tab moves the focus on. Runs in its window's thread.
#pragma once

#include <string>

#include "kit/interface/Invoker.h"
#include "kit/interface/View.h"

enum : int32 {
	B_CONTROL_OFF = 0,
	B_CONTROL_ON = 1,
};

class BControl : public BView, public BInvoker {
public:
	// Takes ownership of `message` (may be null). The view colour starts as the panel colour
	// and follows the parent's when attached.
	BControl(BRect frame, const char* name, const char* label, BMessage* message,
		uint32 resizingMode, uint32 flags);
	~BControl() override;

	void AttachedToWindow() override;
	void DetachedFromWindow() override;
	void MakeFocus(bool focus = true) override;
	void WindowActivated(bool active) override;
	// Tab and shift-Tab move the focus to the next (previous) navigable view.
	void KeyDown(const char* bytes, int32 numBytes) override;

	// Null or empty means no label. Redraws.
	virtual void SetLabel(const char* label);
	const char* Label() const { return fHasLabel ? fLabel.c_str() : nullptr; }
	// Redraws when the value changes; SetValueNoUpdate only stores it.
	virtual void SetValue(int32 value);
	void SetValueNoUpdate(int32 value) { fValue = value; }
	int32 Value() const { return fValue; }
	virtual void SetEnabled(bool enabled);
	bool IsEnabled() const { return fEnabled; }

	// The size the control wants for its label and font (BRect measure: pixels - 1).
	virtual void GetPreferredSize(float* width, float* height);
	virtual void ResizeToPreferred();

	// Sends a copy of the message with "when" (int64), "source" (pointer to the control,
	// only meaningful in this process) and "be:value" (int32) added.
	status_t Invoke(BMessage* message = nullptr) override;

protected:
	bool IsTracking() const { return fTracking; }
	void SetTracking(bool tracking) { fTracking = tracking; }
	// Focused in an active window: when the focus mark shows.
	bool IsFocusShown() const;
	// The modifiers of the message being handled (0 outside a window).
	uint32 CurrentModifiers() const;

private:
	std::string fLabel;
	bool fHasLabel = false;
	int32 fValue = B_CONTROL_OFF;
	bool fEnabled = true;
	bool fTracking = false;
};

namespace kit {
// Moves the focus of `from`'s window to the next (or previous) visible view with
// B_NAVIGABLE, in tree order, wrapping round; disabled controls are skipped.
void NavigateFocus(BView* from, bool forward);
}  // namespace kit
