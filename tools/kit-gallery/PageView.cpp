// PageView: the attach and detach lines, and the frames of the views the tests need.
#include "tools/kit-gallery/PageView.h"

#include "kit/interface/ControlLook.h"
#include "tools/kit-gallery/GalleryLog.h"

PageView::PageView(BRect frame, const char* name)
	:
	BView(frame, name, B_FOLLOW_ALL, B_WILL_DRAW)
{
	SetViewColor(kit::ControlLook::PanelColor());
}

PageView::~PageView() = default;

void PageView::AllAttached()
{
	BView::AllAttached();
	// Frames first, so a script that waits for "attached" finds them all.
	for (const Reported& reported : fReported)
		GalleryFrame(reported.name.c_str(), reported.view->ConvertToScreen(reported.view->Bounds()));
	GalleryLinef("attached %s", Name());
}

void PageView::AllDetached()
{
	GalleryLinef("detached %s", Name());
	BView::AllDetached();
}

void PageView::Report(BView* view, const char* name)
{
	fReported.push_back({view, name != nullptr ? name : view->Name()});
}
