// ChartSourcesTab: the list in its scroll view, kept 5 pixels inside the page.
#include "settings_ui/ChartSourcesTab.h"

#include "charts/ChartView.h"
#include "kit/interface/ScrollView.h"
#include "sources/SourceListView.h"

ChartSourcesTab::ChartSourcesTab(ChartView* chart)
	:
	ChartPage("Sources", chart, &ChartView::SaveProviderPrefsTo),
	sourceList(new SourceListView()),
	scrollView(new BScrollView("", sourceList, B_FOLLOW_NONE, 0, false, true, B_FANCY_BORDER))
{
	AddChild(scrollView);   // a child from here on, with the list inside it
}

ChartSourcesTab::~ChartSourcesTab() = default;

void ChartSourcesTab::AllAttached()
{
	ChartPage::AllAttached();
	scrollView->MoveTo(5, 5);
}

void ChartSourcesTab::Rerender()
{
	ChartPage::Rerender();
	scrollView->ResizeTo(Bounds().Width() - 10, Bounds().Height() - 10);
}

void ChartSourcesTab::GetState()
{
}
