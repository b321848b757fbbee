// ChartView: the chart's sources, one per slot, in slot order. Slots keep their colour and
// last point when sources move (those belong to the slot, not the source).
#include "charts/ChartView.h"
#include "charts/ChartViewLock.h"
#include "sources/ValueProvider.h"

const ValueProvider* ChartView::SourceAt(int32 index) const
{
	if (index < 0 || index >= CountSources())
		return nullptr;
	return providers[size_t(index)].get();
}

void ChartView::AddValueProvider(BMessage* archive, int32 index)
{
	SetterLock lock(this);
	// Past eight sources there are no colours, points or edges: never more.
	if (!lock || archive == nullptr || CountSources() >= kMaxSources)
		return;
	if (index < 0 || index > CountSources())
		index = CountSources();
	providers.insert(providers.begin() + index, std::make_unique<ValueProvider>(archive));
	// FIXME: the source's submenu in "Sources..." comes with the chart's menu.
}

void ChartView::RemoveValueProvider(int32 index)
{
	SetterLock lock(this);
	if (!lock)
		return;
	if (index == -1) {
		providers.clear();
	} else if (index >= 0 && index < CountSources()) {
		providers.erase(providers.begin() + index);
	}
	// FIXME: the matching submenus of "Sources..." go with the chart's menu.
}
