// BControl: label, value, enabled state and invocation shared by every control; keyboard
// navigation between navigable views. Window thread.
#include "kit/interface/Control.h"

#include <vector>

#include "kit/app/Message.h"
#include "kit/interface/Window.h"
#include "kit/kernel/OS.h"

BControl::BControl(BRect frame, const char* name, const char* label, BMessage* message,
	uint32 resizingMode, uint32 flags)
	: BView(frame, name, resizingMode, flags), BInvoker(message, nullptr)
{
	SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	SetLowColor(ViewColor());
	if (label != nullptr && label[0] != '\0') {
		fLabel = label;
		fHasLabel = true;
	}
}

BControl::~BControl() = default;

void BControl::AttachedToWindow()
{
	BView::AttachedToWindow();
	// Controls blend into whatever panel holds them.
	if (Parent() != nullptr && Parent()->ViewColor() != B_TRANSPARENT_COLOR)
		SetViewColor(Parent()->ViewColor());
	SetLowColor(ViewColor());
	if (!Messenger().IsValid())
		SetTarget(Window());
}

void BControl::DetachedFromWindow()
{
	fTracking = false;
	BView::DetachedFromWindow();
}

void BControl::MakeFocus(bool focus)
{
	BWindow* window = Window();
	if (window == nullptr || focus == IsFocus())
		return;
	// The window only records the new focus; tell the old one so it drops its mark.
	BView* previous = window->CurrentFocus();
	if (focus && previous != nullptr && previous != this)
		previous->MakeFocus(false);
	BView::MakeFocus(focus);
	Invalidate();
}

void BControl::WindowActivated(bool active)
{
	BView::WindowActivated(active);
	if (IsFocus())
		Invalidate();
}

void BControl::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes == 1 && bytes[0] == B_TAB) {
		kit::NavigateFocus(this, (CurrentModifiers() & B_SHIFT_KEY) == 0);
		return;
	}
	BView::KeyDown(bytes, numBytes);
}

void BControl::SetLabel(const char* label)
{
	bool has = label != nullptr && label[0] != '\0';
	if (has == fHasLabel && (!has || fLabel == label))
		return;
	fHasLabel = has;
	fLabel = has ? label : "";
	Invalidate();
}

void BControl::SetValue(int32 value)
{
	if (value == fValue)
		return;
	fValue = value;
	Invalidate();
}

void BControl::SetEnabled(bool enabled)
{
	if (enabled == fEnabled)
		return;
	fEnabled = enabled;
	if (!enabled)
		fTracking = false;
	Invalidate();
}

void BControl::GetPreferredSize(float* width, float* height)
{
	font_height fh;
	GetFontHeight(&fh);
	if (width != nullptr)
		*width = StringWidth(fLabel.c_str());
	if (height != nullptr)
		*height = fh.ascent + fh.descent;
}

void BControl::ResizeToPreferred()
{
	float width = 0;
	float height = 0;
	GetPreferredSize(&width, &height);
	ResizeTo(width, height);
}

status_t BControl::Invoke(BMessage* message)
{
	if (message == nullptr)
		message = Message();
	if (message == nullptr)
		return B_BAD_VALUE;
	BMessage copy(*message);
	copy.AddInt64("when", system_time());
	copy.AddPointer("source", this);
	copy.AddInt32("be:value", fValue);
	return BInvoker::Invoke(&copy);
}

bool BControl::IsFocusShown() const
{
	return IsFocus() && Window() != nullptr && Window()->IsActive();
}

uint32 BControl::CurrentModifiers() const
{
	BWindow* window = Window();
	if (window == nullptr || window->CurrentMessage() == nullptr)
		return 0;
	int32 modifiers = 0;
	window->CurrentMessage()->FindInt32("modifiers", &modifiers);
	return uint32(modifiers);
}

namespace kit {

void NavigateFocus(BView* from, bool forward)
{
	BWindow* window = from != nullptr ? from->Window() : nullptr;
	if (window == nullptr)
		return;
	std::vector<BView*> views;
	for (int32 i = 0; i < window->CountChildren(); i++) {
		ViewPrivate::ForEach(*window->ChildAt(i), [&](BView& view) {
			if ((view.Flags() & B_NAVIGABLE) == 0 || view.IsHidden())
				return;
			auto* control = dynamic_cast<BControl*>(&view);
			if (&view != from && control != nullptr && !control->IsEnabled())
				return;
			views.push_back(&view);
		});
	}
	if (views.empty())
		return;
	size_t index = 0;
	while (index < views.size() && views[index] != from)
		index++;
	size_t count = views.size();
	size_t next;
	if (index == count)
		next = forward ? 0 : count - 1;
	else
		next = forward ? (index + 1) % count : (index + count - 1) % count;
	if (views[next] != from)
		views[next]->MakeFocus(true);
}

}  // namespace kit
