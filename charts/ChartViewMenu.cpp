// ChartView: the pop-up menu. It is built once, when the chart is first attached, in the shape
// of where the chart lives (in Kez's holder, or a replicant elsewhere); "Sources..." holds one
// submenu per source, in slot order, kept in step by AddValueProvider and RemoveValueProvider;
// the two "Distribute" items at its end come and go with the clicks on the value and the title.
// Runs in the chart's window thread.
#include "charts/ChartView.h"

#include "app/KezMessages.h"
#include "kit/interface/MenuItem.h"
#include "kit/interface/PopUpMenu.h"
#include "kit/interface/SeparatorItem.h"
#include "sources/ValueProvider.h"

namespace {

const char* const kSourcesLabel = "Sources...";

}  // namespace

void SetTargetForItemsRecursive(BMenu* menu, BHandler* handler)
{
	if (menu == nullptr)
		return;
	for (int32 i = 0; i < menu->CountItems(); i++) {
		BMenuItem* item = menu->ItemAt(i);
		item->SetTarget(handler);
		SetTargetForItemsRecursive(item->Submenu(), handler);
	}
}

void ChartView::BuildMenu()
{
	popUpMenu = std::make_unique<BPopUpMenu>("", false, false, B_ITEMS_IN_COLUMN);
	BPopUpMenu* menu = popUpMenu.get();
	// Every item is owned by the menu from its AddItem on.
	menu->AddItem(new BMenuItem("Preferences...", new BMessage(MSG_OPEN_CHART_PREFS)));
	menu->AddSeparatorItem();
	if (!isReplicant) {
		menu->AddItem(new BMenuItem("Add new chart", new BMessage(MSG_ADD_CHART)));
		menu->AddItem(new BMenuItem("Delete this chart", new BMessage(MSG_DELETE_CHART)));
		menu->AddSeparatorItem();
		menu->AddItem(new BMenuItem("Synchronize others", new BMessage(MSG_SYNC_SCROLL)));
	} else {
		menu->AddItem(new BMenuItem("Reconnect", new BMessage(MSG_RECONNECT)));
	}
	auto* pause = new BMenuItem("Pause", new BMessage(MSG_PAUSE));
	pause->SetMarked(paused);
	menu->AddItem(pause);
	auto* sources = new BMenu(kSourcesLabel, B_ITEMS_IN_COLUMN);
	for (const auto& source : providers)
		sources->AddItem(MakeSourceMenu(*source));
	menu->AddItem(sources);
	SetTargetForItemsRecursive(menu, this);
}

BMenu* ChartView::SourcesMenu() const
{
	if (popUpMenu == nullptr)
		return nullptr;
	BMenuItem* item = popUpMenu->FindItem(kSourcesLabel);
	return item != nullptr ? item->Submenu() : nullptr;
}

BMenu* ChartView::MakeSourceMenu(const ValueProvider& source)
{
	std::unique_ptr<char[]> name = ValueProvider::Name(source.Target(), source.Flags());
	auto* menu = new BMenu(name != nullptr ? name.get() : "", B_ITEMS_IN_COLUMN);
	menu->AddItem(new BMenuItem("Remove", new BMessage(MSG_REMOVE_SOURCE)));
	return menu;
}

void ChartView::ShowPositionItem(uint32 command, const char* label, bool on)
{
	BMenuItem* item = popUpMenu->FindItem(command);
	if (item != nullptr && !on) {
		int32 index = popUpMenu->IndexOf(item);
		// The separator before it goes too.
		bool separated = index > 0
			&& dynamic_cast<BSeparatorItem*>(popUpMenu->ItemAt(index - 1)) != nullptr;
		popUpMenu->RemoveItems(separated ? index - 1 : index, separated ? 2 : 1, true);
	} else if (item == nullptr && on) {
		popUpMenu->AddSeparatorItem();
		item = new BMenuItem(label, new BMessage(command));
		item->SetTarget(this);
		popUpMenu->AddItem(item);
	}
}
