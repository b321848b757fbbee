// PrefsButtonView: the three buttons and their proportions.
#include "settings_ui/PrefsButtonView.h"

#include "app/KezMessages.h"
#include "kit/app/Message.h"
#include "kit/interface/Button.h"
#include "settings_ui/SettingsLook.h"

namespace {

BButton* NewButton(const char* label, uint32 what)
{
	return new BButton(BRect(0, 0, 5, 5), "", label, new BMessage(what));
}

}  // namespace

PrefsButtonView::PrefsButtonView(BRect frame)
	:
	BView(frame, "", B_FOLLOW_BOTTOM | B_FOLLOW_RIGHT, B_WILL_DRAW | B_FRAME_EVENTS),
	cancelButton(NewButton("Cancel", MSG_CANCEL_PREFS)),
	revertButton(NewButton("Revert", MSG_REVERT_PAGE)),
	revertAllButton(NewButton("Revert all", MSG_REVERT_ALL_PAGES))
{
	SetViewColor(kSettingsPanelColor);
	// Children from here on; their messages go to the window, their default target.
	AddChild(cancelButton);
	AddChild(revertButton);
	AddChild(revertAllButton);
}

PrefsButtonView::~PrefsButtonView() = default;

void PrefsButtonView::GetPreferredSize(float* width, float* height)
{
	float buttonHeight = 0;
	cancelButton->GetPreferredSize(nullptr, &buttonHeight);
	if (width != nullptr)
		*width = 100;
	if (height != nullptr)
		*height = 1.2f * buttonHeight;
}

void PrefsButtonView::FrameResized(float, float)
{
	Rerender();
}

void PrefsButtonView::Rerender()
{
	const float width = Bounds().Width();
	const float height = Bounds().Height();
	for (BButton* button : {cancelButton, revertButton, revertAllButton})
		button->ResizeToPreferred();
	const float y = (height - cancelButton->Bounds().Height()) * 0.5f;
	const float gap = (0.8f * width - cancelButton->Bounds().Width()
		- revertButton->Bounds().Width() - revertAllButton->Bounds().Width()) * 0.25f;
	float x = 0.18f * width + 2 * gap;
	for (BButton* button : {revertAllButton, revertButton, cancelButton}) {
		button->MoveTo(x, y);
		x += button->Bounds().Width() + gap;
	}
}
