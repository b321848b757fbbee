// ChartView: the chart's sources, one per slot, in slot order. Slots keep their colour and
// last point when sources move (those belong to the slot, not the source).
#include "charts/ChartView.h"
#include "charts/ChartViewLock.h"
#include "kit/interface/Menu.h"
#include "kit/interface/MenuItem.h"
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
	auto source = std::make_unique<ValueProvider>(archive);
	if (BMenu* sources = SourcesMenu()) {
		BMenu* menu = MakeSourceMenu(*source);
		SetTargetForItemsRecursive(menu, this);
		sources->AddItem(menu, index);   // owned by "Sources..." from here on
	}
	providers.insert(providers.begin() + index, std::move(source));
}

void ChartView::RemoveValueProvider(int32 index)
{
	SetterLock lock(this);
	if (!lock)
		return;
	BMenu* sources = SourcesMenu();
	// The submenu at a source's index is always that source's.
	if (index == -1) {
		providers.clear();
		if (sources != nullptr)
			sources->RemoveItems(0, sources->CountItems(), true);
	} else if (index >= 0 && index < CountSources()) {
		providers.erase(providers.begin() + index);
		if (sources != nullptr)
			delete sources->RemoveItem(index);
	}
}
