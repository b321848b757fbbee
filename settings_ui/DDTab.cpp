// DDTab: the label's rectangle, kept as it is drawn.
#include "settings_ui/DDTab.h"

DDTab::DDTab(BView* target) : BTab(target) {}

void DDTab::DrawLabel(BView* owner, BRect frame)
{
	labelRect = frame;
	BTab::DrawLabel(owner, frame);
}
