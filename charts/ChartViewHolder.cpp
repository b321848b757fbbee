// ChartViewHolder: layout, the list of charts, archiving, subscription and the relay between
// charts. Runs in the holder's window thread; see ChartViewHolder.h for the calls that lock.
#include "charts/ChartViewHolder.h"

#include <algorithm>
#include <cmath>

#include "app/KezMessages.h"
#include "charts/ChartView.h"
#include "charts/ChartViewLock.h"
#include "kit/interface/InterfaceDefs.h"
#include "kit/interface/MenuItem.h"
#include "kit/interface/PopUpMenu.h"
#include "kit/interface/Window.h"

namespace {

constexpr BRect kDefaultFrame(0, 0, 100, 100);
constexpr int32 kDefaultCharts = 3;

// A restored size, within what the main window can give its Charts page (its size limits
// stop at 4000): the charts' images are made at once for it, so a damaged "Rect" must not ask
// for a gigabyte of them.
float RestoredSide(float side)
{
	if (!(side >= 0))
		return 0;   // also NaN
	return std::min(side, float(ChartViewHolder::kMaxRestoredSide));
}

}  // namespace

ChartViewHolder::ChartViewHolder(BRect frame)
	:
	BView(frame, "Charts", B_FOLLOW_ALL, B_FRAME_EVENTS | B_WILL_DRAW)
{
	SetViewColor(B_TRANSPARENT_32_BIT);
	BuildMenu();
	for (int32 i = 0; i < kDefaultCharts; i++)
		AddChartView(new ChartView());
	Rerender();
}

ChartViewHolder::ChartViewHolder(BMessage* archive)
	:
	BView(kDefaultFrame, "Charts", B_FOLLOW_ALL, B_FRAME_EVENTS | B_WILL_DRAW)
{
	SetViewColor(B_TRANSPARENT_32_BIT);
	BRect rect;
	if (archive->FindRect("Rect", &rect) != B_OK)
		rect = kDefaultFrame;
	ResizeTo(RestoredSide(rect.Width()), RestoredSide(rect.Height()));
	BuildMenu();
	LoadPrefsFrom(archive);
}

ChartViewHolder::~ChartViewHolder()
{
	// Without the lock (a window quitting in another thread) the charts still go.
	AttachedLock lock(this);
	for (int32 i = 0; i < charts.CountItems(); i++) {
		auto* chart = static_cast<ChartView*>(charts.ItemAtFast(i));
		chart->RemoveSelf();
		delete chart;
	}
	charts.MakeEmpty();
}

void ChartViewHolder::BuildMenu()
{
	popUpMenu = std::make_unique<BPopUpMenu>("ChartViewHolder", true, false, B_ITEMS_IN_COLUMN);
	addChartItem = new BMenuItem("Add new chart", new BMessage(MSG_ADD_CHART));
	popUpMenu->AddItem(addChartItem);   // owned by the menu from here on
}

ChartView* ChartViewHolder::ChartAt(int32 index) const
{
	return static_cast<ChartView*>(charts.ItemAt(index));
}

void ChartViewHolder::AddChartView(ChartView* chart)
{
	AttachedLock lock(this);
	if (chart == nullptr || !lock)
		return;
	// One more than a start loads back would be lost at the next quit.
	if (charts.CountItems() >= kMaxLoadedCharts) {
		delete chart;
		beep();
		return;
	}
	charts.AddItem(chart);
	AddChild(chart);   // owned by this holder from here on
	chart->SetOwner(this);
}

void ChartViewHolder::RemoveChartView(ChartView* chart)
{
	AttachedLock lock(this);
	if (!lock || !charts.RemoveItem(chart))
		return;
	RemoveChild(chart);   // the caller's from here on
	chart->SetOwner(nullptr);
	// Subscribed with the holder, it leaves the sampler with it: a chart out of every window
	// would only be a subscriber that nobody sees.
	if (Window() != nullptr)
		chart->Connect(false, true);
	Rerender();
}

BRect ChartViewHolder::ChartFrame(int32 index, int32 count, BRect bounds)
{
	const float width = bounds.right;
	const float height = bounds.bottom;
	const float step = std::ceil(height / float(count));
	// Past the last row (more charts than rows) a chart sits on the bottom row.
	const float top = std::min(float(index) * step, height);
	float rows = index == count - 1 ? height - top : std::min(step - 1, height - top);
	return BRect(0, top, width, top + std::max(rows, 0.0f));
}

void ChartViewHolder::Rerender()
{
	const int32 count = charts.CountItems();
	if (count == 0)
		return;
	AttachedLock lock(this);
	if (!lock)
		return;
	const BRect bounds = Bounds();
	for (int32 i = 0; i < count; i++) {
		auto* chart = static_cast<ChartView*>(charts.ItemAtFast(i));
		BRect frame = ChartFrame(i, count, bounds);
		chart->MoveTo(frame.LeftTop());
		chart->ResizeTo(frame.Width(), frame.Height());
	}
}

void ChartViewHolder::ResizeTo(float width, float height)
{
	const BRect bounds = Bounds();
	if (width == bounds.Width() && height == bounds.Height())
		return;
	BView::ResizeTo(width, height);
	Rerender();
}

void ChartViewHolder::Pause(bool paused)
{
	for (int32 i = 0; i < charts.CountItems(); i++)
		static_cast<ChartView*>(charts.ItemAtFast(i))->Pause(paused);
}

status_t ChartViewHolder::LoadPrefsFrom(BMessage* archive)
{
	const int32 held = charts.CountItems();
	int32 stored = 0;
	type_code type = 0;
	archive->GetInfo("Chart", &type, &stored);
	const int32 count = std::min(held + stored, std::max(held, kMaxLoadedCharts));
	const BRect bounds = Bounds();
	BMessage item;
	for (int32 i = held; i < count && archive->FindMessage("Chart", i - held, &item) == B_OK; i++) {
		// Born at its place: a chart's image is made at the size its archive gives, and the
		// layout would remake it at once.
		item.RemoveName("_frame");
		item.AddRect("_frame", ChartFrame(i, count, bounds));
		AddChartView(new ChartView(&item));
	}
	Rerender();
	return B_OK;
}

status_t ChartViewHolder::Archive(BMessage* data, bool) const
{
	data->RemoveName("Rect");
	data->AddRect("Rect", Bounds());
	data->RemoveName("Chart");
	BMessage item;
	for (int32 i = 0; i < charts.CountItems(); i++) {
		item.MakeEmpty();
		auto* chart = static_cast<ChartView*>(charts.ItemAtFast(i));
		if (chart->Archive(&item, false) != B_OK || data->AddMessage("Chart", &item) != B_OK)
			break;
	}
	return B_OK;
}

void ChartViewHolder::MessageReceived(BMessage* message)
{
	if (message->what == MSG_ADD_CHART) {
		AddChartFromMenu(message);
		return;
	}
	if (message->what != MSG_SYNC_OTHERS) {
		BView::MessageReceived(message);
		return;
	}
	// The sender is only compared with the charts held, never followed.
	void* sender = nullptr;
	BMessage inner;
	if (message->FindPointer("CView", &sender) != B_OK || message->FindMessage("Msg", &inner) != B_OK)
		return;
	for (int32 i = 0; i < charts.CountItems(); i++) {
		auto* chart = static_cast<ChartView*>(charts.ItemAtFast(i));
		if (chart == sender)
			continue;
		if (BWindow* window = chart->Window())
			window->PostMessage(&inner, chart);
	}
}

void ChartViewHolder::AllAttached()
{
	BView::AllAttached();
	for (int32 i = 0; i < charts.CountItems(); i++)
		static_cast<ChartView*>(charts.ItemAtFast(i))->Connect(true, true);
	Rerender();
}

void ChartViewHolder::AllDetached()
{
	for (int32 i = 0; i < charts.CountItems(); i++)
		static_cast<ChartView*>(charts.ItemAtFast(i))->Connect(false, true);
	BView::AllDetached();
}

void ChartViewHolder::FrameResized(float, float)
{
	Rerender();
}

void ChartViewHolder::Draw(BRect update)
{
	// The kit calls this only for the part no chart covers.
	SetHighColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	FillRect(update);
}

void ChartViewHolder::MouseDown(BPoint where)
{
	// Open without waiting for the choice, as the charts' menus are: a window thread held in
	// the menu would hold up everyone who locks the window, the quit that archives it first.
	// The item reaches the holder in the window it is in now.
	addChartItem->SetTarget(this);
	popUpMenu->Go(ConvertToScreen(where), true, false, true);
}

void ChartViewHolder::AddChartFromMenu(BMessage* message)
{
	// Only this process's menu adds charts.
	if (message->IsSourceRemote())
		return;
	AddChartView(new ChartView());
	Rerender();
}
