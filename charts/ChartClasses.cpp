#include "charts/ChartClasses.h"

#include "charts/ChartView.h"
#include "kit/support/Archivable.h"

void RegisterChartClasses()
{
	kit::RegisterArchivable("ChartView", &ChartView::Instantiate);
}
