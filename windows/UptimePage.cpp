// FIXME: a plain panel until the uptime statistics view takes its place.
#include "windows/UptimePage.h"

#include "kit/interface/ControlLook.h"
#include "kit/interface/View.h"

BView* NewUptimePage(BRect frame)
{
	auto* view = new BView(frame, "Uptime", B_FOLLOW_ALL, B_WILL_DRAW);
	view->SetViewColor(kit::ControlLook::PanelColor());
	return view;
}
