// ChartView: the message handler and the commands. Every message a chart gets arrives here:
// the connection's (samples, Kez going away, "Reconnect"; ChartViewConnection.cpp), then the
// menu's commands and what the holder relays from the other charts (positions, the strip
// chart's column), then drops (ChartViewDrops.cpp); anything else goes to BView.
//
// The commands come from this process only (the chart's menu, its holder, its replicant
// handle): a message from another process with one of their codes is ignored. Pointers in a
// message ("source", "Container") are compared with the chart's own, never followed.
// Runs in the chart's window thread.
#include <algorithm>
#include <cmath>

#include "app/Globals.h"
#include "app/KezMessages.h"
#include "charts/ChartView.h"
#include "charts/ChartViewHolder.h"
#include "kit/app/Application.h"
#include "kit/app/Roster.h"
#include "kit/interface/Bitmap.h"
#include "kit/interface/InterfaceDefs.h"
#include "kit/interface/MenuItem.h"
#include "kit/interface/PopUpMenu.h"
#include "windows/SmartWindow.h"

void ChartView::MessageReceived(BMessage* message)
{
	if (HandleConnectionMessage(message))
		return;
	if (HandleCommand(message))
		return;
	if (HandleDrop(message, ConvertFromScreen(message->DropPoint()))) {
		// A drop changes settings or nothing, and some change fields without a setter.
		if (message->WasDropped())
			SettingsChanged();
		return;
	}
	BView::MessageReceived(message);
}

bool ChartView::HandleCommand(BMessage* message)
{
	switch (message->what) {
		case MSG_STORE_ARCHIVE:
		case kMsgWindowGone:
		case MSG_PAUSE:
		case MSG_DELETE_CHART:
		case MSG_ADD_CHART:
		case MSG_OPEN_CHART_PREFS:
		case MSG_DISTRIBUTE_VALUE_POS:
		case MSG_DISTRIBUTE_TITLE_POS:
		case MSG_SYNC_SCROLL:
		case MSG_SET_VALUE_POS:
		case MSG_SET_TITLE_POS:
		case MSG_SET_SCROLL_POS:
		case MSG_REMOVE_SOURCE:
		case B_ABOUT_REQUESTED:
			break;
		default:
			return false;
	}
	if (message->IsSourceRemote())
		return true;
	switch (message->what) {
		case MSG_STORE_ARCHIVE:
			StorePrefsWindowArchive(message);
			break;
		case kMsgWindowGone:
			PrefsWindowGone(message);
			break;
		case MSG_PAUSE:
			PauseFromMenu(message);
			break;
		case MSG_DELETE_CHART:
			DeleteChart();   // the chart is gone after this
			break;
		case MSG_ADD_CHART:
			AddChart();
			break;
		case MSG_OPEN_CHART_PREFS:
			OpenPrefsWindow();
			break;
		case MSG_DISTRIBUTE_VALUE_POS:
		case MSG_DISTRIBUTE_TITLE_POS:
		{
			bool isTitle = message->what == MSG_DISTRIBUTE_TITLE_POS;
			BMessage inner(isTitle ? MSG_SET_TITLE_POS : MSG_SET_VALUE_POS);
			inner.AddPoint("Coord", isTitle ? titlePos : valuePos);
			SendToOthers(&inner);
			break;
		}
		case MSG_SYNC_SCROLL:
			SynchronizeOthers();
			break;
		case MSG_SET_VALUE_POS:
		case MSG_SET_TITLE_POS:
			SetTextPos(message, message->what == MSG_SET_TITLE_POS);
			break;
		case MSG_SET_SCROLL_POS:
			SetScrollPos(message);
			break;
		case MSG_REMOVE_SOURCE:
			RemoveSourceFromMenu(message);
			break;
		case B_ABOUT_REQUESTED:
			AboutRequested();
			break;
	}
	return true;
}

void ChartView::AddChart()
{
	if (owner == nullptr)
		return;
	owner->AddChartView(new ChartView());   // owned by the holder from here on
	owner->Rerender();
}

void ChartView::DeleteChart()
{
	// A replicant belongs to its host, which alone may destroy it.
	if (owner == nullptr)
		return;
	// The holder unsubscribes the chart with the messenger it subscribed with and hands it
	// back out of its children.
	owner->RemoveChartView(this);
	RemoveSelf();
	delete this;
}

void ChartView::SynchronizeOthers()
{
	if (mode != MODE_CHART) {
		beep();
		return;
	}
	BMessage inner(MSG_SET_SCROLL_POS);
	inner.AddFloat("Pos", currentX);
	SendToOthers(&inner);
}

void ChartView::SendToOthers(BMessage* inner)
{
	if (owner == nullptr || owner->Looper() == nullptr)
		return;
	BMessage sync(MSG_SYNC_OTHERS);
	sync.AddPointer("CView", this);
	sync.AddMessage("Msg", inner);
	owner->Looper()->PostMessage(&sync, owner);
}

void ChartView::SetTextPos(BMessage* message, bool isTitle)
{
	BPoint coord;
	if (message->FindPoint("Coord", &coord) != B_OK || !std::isfinite(coord.x)
		|| !std::isfinite(coord.y))
		return;
	// A hidden text takes the position too, for when it is shown again.
	if (isTitle) {
		titlePos = coord;
		ModerateStringCoord(titlePos, titleFont.StringWidth(title.c_str()), &titleFontHeight);
		DrawTitle(true);
		DrawValue(true);
	} else {
		valuePos = coord;
		ModerateStringCoord(valuePos, valueFont.StringWidth(valueText), &valueFontHeight);
		DrawValue(true);
		DrawTitle(true);
	}
	SettingsChanged();
}

void ChartView::SetScrollPos(BMessage* message)
{
	float pos = 0;
	if (mode != MODE_CHART || message->FindFloat("Pos", &pos) != B_OK || !std::isfinite(pos))
		return;
	if (bitmap == nullptr || bitmapView == nullptr)
		return;
	// A column the image does not have (a wider chart's, or nonsense) is its last one.
	pos = std::clamp(pos, 0.0f, bitmap->Bounds().right);
	if (pos == currentX)
		return;
	bitmap->Lock();
	MoveHistoryTo(pos);
	currentX = pos;
	for (BPoint& point : lastPoints)
		point.x = pos - 1;
	bitmapView->Sync();
	bitmap->Unlock();
	Invalidate();
}

void ChartView::MoveHistoryTo(float pos)
{
	const BRect bounds = Bounds();
	const BRect kept(bounds.left, bounds.top, pos, bounds.bottom);
	if (pos < currentX) {
		// Ahead of the others: the newest columns go to the left edge, the rest is cleared.
		bitmapView->CopyBits(BRect(currentX - pos, bounds.top, currentX, bounds.bottom), kept);
		bitmapView->SetLowColor(lowColor);
		bitmapView->FillRect(BRect(pos + 1, bounds.top, currentX, bounds.bottom), B_SOLID_LOW);
		return;
	}
	// Behind: the history is stretched to end at `pos`, through a second image, as the
	// source and destination overlap.
	BBitmap stretched(kept, B_RGB32, true);
	if (stretched.InitCheck() != B_OK)
		return;
	auto* view = new BView(kept, "", B_FOLLOW_NONE, B_WILL_DRAW);
	stretched.Lock();
	stretched.AddChild(view);   // owned by `stretched` until removed below
	view->DrawBitmap(bitmap.get(), BRect(bounds.left, bounds.top, currentX, bounds.bottom), kept);
	view->Sync();
	bitmapView->DrawBitmap(&stretched, kept);
	stretched.RemoveChild(view);
	delete view;
	stretched.Unlock();
}

void ChartView::PauseFromMenu(BMessage* message)
{
	void* source = nullptr;
	BMenuItem* item = popUpMenu != nullptr ? popUpMenu->FindItem(uint32(MSG_PAUSE)) : nullptr;
	if (message->FindPointer("source", &source) != B_OK || item == nullptr || source != item)
		return;
	paused = !item->IsMarked();
	item->SetMarked(paused);
	Connect(!paused, !paused);
}

void ChartView::RemoveSourceFromMenu(BMessage* message)
{
	void* source = nullptr;
	BMenu* sources = SourcesMenu();
	if (message->FindPointer("source", &source) != B_OK || sources == nullptr)
		return;
	for (int32 i = 0; i < sources->CountItems(); i++) {
		BMenu* submenu = sources->SubmenuAt(i);
		if (submenu != nullptr && submenu->IndexOf(static_cast<BMenuItem*>(source)) >= 0) {
			RemoveValueProvider(i);
			return;
		}
	}
}

void ChartView::AboutRequested()
{
	// Inside Kez the application shows it; a replicant asks the Kez that runs, if one does.
	if (!isReplicant) {
		if (be_app != nullptr)
			be_app->PostMessage(B_ABOUT_REQUESTED);
		return;
	}
	team_id team = be_roster->TeamFor(signature);
	if (team < 0)
		return;
	BMessenger(signature, team).SendMessage(B_ABOUT_REQUESTED);
}
