// PrefsTab: the page base's size, first layout and first state.
#include "settings_ui/PrefsTab.h"

#include "kit/interface/TabView.h"
#include "settings_ui/SettingsLook.h"

PrefsTab::PrefsTab(const char* name)
	:
	BView(BRect(0, 0, 100, 100), name, B_FOLLOW_ALL, B_WILL_DRAW | B_FRAME_EVENTS)
{
	SetViewColor(kSettingsPanelColor);
}

PrefsTab::~PrefsTab() = default;

void PrefsTab::Rerender()
{
	needsRerender = false;
}

void PrefsTab::FrameResized(float, float)
{
	Rerender();
}

void PrefsTab::AllAttached()
{
	if (owner != nullptr) {
		BRect bounds = owner->Bounds();
		ResizeTo(bounds.Width() - 10, bounds.Height() - owner->TabHeight() - 10);
	}
	MoveTo(5, 5);
	if (needsRerender)
		Rerender();
	// Every page shows its object as it is now whenever it comes into view.
	GetState();
}
