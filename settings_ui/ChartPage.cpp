// ChartPage: the snapshot, Revert and the drag of one settings group.
#include "settings_ui/ChartPage.h"

#include "app/KezMessages.h"
#include "charts/ChartView.h"

ChartPage::ChartPage(const char* name, ChartView* chart,
	status_t (ChartView::*save)(BMessage*) const)
	:
	PrefsTab(name),
	link(chart->SettingsLink()),
	save(save)
{
	(chart->*save)(&savedPrefs);
}

ChartPage::~ChartPage() = default;

void ChartPage::Revert()
{
	ChartLink::Access chart(link);
	if (!chart)
		return;
	chart->LoadPrefsFrom(&savedPrefs);
	chart->Invalidate();
}

bool ChartPage::SavePrefsForDD(BMessage* message)
{
	ChartLink::Access chart(link);
	if (!chart)
		return false;
	message->what = MSG_DRAG_PREFS;
	(chart.Chart()->*save)(message);
	return true;
}
