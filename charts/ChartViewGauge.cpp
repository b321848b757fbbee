// ChartView: the gauge, the newest value of each source as a bar segment, stacked
// bottom-up or left to right. Runs in the chart's window thread.
#include "charts/ChartView.h"

// FIXME: the segment edges are computed with the gauge.
void ChartView::RefreshGauge(const Sysinfo* sysinfo, const SysinfoNode* node)
{
	(void)sysinfo;
	(void)node;
}

// FIXME: painted with the gauge.
void ChartView::DrawGauge(BRect update)
{
	(void)update;
}
