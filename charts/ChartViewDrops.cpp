// Drops onto a chart: sources, settings pages, colours, fonts and text, applied where they land.
#include "charts/ChartView.h"

// FIXME: the drops come with the chart commands.
bool ChartView::HandleDrop(BMessage* message, BPoint dropPoint)
{
	(void)message;
	(void)dropPoint;
	return false;
}
